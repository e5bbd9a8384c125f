/*
 * Checks getTimeString() against a table: fractions are dropped, and a colon joins only
 * neighbouring units, so 90 gives "1m:30s" but 3601 gives "1h1s".
 */
#include "economy/shop/Labels.h"

#include <gtest/gtest.h>

TEST(TimeString, LeavesOutZeroPartsAndTheirColons) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.5f, ""},
                 {59.9f, "59s"},
                 {60, "1m"},
                 {90, "1m:30s"},
                 {3601, "1h1s"},
                 {86460, "1d1m"},
                 {93784, "1d:2h:3m:4s"},
                 {1000000, "11d:13h:46m:40s"}};
    for (const auto& c : cases) EXPECT_EQ(getTimeString(c.seconds), c.text) << c.seconds;
}
