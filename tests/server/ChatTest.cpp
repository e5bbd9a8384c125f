#include "accounts/ProvenAddresses.h"
#include "admission/GameTurns.h"
#include "chat/ChatConnection.h"
#include "chat/FairFrames.h"
#include "chat/Room.h"
#include "connections/OpenFiles.h"
#include "server-allocations/FailingNew.h"
#include "server/HeldTurns.h"
#include "server/ServerTest.h"
#include "support/Wire.h"

#include <fmt/core.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <future>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

using namespace std::string_literals;

namespace {

enum Channel : char { kWorld = 1, kClan, kWhisper, kSystem };

std::string word(int value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }
std::string text(const std::string& value) { return word(value.size()) + value; }
std::string frame(int id, const std::string& fields) { return word(fields.size() + 4) + word(id) + fields; }

std::string login(const std::string& id) { return frame(100, text(id) + text("假名") + text("1") + text("")); }
std::string say(char channel, const std::string& words, const std::string& target = "targetId") {
    return frame(101, channel + text(words) + text(target));
}
std::string fromAnn(char channel, const std::string& words) {
    return frame(-102, text("31") + text("ann") + channel + text(words) + text("") + text("1"));
}
const std::string kSent = frame(-101, "\1");
std::string refusal(const std::string& reason) { return frame(-101, "\0"s + text(reason)); }
const std::string kAbsent = refusal("对方不在聊天室");

std::string nextFrame(Wire& wire) {
    const std::string length = wire.read(2);
    if (length.size() < 2) return "";
    return length + wire.read(static_cast<unsigned char>(length[0]) * 256 + static_cast<unsigned char>(length[1]) - 2);
}

bool isRefusal(const std::string& frame) { return frame.size() > 7 && frame.substr(2, 3) == "\377\233\0"s; }

/// Whether the server ends the connection once the frames that had come for it are read.
bool endsAfterAllThatCame(Wire& wire) {
    while (!nextFrame(wire).empty()) {
    }
    return wire.ends();
}

/// Whether the server still answers on the connection, whatever had come for it before.
bool answers(Wire& wire) {
    wire.write(say(1, ""));
    std::string next = nextFrame(wire);
    while (!next.empty() && !isRefusal(next)) next = nextFrame(wire);
    return !next.empty();
}

/// Ann and Bo share a clan; Cy has none, though every login claims it. Dee's clan is gone from the world.
class Chat : public ServerTest {
protected:
    explicit Chat(std::chrono::milliseconds loginDeadline = std::chrono::seconds(10),
                  const std::string& bindAddress = kHere,
                  std::chrono::milliseconds answerDeadline = std::chrono::seconds(30),
                  const std::function<void(server::Options&)>& change = {})
        : ServerTest([=](server::Options& options) {
              options.chatLoginDeadline = loginDeadline;
              options.bindAddress = bindAddress;
              options.chatAnswerDeadline = answerDeadline;
              if (change) change(options);
          }) {
        given("starter", R"({"clans": [{"id": "1", "name": "铁军"}], "others": [
            {"id": "31", "nickname": "ann", "account": "ann", "clan": {"clanId": "1", "role": 0}},
            {"id": "32", "nickname": "bo", "account": "bo", "clan": {"clanId": "1", "role": 2}},
            {"id": "33", "nickname": "cy", "account": "cy", "iron": 100000},
            {"id": "34", "nickname": "dee", "account": "dee", "clan": {"clanId": "2"}},
            {"id": "41", "nickname": "s1", "account": "s1"}, {"id": "42", "nickname": "s2", "account": "s2"},
            {"id": "43", "nickname": "s3", "account": "s3"}, {"id": "44", "nickname": "s4", "account": "s4"},
            {"id": "45", "nickname": "s5", "account": "s5"}, {"id": "46", "nickname": "s6", "account": "s6"},
            {"id": "47", "nickname": "s7", "account": "s7"}, {"id": "48", "nickname": "s8", "account": "s8"}]})");
    }

    Wire connect(const char* from = kHere) {
        return Wire::to(fetch(server_.address(), "/login_status/", "").body["chat"]["host_port"], from);
    }

    server::Credentials accountOf(const std::string& name) {
        const std::string logIn = "/passport_publish/login.sa?user=" + name + "&password=" + kPassword;
        return {name, server::kAccountSuffix, kPassword, fetch(server_.address(), logIn).body["md5"]};
    }

    /// What the game does between logging in and opening the chat: a game request with the account's password.
    void play(const std::string& name, const char* from = kHere) {
        EXPECT_EQ(fetch(server_.address(), gameQuery(accountOf(name), "attack.refresh"), {}, from).status, 200);
    }

    /// The refusal shows that the login has been dealt with.
    Wire enter(const std::string& name, const char* from = kHere) {
        play(name, from);
        Wire wire = connect(from);
        wire.write(login(kIds.at(name)) + say(kWorld, ""));
        EXPECT_TRUE(isRefusal(nextFrame(wire)));
        return wire;
    }

    /// Reads all that has come before the answer to a message sent now.
    static void catchUp(Wire& wire) {
        wire.write(say(kWorld, ""));
        for (std::string next = nextFrame(wire); !next.empty() && !isRefusal(next);) next = nextFrame(wire);
    }

    /// Player ids are public, so anyone may whisper to anyone.
    std::vector<Wire> enterStrangers() {
        std::vector<Wire> strangers;
        for (int number = 1; number <= kStrangers; ++number) strangers.push_back(enter("s" + std::to_string(number)));
        return strangers;
    }
    static std::string strangerId(int number) { return std::to_string(40 + number); }

    /// Every stranger whispers to the player, `kBurst` at a time for so many rounds, as fast as the server lets him;
    /// gives each one's frames as the player is to hear them, in order. If `gone` is given, a whisper refused as the
    /// player has left ends the rounds and sets it.
    std::vector<std::vector<std::string>> whisper(std::vector<Wire>& strangers, const std::string& to, int rounds,
                                                  bool* gone = nullptr) {
        std::vector<std::vector<std::string>> heard(strangers.size());
        for (int round = 0; round < rounds; ++round) {
            wait(2);  // the next burst
            for (std::size_t number = 0; number < strangers.size(); ++number) {
                std::string batch;
                for (int count = 0; count < kBurst; ++count) {
                    std::string words = fmt::format("{} {}:{} ", strangers.size() > 1 ? "rush" : "one", round, count);
                    words.resize(300, 'x');
                    batch += say(kWhisper, words, to);
                    heard[number].push_back(frame(-102, text(strangerId(number + 1)) +
                                                            text("s" + std::to_string(number + 1)) + char(kWhisper) +
                                                            text(words) + text("") + text("")));
                }
                strangers[number].write(batch);
            }
            for (std::size_t number = 0; number < strangers.size(); ++number) {
                for (int count = 0; count < kBurst; ++count) {
                    const std::string echo = nextFrame(strangers[number]);
                    if (gone && echo == kAbsent) {
                        *gone = true;
                        return heard;
                    }
                    const std::string answer = nextFrame(strangers[number]);
                    if (echo != heard[number][round * kBurst + count] || answer != kSent) {
                        ADD_FAILURE() << "s" << number + 1 << " in round " << round << " is answered " << answer;
                        return {};
                    }
                }
            }
        }
        return heard;
    }

    static constexpr char kHere[] = "127.0.0.1", kPassword[] = "tester123";
    static constexpr int kHour = 60 * 60, kStrangers = 8, kBurst = 10;
    const std::map<std::string, std::string> kIds{{"ann", "31"}, {"bo", "32"}, {"cy", "33"}, {"dee", "34"},
                                                  {"s1", "41"},  {"s2", "42"}, {"s3", "43"}, {"s4", "44"},
                                                  {"s5", "45"},  {"s6", "46"}, {"s7", "47"}, {"s8", "48"}};
};

