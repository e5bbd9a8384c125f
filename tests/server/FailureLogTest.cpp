#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "ServerTest.h"
#include "common/FailureLog.h"
#include "server-allocations/FailingNew.h"

using namespace std::chrono_literals;
using server::FailureLog;

namespace {

/// What a log writes, to a stream of its own.
class Written {
public:
    Written() : out_(open_memstream(&text_, &size_)) {}
    ~Written() {
        std::fclose(out_);
        std::free(text_);
    }

    std::FILE* out() { return out_; }
    std::string text() {
        std::fflush(out_);
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* out_;
};

}  // namespace

TEST(FailureLog, WritesARepeatedFailureOnceASecondAndCountsTheRest) {
    Written written;
    FailureLog log(1s, written.out());
    const FailureLog::Clock::time_point start;
    const struct {
        std::chrono::milliseconds at;
        const char* line;
    } writes[] = {
        {0ms, "disk full"},    {10ms, "disk full"},   {500ms, "a frame failed"},
        {999ms, "disk full"},  {1000ms, "disk full"}, {1500ms, "disk full"},
        {5000ms, "disk full"}, {5200ms, "disk full"}, {5300ms, "a frame failed"},
    };
    for (const auto& write : writes) log.write(write.line, start + write.at);
    EXPECT_EQ(written.text(),
              "vantrel-server: disk full\n"
              "vantrel-server: a frame failed\n"
              "vantrel-server: disk full; 2 more since the last such line were not logged\n"
              "vantrel-server: disk full; 1 more since the last such line were not logged\n"
              "vantrel-server: a frame failed\n");
}

// Failures that each say something else are as many as the server has reasons to fail; a flood of them still leaves
// the log readable.
TEST(FailureLog, HoldsBackFailuresOfManyKindsAtOnceAndCountsThem) {
    Written written;
    FailureLog log(1s, written.out());
    const FailureLog::Clock::time_point start;
    for (int kind = 0; kind < 100; ++kind) log.write("failure " + std::to_string(kind), start);
    log.write("failure 0", start + 2s);
    const std::string text = written.text();
    EXPECT_NE(text.find("vantrel-server: failure 63\n"), std::string::npos);
    EXPECT_EQ(text.find("failure 64"), std::string::npos);
    EXPECT_TRUE(text.ends_with("vantrel-server: failure 0; 36 more of other kinds were not logged\n")) << text;
}

// The last catch of a thread may catch anything.
TEST(FailureLog, NamesWhatWasThrownIfItTellsAnything) {
    Written written;
    FailureLog log(1s, written.out());
    try {
        throw std::runtime_error("disk full");
    } catch (...) {
        log.writeCaught("a request failed");
    }
    try {
        throw 0;
    } catch (...) {
        log.writeCaught("a frame failed");
    }
    EXPECT_EQ(written.text(), "vantrel-server: a request failed: disk full\nvantrel-server: a frame failed\n");
}

// The last of a burst has no next line to tell how many were left out: a line of its own does, once the while has
// passed, or as the log ends.
TEST(FailureLog, TellsHowManyOfABurstWereLeftOutOnceItIsOver) {
    Written written;
    std::optional<FailureLog> log(std::in_place, 1s, written.out());
    const FailureLog::Clock::time_point start;
    for (int count = 0; count < 5; ++count) log->write("disk full", start + count * 10ms);
    log->writeLeftOut(start + 500ms);
    EXPECT_EQ(written.text(), "vantrel-server: disk full\n");
    log->writeLeftOut(start + 1s);
    log->writeLeftOut(start + 3s);
    const std::string told = "vantrel-server: 4 more since the last such line were not logged: disk full\n";
    EXPECT_EQ(written.text(), "vantrel-server: disk full\n" + told);
    // Told once: the next within the while after it is left out again.
    log->write("disk full", start + 1500ms);
    log->write("disk full", start + 3s);
    log->write("disk full", start + 3100ms);
    log.reset();
    EXPECT_EQ(written.text(), "vantrel-server: disk full\n" + told +
                                  "vantrel-server: disk full; 1 more since the last such line were not logged\n"
                                  "vantrel-server: 1 more since the last such line were not logged: disk full\n");
}

// A failure forgotten to make room for others takes its count with it unless that is told first.
TEST(FailureLog, TellsTheCountOfAFailureItForgets) {
    Written written;
    FailureLog log(1s, written.out());
    const FailureLog::Clock::time_point start;
    log.write("failure 0", start);
    log.write("failure 0", start + 10ms);
    for (int kind = 1; kind < 64; ++kind) log.write("failure " + std::to_string(kind), start);
    log.write("one more", start + 2s);
    EXPECT_NE(written.text().find("vantrel-server: 1 more since the last such line were not logged: failure 0\n"),
              std::string::npos)
        << written.text();
}

// The server tells the counts of every log once a second, with no further line of the same failure to carry them.
TEST_F(ServerTest, TellsWhatTheFailureLogsLeftOutOnceASecond) {
    Written written;
    FailureLog log(100ms, written.out());
    for (int count = 0; count < 3; ++count) log.write("disk full");
    for (const auto end = FailureLog::Clock::now() + 3s;
         written.text().find("not logged") == std::string::npos && FailureLog::Clock::now() < end;)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(written.text(),
              "vantrel-server: disk full\n"
              "vantrel-server: 2 more since the last such line were not logged: disk full\n");
}

// With the disk full, the log's own lines may not be written either: they are lost, and what was writing goes on, as
// a loop's accepting or its timer would not otherwise, nor the program past a log that ends with counts still held.
TEST(FailureLog, ALineThatCannotBeWrittenIsLostAndNothingThrows) {
    std::FILE* const full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // As stderr is.
    std::setvbuf(full, nullptr, _IONBF, 0);
    {
        FailureLog log(1s, full);
        const FailureLog::Clock::time_point start;
        EXPECT_NO_THROW(log.write("disk full", start));
        EXPECT_NO_THROW(log.write("disk full", start + 10ms));
        EXPECT_NO_THROW(log.writeLeftOut(start + 2s));
        EXPECT_NO_THROW(log.write("disk full", start + 2100ms));
        EXPECT_NO_THROW({
            for (int kind = 0; kind < 100; ++kind) log.write("failure " + std::to_string(kind), start + 3s);
        });
    }
    std::fclose(full);
}

// A server's first failure may be for want of memory, named where nothing may throw: a worker's last catch, or the
// ending of lapsed attacks. The log of failed requests is there before it, so that naming it takes no memory that may
// fail but the line's own, which is then lost. In a program of its own, in which nothing has failed before.
TEST(FailureLogDeathTest, AFirstFailureForWantOfMemoryIsNamedWithoutEndingTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            failAllocationsFrom(0);
            // As a thread's last catch, where what it throws ends the program.
            []() noexcept {
                try {
                    throw std::bad_alloc();
                } catch (...) {
                    server::failedRequests().writeCaught("a request failed");
                }
            }();
            stopFailing();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
