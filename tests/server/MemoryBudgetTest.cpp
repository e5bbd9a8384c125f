#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "http/MemoryBudget.h"

namespace {

using server::MemoryBudget;
using Standing = MemoryBudget::Standing;
using Loss = MemoryBudget::Loss;

constexpr std::size_t kCost = MemoryBudget::kConnectionCost;
/// Large enough that the connections' own cost changes no comparison of the cases.
constexpr std::size_t kUnit = 1 << 20;

/// A connection from an address ("a/1") of a network ("a"), or from a network of its own, holding `units` as it
/// stands: as its buffers while it awaits a request, as its request while it sends its body or the game runs it, or
/// as its answer.
struct Held {
    std::string from;
    Standing standing;
    std::size_t units = 0;
};

server::ClientKey keyOf(const std::string& from) { return {from, from, from.substr(0, from.find('/'))}; }

/// Opens the connection and has it hold what it says; whether all of it was taken.
bool hold(MemoryBudget& budget, const Held& held, MemoryBudget::Lose lose, MemoryBudget::Connection& connection) {
    const auto opened = budget.open(keyOf(held.from), std::move(lose));
    if (!opened) return false;
    connection = *opened;
    const std::size_t bytes = held.units * kUnit;
    switch (held.standing) {
        case Standing::kAwaitingRequest: return budget.holdBuffers(connection, bytes);
        case Standing::kReceivingBody:
            return budget.stand(connection, held.standing) && budget.holdRequest(connection, bytes);
        case Standing::kWithGame:
            return budget.stand(connection, Standing::kReceivingBody) && budget.holdRequest(connection, bytes) &&
                   budget.stand(connection, held.standing);
        case Standing::kAnswering: budget.holdAnswer(connection, bytes); return true;
        case Standing::kEnding: return budget.stand(connection, held.standing) && budget.holdBuffers(connection, bytes);
        case Standing::kChatting: break;
    }
    return false;
}

Loss lossOf(Standing standing) {
    switch (standing) {
        case Standing::kAwaitingRequest: return Loss::kConnection;
        case Standing::kReceivingBody: return Loss::kBody;
        default: return Loss::kAnswer;
    }
}

}  // namespace