TEST_F(Chat, EachChannelReachesOnlyThoseItIsMeantFor) {
    Wire cy = enter("cy"), bo = enter("bo"), ann = enter("ann");
    const auto arrival = [](const std::string& name) {
        return frame(-102, text("") + text("") + "\4" + text(name + " 进入了聊天室") + text("") + text(""));
    };
    EXPECT_EQ(nextFrame(cy), arrival("bo"));
    EXPECT_EQ(nextFrame(cy), arrival("ann"));
    EXPECT_EQ(nextFrame(bo), arrival("ann"));

    cy.write(frame(103, "\1" + text("1")) + say(kClan, "let me in"));
    EXPECT_TRUE(isRefusal(nextFrame(cy)));

    ann.write(say(kClan, "ours") + say(kWhisper, "yours", "33") + say(kWorld, "all"));
    for (const auto& heard : {fromAnn(kClan, "ours"), fromAnn(kWhisper, "yours"), fromAnn(kWorld, "all")}) {
        EXPECT_EQ(nextFrame(ann), heard);
        EXPECT_EQ(nextFrame(ann), kSent);
    }
    EXPECT_EQ(nextFrame(bo), fromAnn(kClan, "ours"));
    EXPECT_EQ(nextFrame(bo), fromAnn(kWorld, "all"));
    EXPECT_EQ(nextFrame(cy), fromAnn(kWhisper, "yours"));
    EXPECT_EQ(nextFrame(cy), fromAnn(kWorld, "all"));
}

// Her game offers to visit the clan that a message names, and to invite a sender who names none.
TEST_F(Chat, ASenderWhoseClanIsGoneNamesNone) {
    Wire dee = enter("dee");
    dee.write(say(kClan, "anyone?") + say(kWorld, "hello"));
    EXPECT_TRUE(isRefusal(nextFrame(dee)));
    EXPECT_EQ(nextFrame(dee), frame(-102, text("34") + text("dee") + "\1" + text("hello") + text("") + text("")));
}

// The records say who is in which clan at the moment of each post, by every way into a clan and out of it; the room
// says who of them is present.
TEST_F(Chat, AClanPostReachesThoseOfTheClanWhoArePresentAsTheyComeGoAndChangeClans) {
    std::map<std::string, Wire> present;
    for (const char* name : {"ann", "bo", "cy"}) present.emplace(name, enter(name));
    std::string founded;
    const auto as = [this](const std::string& name, const std::string& method, const std::string& parameters = "") {
        account_ = accountOf(name);
        return send(method, parameters);
    };
    const auto takes = [&](const std::string& name, const std::string& method, const std::string& parameters = "") {
        const Json reply = as(name, method, parameters);
        EXPECT_EQ(reply["return_code"], 0) << name << " " << method << ": " << reply["data"];
        return reply["data"];
    };
    const auto refuses = [&](const std::string& name, const std::string& method, const std::string& parameters) {
        EXPECT_NE(as(name, method, parameters)["return_code"], 0) << name << " " << method;
    };
    const struct {
        const char* what;
        std::function<void()> change;
        /// Who posts, and who of the others present hears it; no one if the post is refused.
        const char* poster;
        std::set<std::string> hearers;
        bool isRefused = false;
    } steps[] = {
        {"as loaded", [] {}, "ann", {"bo"}},
        {"a clanless player joins", [&] { takes("cy", "clan.join", "clan=1&invite_id="); }, "ann", {"bo", "cy"}},
        {"a member leaves", [&] { takes("bo", "clan.leave"); }, "ann", {"cy"}},
        {"refused requests change nobody's clan",
         [&] {
             refuses("bo", "clan.remove_member", "member=33");
             refuses("cy", "clan.remove_member", "member=31");
             refuses("bo", "clan.create", "name=&desc=&flag=0");
             refuses("bo", "clan.join", "clan=2&invite_id=");
             refuses("cy", "clan.join", "clan=1&invite_id=");
         },
         "cy",
         {"ann"}},
        {"a clanmate goes", [&] { present.erase("ann"); }, "cy", {}},
        {"and comes again", [&] { present.emplace("ann", enter("ann")); }, "cy", {"ann"}},
        {"a member is expelled", [&] { takes("ann", "clan.remove_member", "member=33"); }, "ann", {}},
        {"a clanless player founds a clan",
         [&] { founded = takes("cy", "clan.create", "name=新军&desc=&flag=0")["clan_id"]; },
         "cy",
         {}},
        {"another joins it", [&] { takes("bo", "clan.join", "clan=" + founded + "&invite_id="); }, "bo", {"cy"}},
        {"its commander leaves it to the other", [&] { takes("cy", "clan.leave"); }, "bo", {}},
        {"a former member of the old clan joins it again",
         [&] { takes("cy", "clan.join", "clan=1&invite_id="); },
         "ann",
         {"cy"}},
        {"the last member's leaving ends the clan", [&] { takes("bo", "clan.leave"); }, "bo", {}, true},
        {"a clanmate comes on a new connection, before the old one has gone",
         [&] {
             Wire again = enter("cy");
             present.erase("cy");
             present.emplace("cy", std::move(again));
         },
         "ann",
         {"cy"}},
    };
    for (const auto& step : steps) {
        step.change();
        for (auto& [name, wire] : present) catchUp(wire);
        wait(1);  // clan posts are paced
        Wire& poster = present.at(step.poster);
        const std::string words = std::string("after: ") + step.what;
        poster.write(say(kClan, words));
        const std::string echo = nextFrame(poster);
        if (step.isRefused) {
            EXPECT_TRUE(isRefusal(echo)) << step.what;
        } else {
            EXPECT_EQ(nextFrame(poster), kSent) << step.what;
        }
        std::set<std::string> hearers;
        for (auto& [name, wire] : present) {
            if (name == step.poster) continue;
            wire.write(say(kWorld, ""));
            for (std::string next = nextFrame(wire); !next.empty() && !isRefusal(next); next = nextFrame(wire)) {
                if (next == echo) hearers.insert(name);
            }
        }
        EXPECT_EQ(hearers, step.hearers) << step.what;
    }
}

// A host on a virtual clock relies on this to let no frame of time pass while a message is on its way.
TEST_F(Chat, OnceSettledEveryAnswerLiesWithItsHearers) {
    Wire bo = enter("bo"), ann = enter("ann");
    nextFrame(bo);
    const std::string heard = fromAnn(kClan, "all");
    for (int round = 0; round < 20; ++round) {
        wait(1);  // clan posts are paced
        ann.write(say(kClan, "all"));
        ASSERT_TRUE(ann.isDelivered());
        server_.settleChat();
        ASSERT_EQ(bo.unread(), std::ssize(heard));
        ASSERT_EQ(ann.unread(), std::ssize(heard + kSent));
        nextFrame(bo), nextFrame(ann), nextFrame(ann);
    }

    // A connection that the server has not even taken yet counts as well.
    play("cy");
    Wire cy = connect();
    cy.write(login("33"));
    ASSERT_TRUE(cy.isDelivered());
    server_.settleChat();
    EXPECT_GT(bo.unread(), 0);
    server_.stop();
    server_.settleChat();
}

TEST_F(Chat, RefusesWhatItCannotDeliverAndStaysOpen) {
    play("ann");
    Wire ann = connect();
    ann.write(frame(103, "\2" + text("1")) + say(kWorld, "too early") + login("31"));
    EXPECT_TRUE(isRefusal(nextFrame(ann)));

    for (const std::string& message : {say(kWhisper, "hi", ""), say(kWhisper, "hi", "32"), say(kSystem, "hi"),
                                       say(0, "hi"), say(kWorld, std::string(32767, 'x'))}) {
        ann.write(message);
        EXPECT_TRUE(isRefusal(nextFrame(ann)));
    }
    const std::string ignored = frame(7, std::string(65531, 'x')) + frame(101, "") + frame(101, "\1\377\376hi") +
                                frame(101, "\1" + word(9) + "hi") + login("32");
    ann.write(ignored);
    for (const char byte : say(kWorld, "still here")) ann.write({byte});
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "still here"));
}

