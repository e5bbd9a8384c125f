#include <gmock/gmock.h>

#include <functional>

#include "ServerTest.h"

using namespace testing;

namespace {

/// In the clan 铁军 the own player commands, 30001 is a captain and 30002 a member; 30003 has no clan.
class Social : public ServerTest {
protected:
    /// Adds a player like the own one and plays on as that player.
    server::Credentials become(const std::string& id, const Json& clan = nullptr) {
        Json player{{"id", id}, {"account", "player" + id}, {"nickname", "玩家" + id}};
        if (!clan.is_null()) player["clan"] = clan;
        return given("developed", Json{{"player", player}}.dump());
    }

    std::vector<std::string> membersWithRoles() {
        const Json clan = call("clan.info", "clan=1");
        std::vector<std::string> members;
        for (const Json& row : clan["members"])
            members.push_back(row["uid"].get<std::string>() + ":" + row["auth"].dump());
        return members;
    }

    const server::Credentials commander_ = given("clan");
};

TEST_F(Social, EachRoleCanDoOnlyWhatItMay) {
    const auto captain = become("40001", {{"clanId", "1"}, {"role", 1}});
    const auto member = become("40002", {{"clanId", "1"}});
    const auto stranger = become("40003", {{"clanId", "101"}, {"role", 0}});
    const struct {
        const server::Credentials& who;
        const char *method, *parameters;
    } forbidden[] = {
        {member, "clan.invite", "invite_id=30003"},       {member, "clan.remove_member", "member=30002"},
        {member, "clan.add_admin", "member=40002"},       {captain, "clan.add_admin", "member=30002"},
        {captain, "clan.remove_admin", "member=30001"},   {captain, "clan.remove_member", "member=30001"},
        {captain, "clan.remove_member", "member=20000"},  {captain, "clan.edit", "flag=1&desc=x"},
        {stranger, "clan.remove_member", "member=30002"}, {commander_, "clan.remove_member", "member=20000"},
        {commander_, "clan.edit", "flag=16&desc=x"},      {commander_, "clan.invite", "invite_id=40003"},
    };
    const auto before = membersWithRoles();
    for (const auto& [who, method, parameters] : forbidden) {
        account_ = who;
        EXPECT_NE(send(method, parameters)["return_code"], 0) << method << " " << parameters;
    }
    EXPECT_EQ(membersWithRoles(), before);

    account_ = captain;
    call("clan.remove_member", "member=30002");
    account_ = commander_;
    call("clan.remove_admin", "member=40001");
    call("clan.add_admin", "member=40002");
    EXPECT_THAT(membersWithRoles(), UnorderedElementsAre("20000:0", "30001:1", "40002:1", "40001:2"));
}

TEST_F(Social, ACaptainFollowsTheCommanderAndAClanEndsWithItsLastMember) {
    EXPECT_EQ(call("clan.leave")["clan_auth"], -1);
    EXPECT_THAT(membersWithRoles(), ElementsAre("30001:0", "30002:2"));
    EXPECT_THAT(call("clan.refresh")["message"], IsEmpty());

    const std::string id = call("clan.create", "flag=3&name=a&desc=")["clan_id"];
    call("clan.leave");
    refused("clan.info", "clan=" + id);
    refused("clan.join", "clan=" + id + "&invite_id=");
}

TEST_F(Social, FoundingCostsIronAndNumbersANameThatIsTaken) {
    const std::string name = "一二三四五六七八九十";
    call("clan.check_clan", "name=铁军&desc=");
    refused("clan.check_clan", "name=" + name + "零&desc=");
    refused("clan.create", "flag=0&name=x&desc=");

    for (const char* id : {"40001", "40002"}) {
        become(id);
        const int iron = me().iron;
        EXPECT_EQ(call("clan.create", "flag=3&name=" + name + "&desc=旧")["clan_auth"], 0);
        EXPECT_EQ(me().iron, iron - 5000);
    }
    EXPECT_TRUE(call("clan.edit", "flag=4&desc=").is_string());
    const Json found = call("clan.search", "clan_name=九2")["clans"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["clan_name"], "一二三四五六七八九2");
    EXPECT_EQ(found[0]["desc"], "旧");
    EXPECT_EQ(found[0]["flag"], 4);
}

/// Under a taken name a clan gets the first number from 2 on that makes a free name, the stem cut as the number grows.
/// A stem may end in a digit itself, and a name whose number begins with a nought is no numbered form.
TEST_F(Social, ATakenNameGetsTheFirstNumberThatIsFree) {
    const auto numbered = [](const std::string& stem, int first, int last) {
        std::vector<std::string> names{stem};
        for (int number = first; number <= last; ++number) names.push_back(stem + std::to_string(number));
        return names;
    };
    const std::string ten = "一二三四五六七八九十";
    std::vector<std::string> gap = numbered("丙", 2, 10);
    gap.push_back("丙12");
    std::vector<std::string> cut = numbered("一二三四五六七八九", 2, 9);
    cut.front() = ten;
    const struct {
        std::vector<std::string> taken;
        std::string wanted, founded;
    } cases[] = {
        {{"甲"}, "甲", "甲2"},
        {numbered("乙", 2, 9), "乙", "乙10"},
        {gap, "丙", "丙11"},
        {cut, ten, "一二三四五六七八10"},
        {{"丁1", "丁12"}, "丁1", "丁13"},
        {{"戊", "戊02"}, "戊", "戊2"},
        {{"己", "己3"}, "己", "己2"},
    };
    Json clans = Json::array();
    for (const auto& c : cases) {
        for (const std::string& name : c.taken)
            clans.push_back({{"id", std::to_string(500 + clans.size())}, {"name", name}});
    }
    const auto founder = [&](const char* id) {
        const Json player{{"id", id}, {"account", std::string("founder") + id}, {"iron", 1'000'000}};
        return given("developed", Json{{"player", player}, {"clans", clans}}.dump());
    };
    const auto first = founder("40001"), second = founder("40002");

    const auto found = [this](const server::Credentials& who, const std::string& wanted) {
        account_ = who;
        const std::string id = call("clan.create", "flag=0&desc=&name=" + wanted)["clan_id"];
        return call("clan.info", "clan=" + id)["clan_name"].get<std::string>();
    };
    for (const auto& c : cases) {
        EXPECT_EQ(found(first, c.wanted), c.founded) << c.wanted;
        // A clan that ends frees its name, and one that stands takes it.
        call("clan.leave");
        EXPECT_EQ(found(first, c.wanted), c.founded) << c.wanted << " again";
        EXPECT_NE(found(second, c.wanted), c.founded) << c.wanted << " beside it";
        call("clan.leave");
        account_ = first;
        call("clan.leave");
    }
}

TEST_F(Social, AFullClanTurnsAnInvitedPlayerAwayAndTheInvitationGoes) {
    const auto invited = become("40001");
    account_ = commander_;
    call("clan.invite", "invite_id=40001");
    refused("clan.invite", "invite_id=40001");
    Json others = Json::array();
    for (int i = 0; i < 47; ++i)
        others.push_back({{"id", std::to_string(50000 + i)}, {"resident", 1}, {"clan", {{"clanId", "1"}}}});
    given("starter", Json{{"others", others}, {"player", {{"id", "40002"}, {"account", "bystander"}}}}.dump());

    account_ = invited;
    EXPECT_EQ(call("invite.get_invite")[0]["clan_id"], "1");
    const Json reply = send("clan.join", "clan=1&invite_id=20000");
    EXPECT_NE(reply["return_code"], 0);
    EXPECT_EQ(reply["data"]["msg"], "该军团人数已满");
    EXPECT_THAT(call("invite.get_invite"), IsEmpty());
}

TEST_F(Social, DonationsMoveOneTroopEachUpToTheLimits) {
    const auto receiver = become("40001", {{"clanId", "1"}});
    call("clan.ask_soldier");
    refused("clan.ask_soldier");
    refused("clan.send_soldier", "member=40001&soldier=swordman");

    account_ = commander_;
    refused("clan.send_soldier", "member=30002&soldier=tank");
    refused("clan.send_soldier", "member=30003&soldier=swordman");
    refused("clan.send_soldier", "member=40001&soldier=airplane");
    refused("clan.send_soldier", "member=40001&soldier=skill_1");
    Json record;
    for (int i = 0; i < 5; ++i) record = call("clan.send_soldier", "member=40001&soldier=rifleman")["record"];
    refused("clan.send_soldier", "member=40001&soldier=rifleman");
    EXPECT_EQ(record["soldier_record"], Json({0, 5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(call("map.get_map", "fid=")["storage"]["soldiers"]["rifleman"], 10);

    // They keep the donor's level, and the next request counts them and replaces the last.
    account_ = receiver;
    EXPECT_EQ(call("map.get_map", "fid=")["storage"]["other"], Json({{"rifleman", {{"2", 5}}}}));
    wait(600);
    call("clan.ask_soldier");
    const Json board = call("clan.refresh")["message"];
    EXPECT_EQ(board[0]["cur_housing_space"], record["cur_housing_space"]);
    EXPECT_EQ(std::ranges::count_if(board, [](const Json& post) { return post["uid"] == "40001"; }), 1);
}

// The game counts the pause down from the time that it is told and asks again once it is over; a clock set back, as a
// system's may be, makes it no longer.
TEST_F(Social, TheClanIsAskedForTroopsOnceInTenMinutesWhateverTheClock) {
    become("40001", {{"clanId", "1"}});
    EXPECT_EQ(call("clan.ask_soldier")["clan_request_time"], now_ + 600);
    for (const int step : {-3600, -600}) {
        SCOPED_TRACE(step);
        wait(step);
        EXPECT_EQ(call("user.login")["clan_request_time"], now_.load());
        EXPECT_EQ(call("clan.ask_soldier")["clan_request_time"], now_ + 600);
        wait(590);
        EXPECT_EQ(call("user.login")["clan_request_time"], now_ + 10);
        EXPECT_EQ(refused("clan.ask_soldier"), "无法重复发送求援信息");
    }
}

TEST_F(Social, FriendshipNeedsARequestAndBindsBothSides) {
    const auto other = become("40001");
    EXPECT_TRUE(send("friend.accept_invite", "fid=20000&accept=1")["data"].is_string());
    for (const char* number : {"", "abc", "99999"})
        EXPECT_TRUE(send("friend.find_friend", std::string("sid=") + number)["data"].is_string()) << number;
    refused("friend.send_invite", "fid=40001");
    call("friend.send_invite", "fid=20000");

    account_ = commander_;
    call("friend.accept_invite", "fid=40001&accept=0");
    EXPECT_THAT(call("invite.get_invite"), IsEmpty());
    EXPECT_EQ(call("friend.get")["friends"].size(), 1u);

    // Requests that cross are settled by one answer.
    call("friend.send_invite", "fid=40001");
    account_ = other;
    call("friend.send_invite", "fid=20000");
    EXPECT_EQ(call("friend.accept_invite", "fid=20000&accept=1")["friend"][0]["fid"], "20000");
    account_ = commander_;
    EXPECT_THAT(call("invite.get_invite"), IsEmpty());
    EXPECT_EQ(call("friend.get")["friends"].size(), 2u);

    EXPECT_EQ(call("friend.del_friend", "fid=40001")["friend"].size(), 1u);
    account_ = other;
    EXPECT_THAT(call("friend.get")["friends"], IsEmpty());
}

/// Texts numbered from 1, as a list saved oldest first holds them.
Json numbered(int count, const std::function<Json(const std::string&)>& entry) {
    Json list = Json::array();
    for (int number = 1; number <= count; ++number) list.push_back(entry(std::to_string(number)));
    return list;
}

/// What others leave for a player while he is away keeps its newest, as many as the game shows: a commander who
/// promoted and demoted a member again and again, or strangers using his invite code by the thousand, grew his record
/// without end, and every change of it cost as much as all of that.
TEST_F(Social, WhatOthersLeaveForAPlayerKeepsOnlyItsNewest) {
    const auto texts = [](const Json& list, const char* key) {
        std::vector<std::string> texts;
        for (const Json& entry : list) texts.push_back(key ? entry[key] : entry);
        return texts;
    };
    const struct {
        const char* list;
        /// The owner's saved list, oldest first.
        Json saved;
        std::function<void()> othersAct;
        std::function<std::vector<std::string>()> read;
        std::size_t most;
        std::string oldestLeft, newest;
    } cases[] = {
        {"notices",
         {{"notices", numbered(6,
                               [](const std::string& n) {
                                   return Json{{"kind", "notice"}, {"text", "旧" + n}};
                               })}},
         [&] {
             account_ = commander_;
             call("clan.add_admin", "member=40002");
             call("clan.remove_admin", "member=40002");
         },
         [&] { return texts(call("attack.refresh")["invite"]["notice"], nullptr); },
         6,
         "旧3",
         "您不再担任队长"},
        {"rewards",
         {{"inbox", numbered(100,
                             [](const std::string& n) {
                                 return Json{{"type", "reward"}, {"id", n}, {"text", "奖励" + n}, {"gems", 20}};
                             })}},
         [&] {
             become("40003");
             call("spread_code.award", "code=40002");
         },
         [&] { return texts(call("invite.get_invite"), "message"); },
         101,
         // A hundred, and one more that gathers those past them.
         "奖励1",
         "更多玩家使用了您的邀请码"},
        {"clan board",
         {},
         [&] {
             become("40003");
             call("clan.join", "clan=1&invite_id=");
         },
         [&] {
             // The board shows the newest first.
             std::vector<std::string> posts = texts(call("clan.refresh")["message"], "content");
             std::ranges::reverse(posts);
             return posts;
         },
         30,
         "news 29",
         "加入了军团"},
    };
    for (const auto& [list, saved, othersAct, read, most, oldestLeft, newest] : cases) {
        SCOPED_TRACE(list);
        Json owner = saved;
        owner.update(
            {{"id", "40002"}, {"account", "owner"}, {"nickname", "主人"}, {"clan", {{"clanId", "1"}, {"role", 2}}}});
        Json state{{"player", owner}};
        // Newest first, as the board keeps it.
        state["clans"] = {{{"id", "1"},
                           {"name", "铁军"},
                           {"board", numbered(30, [](const std::string& n) {
                                return Json{{"playerId", "30002"}, {"text", "news " + n}, {"time", -60 * std::stoi(n)}};
                            })}}};
        const auto own = given("starter", state.dump());
        othersAct();
        account_ = own;
        const std::vector<std::string> left = read();
        EXPECT_EQ(left.size(), most);
        if (left.empty()) continue;
        EXPECT_EQ(left.front(), oldestLeft);
        EXPECT_EQ(left.back(), newest);
    }
}

/// Every use of a player's invite code earned him its gems. The inbox keeps as many rewards as the game shows, and
/// dropped the oldest, unpaid, to make room for a new one; those past it now gather in one that pays them all. The
/// game collects a row of the inbox as it last fetched it, which may be minutes old, and each row pays what it showed.
TEST_F(Social, InviteRewardsPastTheInboxBoundAreAllPaid) {
    const auto owner = given(
        "starter", Json{{"player",
                         {{"id", "40002"},
                          {"account", "owner"},
                          {"inbox", numbered(100,
                                             [](const std::string& n) {
                                                 return Json{{"type", "reward"}, {"id", n}, {"text", n}, {"gems", 20}};
                                             })}}}}
                       .dump());
    const Json shown = call("invite.get_invite");
    for (const char* user : {"40003", "40004", "40005"}) {
        become(user);
        call("spread_code.award", "code=40002");
    }
    account_ = owner;
    const int before = me().gems;
    const auto collect = [&](const Json& inbox) {
        int paid = 0;
        for (const Json& row : inbox) {
            // The game collects a row by its sender and kind, and adds the gems that the row showed.
            const Json reply = send("spread_code.award_inbox",
                                    "fid=" + row["uid"].get<std::string>() + "&type=" + row["type"].get<std::string>());
            EXPECT_EQ(reply["return_code"], 0) << row << reply;
            EXPECT_EQ(reply["data"]["gem"], row["gem"]) << row;
            paid += row["gem"].get<int>();
        }
        return paid;
    };
    EXPECT_EQ(shown.size(), 100u);
    EXPECT_EQ(collect(shown) + collect(call("invite.get_invite")), 103 * 20);
    EXPECT_EQ(me().gems - before, 103 * 20);
    EXPECT_THAT(call("invite.get_invite"), IsEmpty());
}

/// A stranger has accounts by the hundred on one network: his requests take a few of the player's places, and the
/// rest stay for others. Those saved before the sender's network was kept count toward the whole.
TEST_F(Social, InvitationsToOnePlayerAreSharedByNetwork) {
    Json inbox = Json::array();
    for (int number = 0; number < 94; ++number)
        inbox.push_back({{"type", "friend"}, {"id", std::to_string(50000 + number)}, {"text", "请求加您为好友"}});
    const auto asked = given("clan", Json{{"player", {{"inbox", inbox}}}}.dump());
    std::vector<server::Credentials> senders;
    for (int number = 1; number <= 7; ++number) senders.push_back(become(std::to_string(40000 + number)));

    const char *sent = "好友请求已发送", *networkFull = "这个网络发给对方的邀请太多了，请等待对方回复",
               *allFull = "对方收到的邀请已达上限，请稍后再试";
    const auto ask = [&](int sender, const std::string& from) {
        const HttpReply reply =
            fetch(server_.address(), gameQuery(senders.at(sender - 1), "friend.send_invite", "fid=20000"), {}, from);
        return reply.body["data"].get<std::string>();
    };
    const struct {
        int sender;
        const char* from;
        const char* answer;
    } cases[] = {
        {1, "127.0.1.1", sent}, {2, "127.0.1.2", sent},        {3, "127.0.1.3", sent}, {4, "127.0.1.4", sent},
        {5, "127.0.1.5", sent}, {6, "127.0.1.6", networkFull}, {6, "127.0.2.1", sent}, {7, "127.0.3.1", allFull},
    };
    for (const auto& c : cases) EXPECT_EQ(ask(c.sender, c.from), c.answer) << c.sender << " from " << c.from;

    // An answered one makes room, for its own network as well.
    account_ = asked;
    call("friend.accept_invite", "fid=40001&accept=0");
    EXPECT_EQ(call("invite.get_invite").size(), 99u);
    EXPECT_EQ(ask(7, "127.0.1.7"), sent);
    EXPECT_EQ(ask(1, "127.0.3.1"), allFull);

    // Clan invitations are bounded alike, and apart from friend requests.
    Json invitations = Json::array();
    for (int number = 0; number < 100; ++number)
        invitations.push_back({{"type", "clan"}, {"id", std::to_string(50000 + number)}, {"text", "邀请您加入军团"}});
    const Json full{{"id", "40008"}, {"account", "player40008"}, {"nickname", "玩家40008"}, {"inbox", invitations}};
    given("developed", Json{{"player", full}}.dump());
    account_ = asked;
    EXPECT_EQ(refused("clan.invite", "invite_id=40008"), allFull);
    EXPECT_EQ(fetch(server_.address(), gameQuery(senders.at(1), "friend.send_invite", "fid=40008"), {}, "127.0.4.1")
                  .body["data"],
              sent);
}

}  // namespace