// The rule of shares for the bytes that connections hold: what gives way for a newcomer, in which order, and when he is
// refused instead.
TEST(MemoryBudget, MakesRoomByTheRuleOfShares) {
    constexpr Standing kAwaiting = Standing::kAwaitingRequest, kBody = Standing::kReceivingBody,
                       kGame = Standing::kWithGame, kAnswer = Standing::kAnswering, kEnding = Standing::kEnding;
    struct Case {
        const char* name;
        std::vector<Held> held;
        Held asked;
        bool taken;
        /// Of those held, in the order they gave way.
        std::vector<std::size_t> displaced;
    };
    const std::vector<Case> cases = {
        {"fits", {{"a", kBody, 40}}, {"b", kBody, 60}, true, {}},
        {"the oldest of the most", {{"a", kBody, 30}, {"a", kBody, 30}, {"b", kBody, 30}}, {"c", kBody, 20}, true, {0}},
        {"as many as it takes",
         {{"a", kBody, 20}, {"a", kBody, 20}, {"a", kBody, 20}, {"a", kBody, 20}, {"b", kBody, 20}},
         {"c", kBody, 30},
         true,
         {0, 1}},
        {"then the next that holds the most",
         {{"a", kBody, 30}, {"a", kBody, 30}, {"b", kBody, 20}, {"b", kBody, 20}},
         {"c", kBody, 35},
         true,
         {0, 2}},
        {"its own network holds the most", {{"a", kBody, 50}, {"b", kBody, 40}}, {"a", kBody, 20}, false, {}},
        {"it would hold as much as the most", {{"a", kBody, 50}, {"b", kBody, 50}}, {"c", kBody, 50}, false, {}},
        {"larger than the whole budget", {{"a", kBody, 50}}, {"c", kBody, 101}, false, {}},
        {"nothing gives way for nothing",
         {{"a", kBody, 35}, {"a", kBody, 35}, {"b", kBody, 30}},
         {"c", kBody, 40},
         false,
         {}},
        {"a network's addresses hold together",
         {{"a/1", kBody, 20}, {"a/2", kBody, 40}, {"b", kBody, 35}},
         {"c", kBody, 20},
         true,
         {1}},
        {"within a network, its address holding the most",
         {{"a/1", kBody, 60}, {"b", kBody, 35}},
         {"a/2", kBody, 20},
         true,
         {0}},
        {"an answer gives way to a body", {{"a", kAnswer, 60}, {"b", kBody, 35}}, {"c", kBody, 20}, true, {0}},
        {"a body gives way to an answer", {{"a", kBody, 60}, {"b", kAnswer, 35}}, {"c", kAnswer, 20}, true, {0}},
        {"unfinished headers give way to a newcomer's",
         {{"a", kAwaiting, 30}, {"a", kAwaiting, 30}, {"a", kAwaiting, 30}},
         {"b", kAwaiting, 45},
         true,
         {0, 1}},
        {"a connection waiting for its request first, then a body, then an answer",
         {{"a", kAnswer, 30},
          {"a", kBody, 10},
          {"a", kAwaiting, 10},
          {"d", kBody, 16},
          {"e", kBody, 16},
          {"f", kBody, 17}},
         {"c", kBody, 25},
         true,
         {2, 1, 0}},
        {"the game's requests do not give way", {{"a", kGame, 60}, {"a", kAnswer, 35}}, {"b", kBody, 20}, true, {1}},
        {"nor is anything else given for them", {{"a", kGame, 90}, {"b", kAnswer, 5}}, {"c", kBody, 20}, false, {}},
        {"an answer that no one gives way to takes its own address's older answers first",
         {{"a", kAnswer, 50}, {"b", kAnswer, 50}},
         {"b", kAnswer, 20},
         true,
         {1}},
        {"a crowd's answer takes its own before a player's older one",
         {{"p", kAnswer, 10}, {"c", kAnswer, 30}, {"c", kAnswer, 30}, {"c", kAnswer, 30}},
         {"c", kAnswer, 10},
         true,
         {1}},
        {"then the largest network's answers, never a smaller one's first",
         {{"b", kAnswer, 20}, {"a", kAnswer, 20}, {"a", kAnswer, 20}, {"c", kGame, 35}},
         {"c", kAnswer, 10},
         true,
         {1}},
        {"a connection that is ending makes nobody give way",
         {{"a", kAwaiting, 60}, {"b", kBody, 35}},
         {"c", kEnding, 20},
         false,
         {}},
        {"an answer is never refused", {{"a", kGame, 95}}, {"a", kAnswer, 20}, true, {}},
    };
    for (const Case& c : cases) {
        // Room for the connections themselves besides what they hold.
        MemoryBudget budget(100 * kUnit + (c.held.size() + 1) * kCost);
        std::vector<std::size_t> displaced;
        std::vector<MemoryBudget::Connection> held(c.held.size());
        for (std::size_t each = 0; each < c.held.size(); ++each) {
            const auto lose = [&, each](Loss loss) {
                EXPECT_EQ(loss, lossOf(c.held[each].standing)) << c.name << ": " << each;
                displaced.push_back(each);
            };
            ASSERT_TRUE(hold(budget, c.held[each], lose, held[each])) << c.name << ": " << each;
        }
        MemoryBudget::Connection asked = 0;
        EXPECT_EQ(hold(
                      budget, c.asked, [](Loss) {}, asked),
                  c.taken)
            << c.name;
        EXPECT_EQ(displaced, c.displaced) << c.name;
        // What gave way has been given back with it, and it can take no more; the rest still counts until it goes.
        for (std::size_t each = 0; each < held.size(); ++each) {
            const bool gaveWay = std::ranges::find(displaced, each) != displaced.end();
            EXPECT_EQ(budget.holdRequest(held[each], 0), !gaveWay || c.held[each].standing == kBody)
                << c.name << ": " << each;
            budget.close(held[each]);
        }
        budget.close(asked);
        MemoryBudget::Connection whole = 0;
        EXPECT_TRUE(hold(budget, {"d", kBody, 100}, {}, whole)) << c.name;
    }
}