// What the game throws as it takes a frame, whatever it is, loses that frame alone.
TEST_F(Chat, DropsAFrameWhoseHandlingFailedAndGoesOn) {
    play("ann");
    Wire ann = connect();
    failClockOnce();
    ann.write(login("31"));
    ann.write(login("31") + say(kWorld, "still here"));
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "still here"));
    EXPECT_EQ(nextFrame(ann), kSent);
}

/// A chat whose game's next turn can be made to fail one allocation, the n-th after it reads the clock, as memory that
/// runs out would.
class ChatWithFailingTurns : public Chat {
protected:
    ChatWithFailingTurns()
        : ChatWithFailingTurns(std::make_shared<std::atomic<int>>(), std::make_shared<std::atomic<std::thread::id>>()) {
    }
    ChatWithFailingTurns(std::shared_ptr<std::atomic<int>> failing, std::shared_ptr<std::atomic<std::thread::id>> chat)
        : Chat(std::chrono::seconds(10), kHere, std::chrono::seconds(30),
               [failing, chat](server::Options& options) {
                   options.clock = [failing, chat, clock = options.clock] {
                       // A post's pace is kept on the chat's thread, before its turn.
                       if (*failing == kLearning) {
                           *chat = std::this_thread::get_id();
                       } else if (*failing > 0 && std::this_thread::get_id() != chat->load()) {
                           failAllocation(failing->exchange(0) - 1);
                       }
                       return clock();
                   };
               }),
          failing_(std::move(failing)) {}

    /// The chat's thread is told apart by a whisper, which reads the clock there and has no turn of the game.
    void tellTheChatsThreadApart(Wire& someone) {
        *failing_ = kLearning;
        someone.write(say(kWhisper, "hi", "nobody"));
        ASSERT_EQ(nextFrame(someone), kAbsent);
        *failing_ = 0;
    }

    static constexpr int kLearning = -1;
    std::shared_ptr<std::atomic<int>> failing_;
};

// Wherever one allocation of a post's turn fails, the post alone is lost and the connection goes on; where it is
// the one that hands the turn back to the chat, the connection ends, rather than wait for good for a turn that will
// not come back.
TEST_F(ChatWithFailingTurns, AConnectionWhoseTurnCannotComeBackEnds) {
    Wire ann = enter("ann");
    tellTheChatsThreadApart(ann);
    int lost = 0;
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 5000) << "no failure ended the connection";
        wait(60);
        *failing_ = nth;
        ann.write(say(kClan, "hi") + say(kWorld, ""));
        std::string next = nextFrame(ann);
        const bool isPosted = next == fromAnn(kClan, "hi");
        while (!next.empty() && !isRefusal(next)) next = nextFrame(ann);
        stopFailing();
        if (!isPosted) ++lost;
        if (next.empty()) {
            EXPECT_TRUE(ann.ends()) << "the connection waits for good after failure " << nth;
            break;
        }
    }
    EXPECT_GT(lost, 0) << "some failures lost the post alone";
    Wire again = enter("ann");
    again.write(say(kClan, "hi"));
    EXPECT_EQ(nextFrame(again), fromAnn(kClan, "hi"));
    EXPECT_EQ(nextFrame(again), kSent);
}

TEST_F(Chat, DropsConnectionsThatAreUnknownGarbledOrReplaced) {
    for (const std::string& opening : {login("nobody"), login("10001"), word(0), word(3) + "x"}) {
        Wire stranger = connect();
        stranger.write(opening);
        EXPECT_TRUE(stranger.ends());
    }
    Wire bo = enter("bo");
    bo.write(say(kWorld, "cut off").substr(0, 7));
    bo.vanish();

    Wire earlier = enter("ann"), ann = enter("ann");
    EXPECT_TRUE(earlier.ends());
    ann.write(say(kWorld, "hi"));
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "hi"));
    EXPECT_EQ(nextFrame(ann), kSent);

    server_.stop();
    EXPECT_TRUE(ann.ends());
}

TEST_F(Chat, TakesALoginOnlyFromWhereThatPlayerHasLatelyGivenThePassword) {
    const auto isTurnedAway = [this](const std::string& id, const char* from = kHere) {
        Wire wire = connect(from);
        wire.write(login(id) + say(kWorld, ""));
        return wire.ends();
    };
    EXPECT_TRUE(isTurnedAway("31"));

    server::Credentials guess = given("starter");
    guess.password = "tester12";
    EXPECT_EQ(fetch(server_.address(), gameQuery(guess, "attack.refresh")).status, 403);
    post("attack.attack_after_result", "", Json::object());  // the one request that comes without a password
    EXPECT_TRUE(isTurnedAway("20000"));

    play("bo", "127.0.0.2");
    EXPECT_TRUE(isTurnedAway("32"));
    EXPECT_FALSE(isTurnedAway("32", "127.0.0.2"));

    play("ann");
    wait(kHour - 1);  // a proof lasts an hour after the last request
    EXPECT_FALSE(isTurnedAway("31"));
    wait(2);
    EXPECT_TRUE(isTurnedAway("31"));
    play("ann");
    EXPECT_FALSE(isTurnedAway("31"));
}

// A player's game that comes from address after address of its /64, as a privacy address changes or a client sprays
// them, leaves a few proofs and no more: the most recent, which the chat takes as before.
TEST(ProvenAddresses, KeepOnlyAFewOfAPlayersMostRecentAddresses) {
    server::ProvenAddresses proven;
    constexpr server::Seconds kStart = 1'800'000'000;
    constexpr int kAddresses = 20'000;
    const auto address = [](int host) { return fmt::format("2001:db8:0:1::{:x}", host + 1); };
    proven.record("32", server::ClientKey::of("127.0.0.2"), kStart);
    proven.record("31", server::ClientKey::of("127.0.0.1"), kStart);
    for (int host = 0; host < kAddresses; ++host)
        proven.record("31", server::ClientKey::of(address(host)), kStart + host / 10);
    EXPECT_LE(proven.count(), 5u) << "four of his and one of the other player's";
    const server::Seconds now = kStart + kAddresses / 10;
    for (int host = kAddresses - 4; host < kAddresses; ++host) EXPECT_TRUE(proven.contains("31", address(host), now));
    EXPECT_FALSE(proven.contains("31", address(kAddresses - 5), now));
    EXPECT_FALSE(proven.contains("31", "127.0.0.1", now));
    // An address that comes again is the most recent, and lasts an hour from then.
    proven.record("31", server::ClientKey::of(address(kAddresses - 4)), now);
    proven.record("31", server::ClientKey::of("127.0.0.1"), now);
    EXPECT_TRUE(proven.contains("31", address(kAddresses - 4), now + server::ProvenAddresses::kLifetime));
    EXPECT_TRUE(proven.contains("31", "127.0.0.1", now + server::ProvenAddresses::kLifetime));
    EXPECT_FALSE(proven.contains("31", "127.0.0.1", now + server::ProvenAddresses::kLifetime + 1));
    EXPECT_FALSE(proven.contains("31", address(kAddresses - 3), now)) << "the oldest gave way";
    EXPECT_TRUE(proven.contains("32", "127.0.0.2", kStart + server::ProvenAddresses::kLifetime));
    EXPECT_FALSE(proven.contains("32", address(kAddresses - 1), now)) << "his proofs are his own";

    // Players who have not played for an hour are forgotten, so that what is kept goes with those who play.
    proven.record("33", server::ClientKey::of("127.0.0.3"), now + 2 * server::ProvenAddresses::kLifetime);
    EXPECT_EQ(proven.count(), 1u);
}

