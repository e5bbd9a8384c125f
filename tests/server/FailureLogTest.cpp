#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/FailureLog.h"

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