// A connection holds its own cost as long as it is open, and its buffers, its request and its answer as they come; all
// of it counts toward what is given back to the system.
TEST(MemoryBudget, CountsAConnectionFromItsOpeningToItsEnd) {
    MemoryBudget budget(kCost + 40);
    const auto connection = budget.open(keyOf("a"), {});
    ASSERT_TRUE(connection);
    EXPECT_FALSE(budget.open(keyOf("a/2"), {}));
    EXPECT_TRUE(budget.holdBuffers(*connection, 30));
    EXPECT_FALSE(budget.holdBuffers(*connection, 41));
    EXPECT_TRUE(budget.holdBuffers(*connection, 10));
    EXPECT_TRUE(budget.stand(*connection, Standing::kReceivingBody));
    EXPECT_TRUE(budget.holdRequest(*connection, 30));
    EXPECT_FALSE(budget.holdRequest(*connection, 31));
    EXPECT_TRUE(budget.stand(*connection, Standing::kWithGame));
    EXPECT_EQ(budget.takeGivenBack(), 20u);
    // The request's room goes once its answer comes, which is held even past the budget.
    budget.holdAnswer(*connection, 100);
    EXPECT_EQ(budget.takeGivenBack(), 30u);
    budget.giveBackAnswer(*connection);
    EXPECT_TRUE(budget.stand(*connection, Standing::kAwaitingRequest));
    budget.close(*connection);
    EXPECT_EQ(budget.takeGivenBack(), 100 + 10 + kCost);
    EXPECT_TRUE(budget.open(keyOf("a/2"), {}));
}

// Past the budget with an answer and no network to give way, the answers held the longest go first, whoever holds
// them; the answer itself is still written.
TEST(MemoryBudget, DropsTheAnswersHeldLongestFirst) {
    MemoryBudget budget(4 * kCost + 100 * kUnit);
    std::vector<MemoryBudget::Connection> connections, dropped;
    for (int each = 0; each < 4; ++each) {
        connections.push_back(*budget.open(keyOf("a"), [&, each](Loss loss) {
            EXPECT_EQ(loss, Loss::kAnswer);
            dropped.push_back(connections[each]);
        }));
    }
    budget.holdAnswer(connections[0], 40 * kUnit);
    budget.holdAnswer(connections[1], 40 * kUnit);
    EXPECT_TRUE(dropped.empty());
    budget.holdAnswer(connections[2], 40 * kUnit);
    EXPECT_EQ(dropped, std::vector{connections[0]});
    // A dropped answer's connection is closed, and can take no more.
    EXPECT_FALSE(budget.stand(connections[0], Standing::kAwaitingRequest));
    // An answer larger than the whole budget is still written, once every other answer has gone for it.
    dropped.clear();
    budget.holdAnswer(connections[3], 500 * kUnit);
    EXPECT_EQ(dropped, (std::vector{connections[1], connections[2]}));
    for (const auto connection : connections) budget.close(connection);
    MemoryBudget::Connection whole = 0;
    EXPECT_TRUE(hold(budget, {"a", Standing::kReceivingBody, 0}, {}, whole));
    EXPECT_TRUE(budget.holdRequest(whole, 3 * kCost + 100 * kUnit));
}

// A chunked body takes more as it grows, until it does not fit; it gives way like any other, and after that it can
// take no more, nor be handed to the game.
TEST(MemoryBudget, GrowsABodyUntilItGivesWay) {
    MemoryBudget budget(3 * kCost + 100);
    std::vector<Loss> losses;
    MemoryBudget::Connection growing = 0, other = 0, third = 0;
    ASSERT_TRUE(hold(
        budget, {"a", Standing::kReceivingBody, 0}, [&](Loss loss) { losses.push_back(loss); }, growing));
    EXPECT_TRUE(budget.holdRequest(growing, 40));
    ASSERT_TRUE(hold(budget, {"b", Standing::kReceivingBody, 0}, {}, other));
    EXPECT_TRUE(budget.holdRequest(other, 20));
    // As far as the room kept for one more connection.
    EXPECT_TRUE(budget.holdRequest(growing, 80 + kCost));
    EXPECT_FALSE(budget.holdRequest(growing, 81 + kCost));
    ASSERT_TRUE(hold(budget, {"c", Standing::kReceivingBody, 0}, {}, third));
    EXPECT_TRUE(budget.holdRequest(third, 30));
    EXPECT_EQ(losses, std::vector{Loss::kBody});
    EXPECT_FALSE(budget.holdRequest(growing, 1));
    EXPECT_FALSE(budget.stand(growing, Standing::kWithGame));
    // Its connection is still open, and may still be told that the body was refused.
    budget.holdAnswer(growing, 10);
    budget.giveBackAnswer(growing);
}