TEST_F(Chat, RefusesTextThatIsNotUtf8OnEveryChannel) {
    Wire bo = enter("bo"), ann = enter("ann");
    nextFrame(bo);
    for (const std::string& garbled : {"\xC3"s, "a\x80z"s, "\xC0\xAF"s, "\xE0\x80\xAF"s, "\xED\xA0\x80"s,
                                       "\xF4\x90\x80\x80"s, "\xFF"s, "你\xE5\xA5"s}) {
        for (const char channel : {kClan, kWhisper, kWorld}) {
            ann.write(say(channel, garbled, "32"));
            EXPECT_EQ(nextFrame(ann), refusal("您输入的内容有非法字符")) << garbled << " on " << int(channel);
        }
    }
    for (const std::string& words : {"你好"s, "é😀"s, "\xEF\xBF\xBD"s}) {
        ann.write(say(kClan, words));
        EXPECT_EQ(nextFrame(bo), fromAnn(kClan, words));  // and nothing garbled before it
    }
}

// The game waits as long by its own reckoning of the server's clock, which can be a few seconds out.
TEST_F(Chat, LetsEachPlayerPostToTheWorldOnlySoOften) {
    Wire bo = enter("bo"), ann = enter("ann");
    nextFrame(bo);
    const std::int64_t start = now_;
    ann.write(say(kWorld, "first"));
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "first"));
    EXPECT_EQ(nextFrame(ann), kSent);

    struct Case {
        int after;
        std::string reason;
    };
    for (const auto& [after, reason] : std::vector<Case>{
             {0, "发送频率过快,还需等待26秒"}, {1, "发送频率过快,还需等待25秒"}, {25, "发送频率过快,还需等待1秒"}}) {
        now_ = start + after;
        ann.write(say(kWorld, "again"));
        EXPECT_EQ(nextFrame(ann), refusal(reason)) << after;
    }
    // Neither the other channels nor the other players wait, and a new connection starts no new wait.
    ann.write(say(kClan, "ours") + say(kWhisper, "yours", "32"));
    EXPECT_EQ(nextFrame(ann), fromAnn(kClan, "ours"));
    EXPECT_EQ(nextFrame(ann), kSent);
    EXPECT_EQ(nextFrame(ann), fromAnn(kWhisper, "yours"));
    EXPECT_EQ(nextFrame(ann), kSent);
    bo.write(say(kWorld, "mine"));
    EXPECT_EQ(nextFrame(bo), fromAnn(kWorld, "first"));
    EXPECT_EQ(nextFrame(bo), fromAnn(kClan, "ours"));
    EXPECT_EQ(nextFrame(bo), fromAnn(kWhisper, "yours"));
    EXPECT_EQ(nextFrame(bo), frame(-102, text("32") + text("bo") + char(kWorld) + text("mine") + text("") + text("1")));
    EXPECT_EQ(nextFrame(bo), kSent);
    Wire again = enter("ann");
    again.write(say(kWorld, "after a new login"));
    EXPECT_TRUE(isRefusal(nextFrame(again)));

    wait(1);
    again.write(say(kWorld, "second"));
    EXPECT_EQ(nextFrame(again), fromAnn(kWorld, "second"));
}

// Each sender is held to a pace, 5 a second after a burst of 10, over his whispers and clan posts together and over
// all his connections; the world has its own wait.
TEST_F(Chat, LetsEachPlayerWhisperAndPostToTheClanOnlySoFast) {
    Wire bo = enter("bo");
    std::optional<Wire> ann(enter("ann"));
    catchUp(bo);
    struct Case {
        int after;
        bool logsInAgain;
        int taken;
    };
    int sent = 0;
    for (const auto& [after, logsInAgain, taken] : std::vector<Case>{
             {0, false, 10}, {0, false, 0}, {1, false, 5}, {1, true, 5}, {2, false, 10}, {100, true, 10}}) {
        wait(after);
        if (logsInAgain) ann.reset(), ann.emplace(enter("ann"));
        std::vector<std::string> heard;
        for (int count = 0; count <= taken; ++count, ++sent) {
            const char channel = sent % 2 ? kClan : kWhisper;
            const std::string words = "no. " + std::to_string(sent);
            ann->write(say(channel, words, "32"));
            if (count == taken) break;
            heard.push_back(fromAnn(channel, words));
            EXPECT_EQ(nextFrame(*ann), heard.back()) << after << " " << count;
            EXPECT_EQ(nextFrame(*ann), kSent);
        }
        EXPECT_EQ(nextFrame(*ann), refusal("发送频率过快,还需等待1秒")) << after;
        if (logsInAgain) {
            EXPECT_EQ(nextFrame(bo), frame(-102, text("") + text("") + char(kSystem) + text("ann 进入了聊天室") +
                                                     text("") + text("")));
        }
        for (const std::string& message : heard) EXPECT_EQ(nextFrame(bo), message);
    }
    // Her pace is hers: a friend's whisper reaches her, and her post to the world goes.
    bo.write(say(kWhisper, "hi", "31"));
    EXPECT_EQ(nextFrame(*ann),
              frame(-102, text("32") + text("bo") + char(kWhisper) + text("hi") + text("") + text("1")));
    ann->write(say(kWorld, "all"));
    EXPECT_EQ(nextFrame(*ann), fromAnn(kWorld, "all"));
}

// Every login is told to everyone in the chat, and a stranger may log in again as fast as he can connect: what others
// hear of his comings is held to the same pace as his messages, while each login is still taken.
TEST_F(Chat, TellsOthersOfAPlayersComingsOnlySoOften) {
    Wire ann = enter("ann");
    play("s1");
    const std::string arrival =
        frame(-102, text("") + text("") + char(kSystem) + text("s1 进入了聊天室") + text("") + text(""));
    for (const auto& [after, logins, heard] : std::vector<std::tuple<int, int, int>>{{0, 30, kBurst}, {1, 30, 5}}) {
        wait(after);
        std::optional<Wire> last;
        for (int count = 0; count < logins; ++count) {
            last.emplace(connect());
            last->write(login("41") + say(kWorld, ""));
            ASSERT_TRUE(isRefusal(nextFrame(*last)));
        }
        // The last login is taken, and his whispers keep their own pace.
        last->write(say(kWhisper, "here", "31"));
        const std::string whispered =
            frame(-102, text("41") + text("s1") + char(kWhisper) + text("here") + text("") + text(""));
        EXPECT_EQ(nextFrame(*last), whispered) << after;
        int told = 0;
        for (std::string next = nextFrame(ann); next != whispered; next = nextFrame(ann)) {
            ASSERT_EQ(next, arrival) << after;
            ++told;
        }
        EXPECT_EQ(told, heard) << after;
    }
}

