#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "connections/MemoryBudget.h"

namespace {

using server::MemoryBudget;
using State = server::ConnectionState;
using Loss = MemoryBudget::Loss;

constexpr std::size_t kCost = MemoryBudget::kConnectionCost;
/// Large enough that the connections' own cost changes no comparison of the cases.
constexpr std::size_t kUnit = 1 << 20;

/// A connection from an address ("a/1") of a network ("a"), or from a network of its own, holding `units` in its state:
/// as its buffers while it reads a header or lingers, as its request while it sends its body, waits for the game or the
/// game runs it, or as its answer. A chat connection holds its units as its read buffer, and as many frames of a unit
/// each wait for its peer.
struct Held {
    std::string from;
    State state;
    std::size_t units = 0, frames = 0;
};

server::ClientKey keyOf(const std::string& from) { return {from, from, from.substr(0, from.find('/'))}; }

/// Opens the connection and has it hold what it says; whether all of it was taken.
bool hold(MemoryBudget& budget, const Held& held, MemoryBudget::Lose lose, MemoryBudget::Connection& connection) {
    const bool isChat = held.state == State::kLoggedIn;
    const auto opened =
        isChat ? budget.openChat(keyOf(held.from), std::move(lose)) : budget.open(keyOf(held.from), std::move(lose));
    if (!opened) return false;
    connection = *opened;
    const std::size_t bytes = held.units * kUnit;
    switch (held.state) {
        case State::kReadingHeader:
        case State::kIdle: return budget.setState(connection, held.state) && budget.holdBuffers(connection, bytes);
        case State::kReadingBody:
            return budget.setState(connection, held.state) && budget.holdRequest(connection, bytes);
        case State::kAwaitingGame:
        case State::kWithGame:
            return budget.setState(connection, State::kReadingBody) && budget.holdRequest(connection, bytes) &&
                   budget.setState(connection, State::kWithGame) && budget.setState(connection, held.state);
        case State::kAnswering:
            budget.setState(connection, held.state);
            budget.holdAnswer(connection, bytes);
            return true;
        case State::kLingering:
            budget.setState(connection, State::kAnswering);
            budget.holdAnswer(connection, 0);
            budget.giveBackAnswer(connection);
            return budget.setState(connection, held.state) && budget.holdBuffers(connection, bytes);
        case State::kLoggedIn: {
            bool whole = budget.setState(connection, held.state) && budget.holdBuffers(connection, bytes);
            for (std::size_t frame = 0; frame < held.frames; ++frame)
                whole = budget.queueFrame(connection, std::string(kUnit, 'f'), SIZE_MAX) && whole;
            return whole;
        }
        default: return false;
    }
}

/// What a connection in that state may lose: a chat connection its frames one by one, and then itself.
bool mayLose(State state, Loss loss) {
    switch (state) {
        case State::kReadingHeader:
        case State::kIdle:
        case State::kLingering: return loss == Loss::kConnection;
        case State::kReadingBody:
        case State::kAwaitingGame: return loss == Loss::kRequest;
        case State::kLoggedIn: return loss == Loss::kFrame || loss == Loss::kConnection;
        case State::kAnswering: return loss == Loss::kAnswer;
        default: return false;
    }
}

}  // namespace

