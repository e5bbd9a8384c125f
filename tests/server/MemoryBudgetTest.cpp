#include <gtest/gtest.h>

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
    EXPECT_FALSE(budget.takeForBody(1));
    budget.holdAnswer(20, drop);
    EXPECT_EQ(dropped, std::vector{first});
    budget.giveBackAnswer(first);
    EXPECT_FALSE(budget.takeForBody(1));
    budget.giveBackAnswer(second);
    EXPECT_TRUE(budget.takeForBody(40));
    EXPECT_FALSE(budget.takeForBody(1));
    // An answer larger than the whole budget is still written, once every other answer has gone for it.
    dropped.clear();
    const auto huge = budget.holdAnswer(500, drop);
    EXPECT_EQ(dropped.size(), 2u);
    for (const auto answer : dropped) budget.giveBackAnswer(answer);
    budget.giveBackAnswer(huge);
    budget.giveBackForBody(40);
    EXPECT_TRUE(budget.takeForBody(100));
}