// Everyone present hears each login told, so that thousands logging in at once would cost the chat a frame for each of
// them to each of the others: past a pace of the whole room's, logins come in unannounced, each within its own pace.
TEST_F(Chat, TellsTheRoomOfOnlySoManyComingsASecond) {
    constexpr int kCrowd = 30;
    const auto idOf = [](int number) { return std::to_string(50 + number); };
    Json others = Json::array();
    for (int number = 1; number <= kCrowd; ++number) {
        const std::string name = "c" + std::to_string(number);
        others.push_back({{"id", idOf(number)}, {"nickname", name}, {"account", name}});
    }
    given("starter", Json{{"others", others}}.dump());
    for (int number = 1; number <= kCrowd; ++number) play("c" + std::to_string(number));
    Wire ann = enter("ann");
    const std::string whispered =
        frame(-102, text(idOf(kCrowd)) + text("c30") + char(kWhisper) + text("here") + text("") + text(""));
    // 20 at once after a pause, then 10 a second.
    for (const auto& [after, heard] : std::vector<std::pair<int, int>>{{5, 20}, {1, 10}}) {
        wait(after);
        std::vector<Wire> crowd;
        for (int number = 1; number <= kCrowd; ++number) {
            crowd.push_back(connect());
            crowd.back().write(login(idOf(number)) + say(kWorld, ""));
            ASSERT_TRUE(isRefusal(nextFrame(crowd.back())));
        }
        crowd.back().write(say(kWhisper, "here", "31"));
        int told = 0;
        for (std::string next = nextFrame(ann); next != whispered; next = nextFrame(ann)) {
            ASSERT_NE(next.find(" 进入了聊天室"), std::string::npos) << after;
            ++told;
        }
        EXPECT_EQ(told, heard) << after;
    }
}

// A stranger may whisper to any player, and the game reads nothing while its window is shut: the receiver loses his
// oldest frames, never one in part, and keeps his connection.
TEST_F(Chat, AReceiverWhoReadsNothingLosesTheOldestWhispersNotHisConnection) {
    Wire bo = enter("bo"), ann = enter("ann");
    std::vector<Wire> strangers = enterStrangers();
    for (Wire& stranger : strangers) catchUp(stranger);
    catchUp(ann);
    // Well past what the kernels of both ends hold and the server's own backlog.
    constexpr int kRounds = 240;
    const auto heard = whisper(strangers, "31", kRounds);

    // Each one's whispers come in his order, whole, some left out, up to his last.
    std::vector<std::size_t> next(strangers.size());
    std::size_t read = 0, finished = 0;
    while (finished < strangers.size()) {
        const std::string frame = nextFrame(ann);
        ASSERT_GE(frame.size(), 8u) << "after " << read << " frames";
        const std::size_t number = std::stoi(frame.substr(6, 2)) - 41;
        ASSERT_LT(number, heard.size()) << read;
        while (next[number] < heard[number].size() && heard[number][next[number]] != frame) ++next[number];
        ASSERT_LT(next[number], heard[number].size()) << "out of order or garbled after " << read << " frames";
        finished += ++next[number] == heard[number].size();
        ++read;
    }
    EXPECT_LT(read, kStrangers * kRounds * kBurst);  // else the backlog was never passed, and this proves nothing
    bo.write(say(kWhisper, "still here", "31"));
    EXPECT_EQ(nextFrame(ann),
              frame(-102, text("32") + text("bo") + char(kWhisper) + text("still here") + text("") + text("1")));
}

class ChatOnAShortDeadline : public Chat {
protected:
    ChatOnAShortDeadline() : Chat(kDeadline) {}

    static constexpr std::chrono::milliseconds kDeadline{1000};
};

TEST_F(ChatOnAShortDeadline, ClosesConnectionsThatDoNotLogInInTime) {
    Wire ann = enter("ann");
    std::vector<Wire> strangers;
    for (const std::string& opening : {""s, login("31").substr(0, 5), say(kWorld, "hi")}) {
        strangers.push_back(connect());
        strangers.back().write(opening);
    }
    EXPECT_TRUE(isRefusal(nextFrame(strangers[2])));
    for (Wire& stranger : strangers) EXPECT_TRUE(stranger.ends());

    std::this_thread::sleep_for(kDeadline);
    ann.write(say(kWorld, "still here"));
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "still here"));
}

class ChatOnAShortAnswerDeadline : public Chat {
protected:
    ChatOnAShortAnswerDeadline() : Chat(std::chrono::seconds(10), kHere, kDeadline) {}

    static constexpr std::chrono::milliseconds kDeadline{3000};
};