// The rule of shares for the bytes that connections hold: what gives way for a newcomer, in which order, and when he is
// refused instead.
TEST(MemoryBudget, MakesRoomByTheRuleOfShares) {
    constexpr State kAwaiting = State::kReadingHeader, kIdle = State::kIdle, kBody = State::kReadingBody,
                    kQueued = State::kAwaitingGame, kGame = State::kWithGame, kAnswer = State::kAnswering,
                    kLingering = State::kLingering, kChat = State::kLoggedIn;
    struct Case {
        const char* name;
        std::vector<Held> held;
        Held asked;
        bool taken;
        /// Of those held, in the order they gave way, a chat connection once for each frame.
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
        {"a lingering connection after a body, before an answer",
         {{"a", kAnswer, 30},
          {"a", kLingering, 10},
          {"a", kBody, 10},
          {"d", kBody, 16},
          {"e", kBody, 16},
          {"f", kBody, 17}},
         {"c", kBody, 25},
         true,
         {2, 1, 0}},
        {"a lingering connection before a chat backlog's frames",
         {{"a", kChat, 0, 20}, {"a", kLingering, 20}, {"b", kBody, 30}, {"d", kBody, 29}},
         {"c", kBody, 15},
         true,
         {1}},
        {"a connection idle between requests as one that has yet to send one",
         {{"a", kIdle, 20}, {"a", kAwaiting, 20}, {"a", kBody, 10}, {"b", kBody, 30}, {"d", kBody, 19}},
         {"c", kBody, 15},
         true,
         {0}},
        {"a request waiting for the game after an answer, before a chat connection",
         {{"a", kChat, 30}, {"a", kQueued, 10}, {"a", kAnswer, 10}, {"b", kBody, 30}, {"d", kBody, 19}},
         {"c", kBody, 20},
         true,
         {2, 1}},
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
        {"a lingering connection makes nobody give way",
         {{"a", kAwaiting, 60}, {"b", kBody, 35}},
         {"c", kLingering, 20},
         false,
         {}},
        {"the largest backlog loses its oldest frames, whole, as many as it takes",
         {{"a", kChat, 0, 30}, {"a", kChat, 0, 40}, {"b", kBody, 25}},
         {"c", kBody, 10},
         true,
         {1, 1, 1, 1, 1, 1}},
        {"a chat connection's frames before its address's answers, then the chat connection holding the most",
         {{"a", kChat, 0, 2}, {"a", kAnswer, 4}, {"a", kChat, 30}, {"b", kBody, 30}, {"d", kBody, 30}},
         {"c", kBody, 20},
         true,
         {0, 0, 1, 2}},
        {"a crowd's backlogs give way to a player's frames",
         {{"c/1", kChat, 0, 60}, {"c/2", kChat, 0, 30}},
         {"p", kChat, 0, 10},
         true,
         {0}},
        {"a crowd's frame takes its own address's oldest frames, not a player's",
         {{"p", kChat, 0, 10}, {"c", kChat, 0, 45}, {"c", kChat, 0, 40}},
         {"c", kChat, 0, 5},
         true,
         {1}},
        {"an answer is never refused", {{"a", kGame, 95}}, {"a", kAnswer, 20}, true, {}},
    };
    for (const Case& c : cases) {
        // Room for the connections themselves besides what they hold.
        MemoryBudget budget(100 * kUnit + (c.held.size() + 1) * kCost);
        std::vector<std::size_t> displaced;
        std::vector<MemoryBudget::Connection> held(c.held.size());
        std::vector<Loss> lastLoss(c.held.size(), Loss::kFrame);
        for (std::size_t each = 0; each < c.held.size(); ++each) {
            const auto lose = [&, each](Loss loss) {
                EXPECT_TRUE(mayLose(c.held[each].state, loss)) << c.name << ": " << each;
                displaced.push_back(each);
                lastLoss[each] = loss;
            };
            ASSERT_TRUE(hold(budget, c.held[each], lose, held[each])) << c.name << ": " << each;
        }
        MemoryBudget::Connection asked = 0;
        EXPECT_EQ(hold(
                      budget, c.asked, [](Loss) {}, asked),
                  c.taken)
            << c.name;
        EXPECT_EQ(displaced, c.displaced) << c.name;
        // What gave way has been given back with it, and a connection that went can take no more; the rest still
        // counts until it goes.
        for (std::size_t each = 0; each < held.size(); ++each) {
            const bool isGone = lastLoss[each] == Loss::kConnection || lastLoss[each] == Loss::kAnswer;
            EXPECT_EQ(budget.holdRequest(held[each], 0), !isGone) << c.name << ": " << each;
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
    EXPECT_TRUE(budget.setState(*connection, State::kReadingBody));
    EXPECT_TRUE(budget.holdRequest(*connection, 30));
    EXPECT_FALSE(budget.holdRequest(*connection, 31));
    EXPECT_TRUE(budget.setState(*connection, State::kWithGame));
    EXPECT_EQ(budget.takeGivenBack(), 20u);
    // The request's room goes once its answer comes, which is held even past the budget.
    budget.holdAnswer(*connection, 100);
    EXPECT_EQ(budget.takeGivenBack(), 30u);
    budget.giveBackAnswer(*connection);
    EXPECT_TRUE(budget.setState(*connection, State::kReadingHeader));
    budget.close(*connection);
    EXPECT_EQ(budget.takeGivenBack(), 100 + 10 + kCost);
    EXPECT_TRUE(budget.open(keyOf("a/2"), {}));
}

// A chat connection's frames wait in the budget, oldest first, past its own backlog's bound its oldest going whole, and
// are written in pieces; what is being written counts until the next piece is taken, and all of it, the frames that
// went among it, counts toward what is given back to the system.
TEST(MemoryBudget, HoldsAChatConnectionsFramesUntilTheyAreWritten) {
    constexpr std::size_t kChatCost = MemoryBudget::kChatConnectionCost;
    MemoryBudget budget(1 << 20);
    const auto connection = budget.openChat(keyOf("a"), {});
    ASSERT_TRUE(connection);
    EXPECT_EQ(budget.takeGivenBack(), 0u);
    const std::string frames[] = {std::string(100, '1'), std::string(100, '2'), std::string(100, '3'),
                                  std::string(250, '4')};
    EXPECT_EQ(budget.queueFrame(*connection, frames[0], 300), 100u);
    EXPECT_EQ(budget.queueFrame(*connection, frames[1], 300), 200u);
    EXPECT_EQ(budget.queueFrame(*connection, frames[2], 300), 300u);
    // Past what may wait, the oldest go, whole, but never the newest.
    EXPECT_EQ(budget.queueFrame(*connection, frames[3], 300), 250u);
    const std::size_t dropped = budget.takeGivenBack();
    EXPECT_GE(dropped, 300 + 3 * MemoryBudget::kFrameCost);
    EXPECT_EQ(budget.takeFrames(*connection, 16), frames[3]);
    EXPECT_EQ(budget.takeFrames(*connection, 16), "");
    EXPECT_EQ(budget.queueFrame(*connection, frames[0], 300), 100u);
    EXPECT_EQ(budget.queueFrame(*connection, frames[1], 300), 200u);
    EXPECT_EQ(budget.takeFrames(*connection, 200), frames[0] + frames[1]);
    const std::size_t written = budget.takeGivenBack();
    EXPECT_GE(written, 250u + 2 * (100 + MemoryBudget::kFrameCost));
    budget.close(*connection);
    EXPECT_GE(budget.takeGivenBack(), kChatCost + 200);
    // Nothing of it is held any longer.
    MemoryBudget::Connection whole = 0;
    EXPECT_TRUE(hold(budget, {"b", State::kReadingBody, 0}, {}, whole));
    EXPECT_TRUE(budget.holdRequest(whole, (1 << 20) - kCost));
    EXPECT_FALSE(budget.queueFrame(*connection, frames[0], 300));
}

// A connection lingering after its last answer, reading and dropping what its peer still sends, takes only what is
// free: nobody gives way for it, and what it is refused closes it.
TEST(MemoryBudget, NobodyGivesWayForALingeringConnection) {
    MemoryBudget budget(2 * kCost + 10 * kUnit);
    std::vector<Loss> told;
    MemoryBudget::Connection crowd = 0, ending = 0;
    ASSERT_TRUE(hold(
        budget, {"a", State::kReadingHeader, 9}, [&](Loss loss) { told.push_back(loss); }, crowd));
    ASSERT_TRUE(hold(budget, {"b", State::kLingering}, {}, ending));
    EXPECT_TRUE(budget.holdBuffers(ending, kUnit));
    EXPECT_FALSE(budget.holdBuffers(ending, 2 * kUnit));
    EXPECT_TRUE(told.empty());
    // One that awaits a request still takes room by the rule.
    EXPECT_TRUE(budget.setState(ending, State::kReadingHeader));
    EXPECT_TRUE(budget.holdBuffers(ending, 2 * kUnit));
    EXPECT_EQ(told, std::vector{Loss::kConnection});
}

// A request that gave way while it waited for the game's turn is not run: the game's worker cannot take it, nor can it
// take room again, until its connection reads another. One that the worker has taken gives nothing.
TEST(MemoryBudget, ARequestThatGaveWayWhileItWaitedIsNotRun) {
    MemoryBudget budget(3 * kCost + 10 * kUnit);
    std::vector<Loss> told;
    MemoryBudget::Connection waiting = 0, taken = 0, newcomer = 0;
    ASSERT_TRUE(hold(
        budget, {"a", State::kAwaitingGame, 6}, [&](Loss loss) { told.push_back(loss); }, waiting));
    ASSERT_TRUE(hold(budget, {"a", State::kAwaitingGame, 1}, {}, taken));
    EXPECT_FALSE(budget.moveState(taken, State::kReadingBody, State::kWithGame));
    EXPECT_TRUE(budget.moveState(taken, State::kAwaitingGame, State::kWithGame));
    EXPECT_TRUE(hold(budget, {"b", State::kReadingBody, 5}, {}, newcomer));
    EXPECT_EQ(told, std::vector{Loss::kRequest});
    EXPECT_FALSE(budget.moveState(waiting, State::kAwaitingGame, State::kWithGame));
    EXPECT_FALSE(budget.holdRequest(waiting, 1));
    // It is answered busy, and its connection goes on.
    EXPECT_TRUE(budget.setState(waiting, State::kAnswering));
    budget.holdAnswer(waiting, 10);
    budget.giveBackAnswer(waiting);
    EXPECT_TRUE(budget.setState(waiting, State::kReadingHeader));
    EXPECT_TRUE(budget.holdRequest(waiting, 1));
}

// Past the budget with an answer and no network to give way, the answers of its own address held the longest go
// first; the answer itself is still written.
TEST(MemoryBudget, DropsTheAnswersHeldLongestFirst) {
    MemoryBudget budget(4 * kCost + 100 * kUnit);
    std::vector<MemoryBudget::Connection> connections, dropped;
    // Each as it is answered: one that still awaits its request would give way before any answer.
    const auto answered = [&](std::size_t bytes) {
        const std::size_t each = connections.size();
        connections.push_back(*budget.open(keyOf("a"), [&, each](Loss loss) {
            EXPECT_EQ(loss, Loss::kAnswer);
            dropped.push_back(connections[each]);
        }));
        budget.setState(connections.back(), State::kAnswering);
        budget.holdAnswer(connections.back(), bytes);
    };
    answered(40 * kUnit);
    answered(40 * kUnit);
    EXPECT_TRUE(dropped.empty());
    answered(40 * kUnit);
    EXPECT_EQ(dropped, std::vector{connections[0]});
    // A dropped answer's connection is closed, and can take no more.
    EXPECT_FALSE(budget.setState(connections[0], State::kReadingHeader));
    // An answer larger than the whole budget is still written, once every other answer has gone for it.
    dropped.clear();
    answered(500 * kUnit);
    EXPECT_EQ(dropped, (std::vector{connections[1], connections[2]}));
    for (const auto connection : connections) budget.close(connection);
    MemoryBudget::Connection whole = 0;
    EXPECT_TRUE(hold(budget, {"a", State::kReadingBody, 0}, {}, whole));
    EXPECT_TRUE(budget.holdRequest(whole, 3 * kCost + 100 * kUnit));
}

// A chunked body takes more as it grows, until it does not fit; it gives way like any other, and after that it can
// take no more, nor be handed to the game.
TEST(MemoryBudget, GrowsABodyUntilItGivesWay) {
    MemoryBudget budget(3 * kCost + 100);
    std::vector<Loss> losses;
    MemoryBudget::Connection growing = 0, other = 0, third = 0;
    ASSERT_TRUE(hold(
        budget, {"a", State::kReadingBody, 0}, [&](Loss loss) { losses.push_back(loss); }, growing));
    EXPECT_TRUE(budget.holdRequest(growing, 40));
    ASSERT_TRUE(hold(budget, {"b", State::kReadingBody, 0}, {}, other));
    EXPECT_TRUE(budget.holdRequest(other, 20));
    // As far as the room kept for one more connection.
    EXPECT_TRUE(budget.holdRequest(growing, 80 + kCost));
    EXPECT_FALSE(budget.holdRequest(growing, 81 + kCost));
    ASSERT_TRUE(hold(budget, {"c", State::kReadingBody, 0}, {}, third));
    EXPECT_TRUE(budget.holdRequest(third, 30));
    EXPECT_EQ(losses, std::vector{Loss::kRequest});
    EXPECT_FALSE(budget.holdRequest(growing, 1));
    EXPECT_FALSE(budget.setState(growing, State::kWithGame));
    // Its connection is still open, and may still be told that the body was refused.
    budget.holdAnswer(growing, 10);
    budget.giveBackAnswer(growing);
}

// A post's frames booked for all its hearers at once give way and count exactly as the same frames booked for each
// hearer in turn: the same pieces go in the same order, each hearer is answered alike, and what is left gives way
// alike to the next newcomer.
TEST(MemoryBudget, BooksAPostForItsHearersAsFrameByFrame) {
    constexpr State kChat = State::kLoggedIn, kAwaiting = State::kReadingHeader;
    struct Case {
        const char* name;
        std::vector<Held> held;
        /// The held connections that hear the post, in turn.
        std::vector<std::size_t> hearers;
        /// Room beyond what is held, in units; and what each hearer may keep waiting.
        std::size_t spare = 0, keep = SIZE_MAX;
        /// How many pieces give way for the post.
        std::size_t given = 0;
    };
    const std::vector<Case> cases = {
        {"room for all", {{"a/1", kChat, 0, 1}, {"b/1", kChat, 0, 1}}, {0, 1}, 3, SIZE_MAX, 0},
        {"addresses of one network holding alike each lose their own oldest",
         {{"a/1", kChat, 0, 2}, {"a/2", kChat, 0, 2}, {"a/3", kChat, 0, 2}, {"a/4", kChat, 0, 2}},
         {0, 1, 2, 3},
         0,
         SIZE_MAX,
         4},
        {"a larger network gives way to a smaller one's hearers, then to its own",
         {{"a/1", kChat, 0, 3}, {"a/2", kChat, 0, 2}, {"b/1", kChat, 0, 1}, {"b/2", kChat, 0, 0}},
         {2, 3, 0, 1},
         1,
         SIZE_MAX,
         4},
        {"a backlog past its keep drops its own oldest first",
         {{"a/1", kChat, 0, 3}, {"a/2", kChat, 0, 1}, {"b/1", kChat, 0, 2}},
         {0, 1, 2},
         0,
         2 * kUnit,
         0},
        {"a hearer that gave way before its frame came gets none",
         {{"a/1", kChat, 3, 0}, {"b/1", kChat, 0, 0}, {"b/2", kChat, 0, 0}},
         {1, 2, 0},
         0,
         SIZE_MAX,
         1},
        {"an address's connections that hear together, and its others that give way for them",
         {{"a/1", kAwaiting, 1},
          {"a/1", kChat, 0, 1},
          {"a/1", kChat, 0, 1},
          {"a/1", kChat, 0, 0},
          {"b/1", kChat, 0, 2}},
         {1, 2, 3, 4},
         0,
         SIZE_MAX,
         4},
    };
    /// What the budget did, in the order it did it: the pieces that gave way, by the index of their connection; what
    /// each hearer was answered; then what gave way to a newcomer of another network, and the frames left to each.
    struct Outcome {
        std::vector<std::pair<std::size_t, Loss>> given;
        std::vector<std::optional<std::size_t>> answers;
        std::size_t givenBack = 0;
        std::vector<std::pair<std::size_t, Loss>> givenToNewcomer;
        bool newcomerFits = false;
        std::vector<std::string> left;
        bool operator==(const Outcome&) const = default;
    };
    const std::string frame(kUnit, 'p');
    for (const Case& c : cases) {
        std::size_t capacity = c.spare * kUnit;
        for (const Held& held : c.held) {
            capacity += (held.state == kChat ? MemoryBudget::kChatConnectionCost : kCost) + held.units * kUnit +
                        held.frames * (kUnit + MemoryBudget::kFrameCost);
        }
        const auto book = [&](bool atOnce) {
            Outcome outcome;
            std::vector<std::pair<std::size_t, Loss>>* told = &outcome.given;
            MemoryBudget budget(capacity);
            std::vector<MemoryBudget::Connection> held(c.held.size());
            for (std::size_t each = 0; each < c.held.size(); ++each)
                EXPECT_TRUE(hold(
                    budget, c.held[each], [&, each](Loss loss) { told->emplace_back(each, loss); }, held[each]))
                    << c.name;
            EXPECT_TRUE(told->empty()) << c.name;
            std::vector<MemoryBudget::Hearer> hearers;
            for (const std::size_t each : c.hearers) hearers.push_back({held[each], c.keep});
            if (atOnce) {
                outcome.answers = budget.queueFrames(hearers, frame);
            } else {
                for (const MemoryBudget::Hearer& hearer : hearers)
                    outcome.answers.push_back(budget.queueFrame(hearer.connection, frame, hearer.keep));
            }
            outcome.givenBack = budget.takeGivenBack();
            told = &outcome.givenToNewcomer;
            MemoryBudget::Connection newcomer = 0;
            outcome.newcomerFits = hold(budget, {"z", kAwaiting, 2}, {}, newcomer);
            for (const MemoryBudget::Connection connection : held)
                outcome.left.push_back(budget.takeFrames(connection, SIZE_MAX));
            for (const MemoryBudget::Connection connection : held) budget.close(connection);
            budget.close(newcomer);
            return outcome;
        };
        const Outcome oneByOne = book(false), atOnce = book(true);
        EXPECT_EQ(oneByOne.given.size(), c.given) << c.name;
        EXPECT_EQ(atOnce.given, oneByOne.given) << c.name;
        EXPECT_EQ(atOnce.answers, oneByOne.answers) << c.name;
        EXPECT_EQ(atOnce.givenBack, oneByOne.givenBack) << c.name;
        EXPECT_EQ(atOnce.givenToNewcomer, oneByOne.givenToNewcomer) << c.name;
        EXPECT_EQ(atOnce.newcomerFits, oneByOne.newcomerFits) << c.name;
        EXPECT_EQ(atOnce.left, oneByOne.left) << c.name;
    }
}
