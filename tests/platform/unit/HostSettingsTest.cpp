/*
 * Checks addressProblem(), which returns an empty string for a usable HOST:PORT and otherwise a
 * message that says what is wrong.
 */
#include <gtest/gtest.h>

#include "common/HostSettings.h"

TEST(ServerAddress, TakesHostAndPortAndNamesWhatIsWrongElse) {
    const struct {
        const char* address;
        bool isAddress;
    } cases[] = {{"127.0.0.1:8008", true},     {"localhost:1", true},
                 {"game.example:65535", true}, {"[::1]:8008", true},
                 {"localhost", false},         {":8008", false},
                 {"localhost:", false},        {"localhost:0", false},
                 {"localhost:65536", false},   {"localhost:99999", false},
                 {"localhost:80a", false},     {"localhost:+80", false},
                 {"localhost:-1", false},      {"", false}};
    // The ports 1 and 65535 pass, while 0 and 65536 do not. Signs and trailing letters are refused
    // too, and an IPv6 host stands in brackets.
    for (const auto& c : cases) {
        const std::string problem = addressProblem(c.address);
        EXPECT_EQ(problem.empty(), c.isAddress) << c.address << ": " << problem;
    }
    EXPECT_NE(addressProblem("localhost").find("HOST:PORT"), std::string::npos);
    EXPECT_NE(addressProblem("localhost:99999").find("1 to 65535"), std::string::npos);
}
