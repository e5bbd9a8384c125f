#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "http/MemoryBudget.h"

TEST(MemoryBudget, DropsTheAnswersHeldLongestFirst) {
    server::MemoryBudget budget(100);
    std::vector<std::uint64_t> dropped;
    const auto drop = [&](std::uint64_t answer) { dropped.push_back(answer); };
    const auto first = budget.holdAnswer(40, drop), second = budget.holdAnswer(40, drop);
    EXPECT_TRUE(dropped.empty());
    budget.holdAnswer(40, drop);
    EXPECT_EQ(dropped, std::vector{first});
    // What is being dropped counts until its connection gives it back, yet no more is dropped for it.
    EXPECT_FALSE(budget.takeForBody("a", 1, {}));
    budget.holdAnswer(20, drop);
    EXPECT_EQ(dropped, std::vector{first});
    budget.giveBackAnswer(first);
    EXPECT_FALSE(budget.takeForBody("a", 1, {}));
    budget.giveBackAnswer(second);
    const auto body = budget.takeForBody("a", 40, {});
    EXPECT_TRUE(body);
    EXPECT_FALSE(budget.takeForBody("a", 1, {}));
    // An answer larger than the whole budget is still written, once every other answer has gone for it.
    dropped.clear();
    const auto huge = budget.holdAnswer(500, drop);
    EXPECT_EQ(dropped.size(), 2u);
    for (const auto answer : dropped) budget.giveBackAnswer(answer);
    budget.giveBackAnswer(huge);
    budget.giveBackBody(*body);
    EXPECT_TRUE(budget.takeForBody("a", 100, {}));
}

namespace {

struct Held {
    std::string network;
    std::size_t bytes;
};

}  // namespace

// A body that does not fit takes the place of the oldest bodies of the address holding the most, as long as that one
// holds more than the body's own address would; and nothing gives way for a body that still would not fit.
TEST(MemoryBudget, GivesABodyRoomFromTheAddressHoldingTheMost) {
    struct Case {
        const char* name;
        std::vector<Held> held;
        Held asked;
        bool taken;
        /// Of those held.
        std::vector<std::size_t> displaced;
    };
    const std::vector<Case> cases = {
        {"fits", {{"a", 40}}, {"b", 60}, true, {}},
        {"the oldest of the most", {{"a", 30}, {"a", 30}, {"b", 30}}, {"c", 20}, true, {0}},
        {"as many as it takes", {{"a", 20}, {"a", 20}, {"a", 20}, {"a", 20}, {"b", 20}}, {"c", 30}, true, {0, 1}},
        {"then the next that holds the most", {{"a", 30}, {"a", 30}, {"b", 20}, {"b", 20}}, {"c", 35}, true, {0, 2}},
        {"its own address holds the most", {{"a", 50}, {"b", 40}}, {"a", 20}, false, {}},
        {"it would hold as much as the most", {{"a", 50}, {"b", 50}}, {"c", 50}, false, {}},
        {"larger than the whole budget", {{"a", 50}}, {"c", 101}, false, {}},
        {"nothing gives way for nothing", {{"a", 35}, {"a", 35}, {"b", 30}}, {"c", 40}, false, {}},
    };
    for (const Case& c : cases) {
        server::MemoryBudget budget(100);
        std::vector<std::size_t> displaced;
        std::vector<std::uint64_t> held;
        for (std::size_t each = 0; each < c.held.size(); ++each) {
            const auto body = budget.takeForBody(c.held[each].network, c.held[each].bytes,
                                                 [&displaced, each](std::uint64_t) { displaced.push_back(each); });
            ASSERT_TRUE(body) << c.name;
            held.push_back(*body);
        }
        const auto asked = budget.takeForBody(c.asked.network, c.asked.bytes, [](std::uint64_t) {});
        EXPECT_EQ(asked.has_value(), c.taken) << c.name;
        EXPECT_EQ(displaced, c.displaced) << c.name;
        // What gave way was given back with it, and the rest still counts until it is.
        for (std::size_t each = 0; each < held.size(); ++each) {
            EXPECT_EQ(budget.takeMoreForBody(held[each], 0), std::ranges::find(displaced, each) == displaced.end())
                << c.name << ": " << each;
            budget.giveBackBody(held[each]);
        }
        if (asked) budget.giveBackBody(*asked);
        EXPECT_TRUE(budget.takeForBody("d", 100, {})) << c.name;
    }
}

// A chunked body takes more as it grows, and gives way like any other.
TEST(MemoryBudget, GrowsABodyUntilItGivesWay) {
    server::MemoryBudget budget(100);
    std::vector<std::uint64_t> displaced;
    const auto drop = [&](std::uint64_t body) { displaced.push_back(body); };
    const auto growing = budget.takeForBody("a", 40, drop);
    const auto other = budget.takeForBody("b", 20, drop);
    ASSERT_TRUE(growing && other);
    EXPECT_TRUE(budget.takeMoreForBody(*growing, 40));
    EXPECT_FALSE(budget.takeMoreForBody(*growing, 40));
    const auto third = budget.takeForBody("c", 30, drop);
    EXPECT_TRUE(third);
    EXPECT_EQ(displaced, std::vector{*growing});
    EXPECT_FALSE(budget.takeMoreForBody(*growing, 1));
    budget.giveBackBody(*growing);
    // Answers give way only to other answers.
    budget.giveBackBody(*other);
    budget.giveBackBody(*third);
    const auto answer = budget.holdAnswer(95, drop);
    EXPECT_FALSE(budget.takeForBody("d", 10, drop));
    budget.giveBackAnswer(answer);
    EXPECT_TRUE(budget.takeForBody("d", 100, drop));
}
