#include <gtest/gtest.h>

#include <cstdio>

#include "core/FailureLog.h"

using namespace std::chrono_literals;
using server::FailureLog;

TEST(FailureLog, WritesARepeatedFailureOnceASecondAndCountsTheRest) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    FailureLog log(1s, out);
    const FailureLog::Clock::time_point start;
    const struct {
        std::chrono::milliseconds at;
        const char* line;
    } writes[] = {
        {0ms, "full"},          {10ms, "left out"},   {999ms, "left out"},
        {1000ms, "full again"}, {1500ms, "left out"}, {5000ms, "after a quiet spell"},
        {5200ms, "left out"},
    };
    for (const auto& write : writes) log.write(write.line, start + write.at);
    std::fclose(out);
    EXPECT_EQ(std::string(text, size),
              "vantrel-server: full\n"
              "vantrel-server: full again; 2 more since the last such line were not logged\n"
              "vantrel-server: after a quiet spell; 1 more since the last such line were not logged\n");
    std::free(text);
}