// Her deadline runs from when the kernels stop taking what is written to her, somewhere in the flood; where the rest of
// the flood takes longer than the deadline, as on a loaded machine, she goes before it ends.
TEST_F(ChatOnAShortAnswerDeadline, ClosesAReceiverThatTakesNothingForTheDeadline) {
    Wire bo = enter("bo"), ann = enter("ann");
    std::vector<Wire> strangers = enterStrangers();
    for (Wire& stranger : strangers) catchUp(stranger);
    catchUp(bo);
    const auto start = std::chrono::steady_clock::now();
    bool gone = false;
    whisper(strangers, "31", 240, &gone);
    if (gone) {
        EXPECT_GE(std::chrono::steady_clock::now() - start, kDeadline) << "closed before her deadline";
        return;
    }
    std::this_thread::sleep_for(kDeadline);
    // The deadline's own timer may come late to a busy thread.
    std::string answer;
    for (int probe = 0; probe < 40 && answer != kAbsent; ++probe) {
        if (probe > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        wait(1);  // the whispers' pace
        bo.write(say(kWhisper, "still there?", "31"));
        // His own whisper and its answer while she is there.
        do answer = nextFrame(bo);
        while (answer != kSent && answer != kAbsent && !answer.empty());
    }
    EXPECT_EQ(answer, kAbsent);
}

TEST_F(Chat, TakesOnlySoManyConnectionsThatHaveNotLoggedInFromOneAddress) {
    constexpr char kCrowded[] = "127.0.0.2";
    play("bo", kCrowded);
    std::vector<Wire> waiting;
    for (int i = 0; i < 20; ++i) waiting.push_back(connect(kCrowded));
    Wire late = connect(kCrowded);
    late.write(login("32") + say(kWorld, ""));
    EXPECT_TRUE(late.ends());

    Wire ann = enter("ann");  // from elsewhere
    for (Wire& wire : waiting) {
        wire.write(say(kWorld, "hi"));
        EXPECT_EQ(nextFrame(wire), refusal("尚未进入聊天室，请重新发送"));
    }
    waiting.front().write(login("32") + say(kWorld, ""));
    EXPECT_TRUE(isRefusal(nextFrame(waiting.front())));
    Wire next = connect(kCrowded);  // the login has made room
    next.write(say(kWorld, "hi"));
    EXPECT_TRUE(isRefusal(nextFrame(next)));
}

/// A chat whose game a test can hold up where a turn, or a message on the chat's thread, reads the clock, and whose
/// every read of the clock can be made to cost a millisecond of the reader's processor, as a long turn would. Once the
/// test has told the chat's thread apart, that thread is held on its own.
class ChatWithHeldTurns : public Chat {
protected:
    ChatWithHeldTurns()
        : ChatWithHeldTurns(std::make_shared<HeldTurns>(), std::make_shared<HeldTurns>(),
                            std::make_shared<std::atomic<std::thread::id>>(), std::make_shared<std::atomic<bool>>()) {}
    ChatWithHeldTurns(std::shared_ptr<HeldTurns> held, std::shared_ptr<HeldTurns> heldChat,
                      std::shared_ptr<std::atomic<std::thread::id>> chatThread,
                      std::shared_ptr<std::atomic<bool>> costly)
        : Chat(std::chrono::seconds(10), kHere, std::chrono::seconds(30),
               [held, heldChat, chatThread, costly](server::Options& options) {
                   options.clock = [held, heldChat, chatThread, costly, clock = options.clock] {
                       (std::this_thread::get_id() == chatThread->load() ? heldChat : held)->pass();
                       if (*costly) {
                           const auto start = server::GameTurns::threadTime();
                           while (server::GameTurns::threadTime() - start < std::chrono::milliseconds(1)) {
                           }
                       }
                       return clock();
                   };
               }),
          held_(std::move(held)),
          heldChat_(std::move(heldChat)),
          chatThread_(std::move(chatThread)),
          costly_(std::move(costly)) {}
    /// A test that ends early lets the game and the chat go on, so that the server can stop.
    ~ChatWithHeldTurns() override {
        held_->letGo();
        heldChat_->letGo();
    }

    /// From now on held_ holds the game's turns and heldChat_ the chat's thread. A whisper reads the clock on the
    /// chat's thread as its pace is kept, and the game has nothing to do meanwhile.
    void tellTheChatsThreadApart(Wire& someone) {
        held_->hold();
        someone.write(say(kWhisper, "hold", "nobody"));
        ASSERT_TRUE(held_->awaitHeldOne());
        *chatThread_ = held_->waiter();
        held_->letGo();
        ASSERT_EQ(nextFrame(someone), kAbsent);
    }

    std::shared_ptr<HeldTurns> held_, heldChat_;
    std::shared_ptr<std::atomic<std::thread::id>> chatThread_;
    std::shared_ptr<std::atomic<bool>> costly_;
};

// A login needs the game, as a request does, and takes its turn among the requests by network: a crowd of one network
// whose logins wait for the game holds up another network's by about one of them, not by all that it has sent.
TEST_F(ChatWithHeldTurns, AnotherNetworksLoginWaitsForAboutOneOfACrowdsAhead) {
    constexpr int kAddresses = 10, kEach = 20;
    play("ann", "127.0.0.2");
    *costly_ = true;
    held_->hold();
    auto first = std::async(std::launch::async, [this] {
        return fetch(server_.address(), gameQuery(account_, "attack.refresh"), {}, "127.0.5.1").status;
    });
    ASSERT_TRUE(held_->awaitHeldOne());

    // Logins of nobody, which the game turns away, and which are closed once it has.
    std::vector<Wire> crowd;
    for (int address = 1; address <= kAddresses; ++address) {
        for (int each = 0; each < kEach; ++each) {
            crowd.push_back(connect(("127.0.1." + std::to_string(address)).c_str()));
            crowd.back().write(login("nobody"));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Wire ann = connect("127.0.0.2");
    ann.write(login("31") + say(kWorld, ""));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    held_->letGo();

    EXPECT_EQ(nextFrame(ann), refusal("不能发送空消息"));
    EXPECT_LT(std::ranges::count_if(crowd, &Wire::hasEnded), kAddresses * kEach / 4);
    EXPECT_EQ(first.get(), 200);
    for (Wire& wire : crowd) EXPECT_TRUE(wire.ends());
}

// The chat's own time goes by network too: a crowd of one network that has sent thousands of frames on each of its
// connections, each refused at once, holds up another network's by about one of its frames, not by a read of each.
TEST_F(ChatWithHeldTurns, AnotherNetworksMessageWaitsForAboutOneOfACrowdsFrames) {
    // As much as the kernels' buffers hold while the chat's thread is held up.
    constexpr int kFrames = 4'000;
    const std::string refused = refusal("不能发送空消息");
    Wire ann = enter("ann", "127.0.2.2");
    std::vector<Wire> crowd = enterStrangers();
    Wire cy = enter("cy", "127.0.3.3");
    // Each answer comes once the post before it has reached them all.
    cy.write(say(kWorld, "hello"));
    catchUp(cy);
    ann.write(say(kWorld, "hello"));
    catchUp(ann);
    catchUp(cy);
    for (Wire& wire : crowd) catchUp(wire);
    // Their posts to the world are refused for the world's wait now, which reads the clock on the chat's thread and
    // needs nothing of the game: the chat's thread alone decides what comes before her answer. Cy's holds it up while
    // the crowd's frames come, and then hers.
    held_->hold();
    cy.write(say(kWorld, "hold"));
    ASSERT_TRUE(held_->awaitHeldOne());

    std::string frames;
    for (int count = 0; count < kFrames; ++count) frames += say(kWorld, "");
    for (Wire& wire : crowd) wire.write(frames);
    for (Wire& wire : crowd) ASSERT_TRUE(wire.isDelivered());
    // The thread stops again at her next post, on her turn after her answer, so that the crowd is counted what the
    // server had written to it by then, however slow this thread is. What the thread's last round had yet to write,
    // a few frames at most, goes out once it is let go.
    ann.write(say(kWorld, "") + say(kWorld, "again"));
    ASSERT_TRUE(ann.isDelivered());
    held_->letGoAndHoldOn();
    ASSERT_TRUE(held_->awaitHeldOne());

    // One read of each of them would have been answered with some 2,000 refusals, and was before she was; a busy
    // machine lets a few hundred of them come before her.
    int answered = 0;
    for (const Wire& wire : crowd) answered += wire.unread();
    EXPECT_LT(answered / std::ssize(refused), kFrames / 4);
    held_->letGo();

    EXPECT_EQ(nextFrame(ann), refused);
    EXPECT_TRUE(isRefusal(nextFrame(ann)));
    EXPECT_TRUE(isRefusal(nextFrame(cy)));
}

/// Beside the others, a crowd of players of one network, more than a slice of hearers for a post to the world. Their
/// ids come before the others', so that a post to the world reaches them first.
class ChatWithACrowd : public ChatWithHeldTurns {
protected:
    ChatWithACrowd() {
        Json others = Json::array();
        for (int number = 1; number <= kCrowd; ++number)
            others.push_back(
                {{"id", crowdId(number)}, {"nickname", crowdName(number)}, {"account", crowdName(number)}});
        given("starter", Json{{"others", others}}.dump());
    }

    static std::string crowdName(int number) { return "c" + std::to_string(number); }
    static std::string crowdId(int number) { return std::to_string(2000 + number); }
    static std::string fromCrowd(int number, const std::string& words) {
        return frame(
            -102, text(crowdId(number)) + text(crowdName(number)) + char(kWorld) + text(words) + text("") + text(""));
    }

    /// The crowd in the chat from 8 addresses of 127.0.1.0/24, and Ann, Bo and Cy from three other networks, each
    /// having read all that came to them.
    void enterAll() {
        for (int number = 1; number <= kCrowd; ++number) {
            const std::string from = "127.0.1." + std::to_string(1 + number % 8);
            play(crowdName(number), from.c_str());
            crowd_.push_back(connect(from.c_str()));
            crowd_.back().write(login(crowdId(number)) + say(kWorld, ""));
            ASSERT_TRUE(isRefusal(nextFrame(crowd_.back())));
        }
        ann_.emplace(enter("ann", "127.0.2.2"));
        bo_.emplace(enter("bo", "127.0.3.3"));
        cy_.emplace(enter("cy", "127.0.4.4"));
        for (Wire& wire : crowd_) catchUp(wire);
        for (Wire* wire : {&*ann_, &*bo_, &*cy_}) catchUp(*wire);
        tellTheChatsThreadApart(*cy_);
    }

    /// Holds up the chat's thread, with a whisper of Cy's, while the game answers what has waited for it; the answers
    /// wait for the chat's thread until `meanwhile` has been done.
    void answerWhileTheChatIsHeld(const std::function<void()>& meanwhile) {
        heldChat_->hold();
        cy_->write(say(kWhisper, "hold", "nobody"));
        ASSERT_TRUE(heldChat_->awaitHeldOne());
        held_->letGo();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        meanwhile();
        heldChat_->letGo();
        ASSERT_EQ(nextFrame(*cy_), kAbsent);
    }

    static constexpr int kCrowd = 80;
    std::vector<Wire> crowd_;
    std::optional<Wire> ann_, bo_, cy_;
};

// What the game found for a crowd's frames comes back to the chat's thread in the fair order too, not in the order it
// came back: another network's whisper, whose answer came back after theirs, waits for about one of them.
TEST_F(ChatWithACrowd, AnotherNetworksWhisperWaitsForAboutOneOfTheCrowdsAnswersThatCameBackFirst) {
    enterAll();
    held_->hold();
    for (Wire& wire : crowd_) wire.write(say(kWorld, "all of us"));
    ASSERT_TRUE(held_->awaitHeldOne());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // each waits for the game
    answerWhileTheChatIsHeld([&] {
        ann_->write(say(kWhisper, "to bo", "32"));
        ASSERT_TRUE(ann_->isDelivered());
    });

    // Bo's id comes after the crowd's, so that he hears each of their posts once it has reached all of them.
    int before = 0;
    for (std::string next = nextFrame(*bo_); next != fromAnn(kWhisper, "to bo"); next = nextFrame(*bo_)) {
        ASSERT_FALSE(next.empty());
        ++before;
    }
    EXPECT_LT(before, kCrowd / 8);
}

// A post to the world costs its network a frame for each of its hearers, and goes out a slice of them at a time:
// another network's whisper, whose answer came back just after it, waits for about one slice of it, not for all.
TEST_F(ChatWithACrowd, AnotherNetworksWhisperWaitsForAboutOneSliceOfAPostToTheWorld) {
    enterAll();
    held_->hold();
    crowd_[0].write(say(kWorld, "all of us"));
    ASSERT_TRUE(held_->awaitHeldOne());
    ann_->write(say(kWhisper, "to bo", "32"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // her whisper waits for the game behind it
    answerWhileTheChatIsHeld([] {});

    // The crowd came first. Ann's id comes after theirs.
    EXPECT_EQ(nextFrame(crowd_[1]), fromCrowd(1, "all of us"));
    EXPECT_EQ(nextFrame(*ann_), fromAnn(kWhisper, "to bo"));
    EXPECT_EQ(nextFrame(*ann_), kSent);
    EXPECT_EQ(nextFrame(*ann_), fromCrowd(1, "all of us"));
    EXPECT_EQ(nextFrame(*bo_), fromAnn(kWhisper, "to bo"));
}

// The chat's thread charges each network by the frames that its turns send, and a frame for many goes a slice at a
// time: a network whose every turn sends a slice has about one turn for a slice's worth of another's turns that send
// one frame each, and the slices of a post go before its sender's later work.
TEST(RoomsWork, ChargesEachTurnByTheFramesItSends) {
    boost::asio::io_context loop;
    std::uint64_t events = 0;
    server::chat::FairFrames work(loop, events);
    const server::Holder crowd{"127.0.1", "127.0.1.1"}, player{"127.0.2", "127.0.2.2"};
    std::string order;
    const auto sending = [&](char name, std::size_t frames, int slices) {
        return [&, name, frames, slices]() mutable {
            for (std::size_t count = 0; count < frames; ++count) work.countSent();
            order += name;
            return --slices > 0;
        };
    };
    work.offer(crowd, sending('c', server::chat::kFramesInASlice, 3));
    work.offer(crowd, sending('x', 1, 1));
    for (int count = 0; count < 300; ++count) work.offer(player, sending('p', 1, 1));
    loop.run();

    std::string crowds = order;
    std::erase(crowds, 'p');
    EXPECT_EQ(crowds, "cccx");
    const std::size_t first = order.find('c'), second = order.find('c', first + 1);
    EXPECT_NEAR(static_cast<double>(second - first - 1), server::chat::kFramesInASlice, 1);
    EXPECT_TRUE(work.isIdle());
}

// While memory stays short, a turn that cannot be taken is taken again after a pause, as the worker's is, rather than
// at once: the chat's thread spins no core meanwhile, whether or not its loop could wait on a timer before, and once
// memory comes back the frame is taken, once.
TEST(RoomsWork, ATurnThatCannotBeTakenForWantOfMemoryWaitsWithoutSpinning) {
    for (const bool hasWaited : {true, false}) {
        boost::asio::io_context loop;
        if (hasWaited) {
            // As the chat's loop has, for its connections' deadlines.
            boost::asio::steady_timer deadline(loop, std::chrono::milliseconds(1));
            deadline.async_wait([](boost::system::error_code) {});
            loop.run();
            loop.restart();
        }
        // Made as the chat's thread starts.
        (void)server::chat::failedFrames();
        std::uint64_t events = 0;
        server::chat::FairFrames work(loop, events);
        // Long enough that taking its turn copies its names.
        const server::Holder player{"2001:db8:aaaa:bbbb", "2001:db8:aaaa:bbbb:cccc:dddd:eeee:1"};
        int ran = 0;
        std::atomic<bool> isShort = false;
        std::thread memoryComesBack([&isShort] {
            while (!isShort) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stopFailing();
        });
        boost::asio::post(loop, [&isShort] {
            failAllocationsFrom(0);
            isShort = true;
        });
        work.offer(player, [&ran] {
            ++ran;
            return false;
        });
        timespec before{}, after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        try {
            loop.run();
        } catch (const std::exception& failure) {
            stopFailing();
            ADD_FAILURE() << "the chat's loop ended: " << failure.what();
        }
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        memoryComesBack.join();
        const double spent = double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
        EXPECT_LT(spent, 0.06) << "seconds of the chat's thread in a shortage of 0.3 s; " << events << " turns taken";
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(work.isIdle());
    }
}

/// A chat with four places among the open files, whose thread a test can hold up where a message reads the clock.
class ChatWithFewFiles : public ChatWithHeldTurns {
protected:
    ChatWithFewFiles() {
        // The count takes the limit as the server starts, and keeps it after the limit is put back.
        rlimit chosen{};
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &chosen), 0);
        rlimit lowered = chosen;
        lowered.rlim_cur = server::kOpenFilesKeptFree + 2 * kPlaces;
        server_.stop();
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        EXPECT_TRUE(server_.start()) << server_.error();
        setrlimit(RLIMIT_NOFILE, &chosen);
        port_ = fetch(server_.address(), "/login_status/", "").body["chat"]["host_port"];
    }

    static constexpr int kPlaces = 4;
    int port_ = 0;
};

// A connection that logs in just as its place goes to a newcomer stays open, since the game would not connect again
// by itself; its file then counts again, so that the chat never holds more than the count says.
TEST_F(ChatWithFewFiles, AConnectionThatLogsInAsItsPlaceGoesCountsAgain) {
    std::vector<Wire> players;
    for (const char* name : {"bo", "s1", "s2"}) players.push_back(enter(name));
    play("ann");
    Wire ann = Wire::to(port_);
    ann.write(say(kWorld, "hi"));
    ASSERT_EQ(nextFrame(ann), refusal("尚未进入聊天室，请重新发送"));  // the half is full

    // While the chat's thread is busy, a newcomer from another network comes and then Ann's login: the newcomer takes
    // her place, and her login is read before she is told.
    held_->hold();
    players[0].write(say(kWorld, "hold"));
    ASSERT_TRUE(held_->awaitHeldOne());
    Wire newcomer = Wire::to(port_, "127.0.9.9");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ann.write(login("31") + say(kWorld, ""));
    EXPECT_TRUE(ann.isDelivered());
    held_->letGo();
    newcomer.write(say(kWorld, "hi"));
    ASSERT_EQ(nextFrame(newcomer), refusal("尚未进入聊天室，请重新发送"));
    EXPECT_EQ(nextFrame(ann), refusal("不能发送空消息"));  // logged in, and still open

    // Once the newcomer has gone, the four logged in hold the whole half: the next takes the place of the one quiet
    // the longest.
    newcomer.hangUp();
    server_.settleChat();
    Wire late = Wire::to(port_, "127.0.8.9");
    late.write(say(kWorld, "hi"));
    EXPECT_EQ(nextFrame(late), refusal("尚未进入聊天室，请重新发送"));
    EXPECT_TRUE(endsAfterAllThatCame(players[1]));
    // Her place is given back once, as she leaves: the next finds it free, and nobody gives way.
    ann.hangUp();
    server_.settleChat();
    Wire next = Wire::to(port_, "127.0.7.9");
    next.write(say(kWorld, "hi"));
    EXPECT_EQ(nextFrame(next), refusal("尚未进入聊天室，请重新发送"));
    EXPECT_TRUE(answers(players[2]));
}

// When the chat's half is full, a newcomer of another network takes the place of a connection of the network that
// holds the most: one yet to log in first, then, one after another, the player who has been quiet the longest. Quiet
// means sending nothing: a player reads what comes whether he speaks or not.
TEST_F(ChatWithFewFiles, ThePlayerQuietTheLongestGivesWayOnceNoneIsYetToLogIn) {
    std::vector<Wire> players;
    for (const char* name : {"bo", "s1", "s2"}) players.push_back(enter(name));
    Wire waiting = Wire::to(port_);
    // Bo has spoken since the others came.
    catchUp(players[0]);
    const struct {
        const char* from;
        Wire* givesWay;
    } newcomers[] = {
        {"127.0.9.1", &waiting},
        {"127.0.8.1", &players[1]},
        {"127.0.7.1", &players[2]},
        // Bo alone is left of the network, which then holds no more than the newcomer's would.
        {"127.0.6.1", nullptr},
    };
    std::vector<Wire> came;
    for (const auto& newcomer : newcomers) {
        came.push_back(Wire::to(port_, newcomer.from));
        came.back().write(say(kWorld, "hi"));
        if (!newcomer.givesWay) {
            EXPECT_TRUE(came.back().ends()) << newcomer.from;
            continue;
        }
        EXPECT_EQ(nextFrame(came.back()), refusal("尚未进入聊天室，请重新发送")) << newcomer.from;
        EXPECT_TRUE(endsAfterAllThatCame(*newcomer.givesWay)) << newcomer.from;
    }
    EXPECT_TRUE(answers(players[0]));
}

/// What the process has taken from the allocator, in use.
std::size_t allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A crowd that announces the longest frames and sends a few bytes of each would have the server hold 64 KB for every
// one of them until the deadline.
TEST_F(Chat, HoldsNoMemoryForAFrameBeforeItArrives) {
    const int port = fetch(server_.address(), "/login_status/", "").body["chat"]["host_port"];
    const std::size_t before = allocatedBytes();
    std::vector<Wire> announcing;
    for (int count = 0; count < 600; ++count) {
        const std::string from = "127.0.1." + std::to_string(1 + count / 20);
        announcing.push_back(Wire::to(port, from.c_str()));
        announcing.back().write(word(0xFFFF) + word(100) + "12345678");
    }
    for (Wire& wire : announcing) ASSERT_TRUE(wire.isDelivered());
    server_.settleChat();
    EXPECT_LT(allocatedBytes(), before + (8 << 20));
}

// No login the game sends comes near the limit; any frame longer than it is refused until the connection has logged in.
// Each frame before the login is answered with a refusal; a stranger who reads none of them holds no more than a few
// of them, not a whole backlog until his login's deadline.
/// A login's deadline far beyond what the flood below takes even on a loaded machine, where the chat's share of its
/// time for one network's refusals is small, so that closing at the deadline and closing for the refusals stay apart.
class ChatOnALongLoginDeadline : public Chat {
protected:
    ChatOnALongLoginDeadline() : Chat(kLoginDeadline) {}

    static constexpr std::chrono::seconds kLoginDeadline{60};
};

TEST_F(ChatOnALongLoginDeadline, ClosesAConnectionThatHasNotLoggedInAndReadsNoneOfItsRefusals) {
    Wire stranger = connect();
    const auto start = std::chrono::steady_clock::now();
    std::string frames;
    for (int message = 0; message < 2000; ++message) frames += say(kWorld, "x");
    // Far more refusals than the kernels' buffers take; once the server closes, the rest goes nowhere.
    for (int round = 0; round < 300; ++round) stranger.write(frames);
    while (!stranger.read(1 << 16).empty()) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLoginDeadline / 2);  // not at the login's deadline
}

TEST_F(Chat, RefusesALongFrameBeforeTheLogin) {
    const auto loginOfLength = [](std::size_t length) {
        const std::string others = text("31") + text("1") + text("");
        return frame(100,
                     others.substr(0, 4) + text(std::string(length - 4 - others.size() - 2, 'x')) + others.substr(4));
    };
    play("ann");
    for (const std::string& opening :
         {word(0xFFFF) + word(100) + "12345678", loginOfLength(513), say(kWorld, std::string(600, 'x'))}) {
        Wire stranger = connect();
        const auto start = std::chrono::steady_clock::now();
        stranger.write(opening);
        EXPECT_TRUE(stranger.ends()) << opening.size();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
            << opening.size();  // not at the deadline
    }
    Wire ann = connect();
    ann.write(loginOfLength(512) + say(kWorld, "the longest login"));
    EXPECT_EQ(nextFrame(ann), fromAnn(kWorld, "the longest login"));
}

}  // namespace

namespace {

/// Every address of a network of its own reaches the loopback, as from so many machines, for as long as it lives. Each
/// test program takes another, so that two can run at once.
class LoopbackNetwork {
public:
    LoopbackNetwork() : prefix_("fdab:5e7a:" + hex(getpid() & 0xffff)) {
        isRouted_ = std::system(("ip -6 route add local " + prefix_ + "::/48 dev lo 2>/dev/null").c_str()) == 0;
    }
    ~LoopbackNetwork() {
        if (isRouted_) std::system(("ip -6 route del local " + prefix_ + "::/48 dev lo").c_str());
    }

    bool isRouted() const { return isRouted_; }
    /// The host of that number in the /64 of that number.
    std::string address(int network, int host) const { return prefix_ + ":" + hex(network) + "::" + hex(host); }

private:
    static std::string hex(int number) { return (std::ostringstream() << std::hex << number).str(); }

    std::string prefix_;
    bool isRouted_ = false;
};

class ChatOverIpv6 : public Chat {
protected:
    ChatOverIpv6() : Chat(std::chrono::seconds(10), "::1") {}

    static constexpr char kHere6[] = "::1";
};

}  // namespace

TEST_F(ChatOverIpv6, TakesLoginsRequestsAndMessages) {
    EXPECT_EQ(fetch(server_.address(), "/login_status/", "", kHere6).body["chat"]["host_ip"], kHere6);
    Wire bo = enter("bo", kHere6), ann = enter("ann", kHere6);
    EXPECT_EQ(nextFrame(bo), frame(-102, text("") + text("") + "\4" + text("ann 进入了聊天室") + text("") + text("")));
    ann.write(say(kWhisper, "yours", "32") + say(kClan, "ours"));
    EXPECT_EQ(nextFrame(bo), fromAnn(kWhisper, "yours"));
    EXPECT_EQ(nextFrame(bo), fromAnn(kClan, "ours"));
}

// One subscriber is given a whole /64, so its addresses count as one.
TEST_F(ChatOverIpv6, TakesOnlySoManyConnectionsThatHaveNotLoggedInFromOneNetwork) {
    const LoopbackNetwork network;
    if (!network.isRouted()) GTEST_SKIP() << "this machine lets no test route an IPv6 network to the loopback";
    std::vector<Wire> waiting;
    for (int host = 1; host <= 20; ++host) waiting.push_back(connect(network.address(1, host).c_str()));
    for (Wire& wire : waiting) {
        wire.write(say(kWorld, "hi"));
        EXPECT_EQ(nextFrame(wire), refusal("尚未进入聊天室，请重新发送"));
    }
    Wire late = connect(network.address(1, 0xffff).c_str());
    late.write(say(kWorld, "hi"));
    EXPECT_TRUE(late.ends());

    Wire elsewhere = connect(network.address(2, 1).c_str());
    elsewhere.write(say(kWorld, "hi"));
    EXPECT_EQ(nextFrame(elsewhere), refusal("尚未进入聊天室，请重新发送"));
}
