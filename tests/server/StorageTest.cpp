#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServerTest.h"
#include "state/Player.h"
#include "state/World.h"
#include "store/Records.h"
#include "store/Table.h"

using namespace testing;

namespace {

constexpr char kNotFound[] = "没有找到这名玩家", kVictim[] = "受损";

/// Changes the record of the player 30001 with an SQL expression of his body.
std::string damageVictim(const std::string& body) {
    return "UPDATE documents SET body = " + body + " WHERE kind = 'player' AND id = '30001'";
}

/// The JSON path of a field of the first object of that name in his town.
std::string townField(const std::string& name, const std::string& field) {
    return "(SELECT '$.town[' || key || '].' || '" + field +
           "' FROM json_each(body, '$.town') WHERE json_extract(value, '$.name') = '" + name + "' LIMIT 1)";
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
}

/// The player 30001, 受损 with the account "victim", commands the clan 1, has posted on its board, raided the own
/// player and is the own player's friend. The own player is in that clan too; 30002 knows neither of them.
class Storage : public ServerTest {
protected:
    Storage() {
        healthy_ = given("starter", R"({"player": {"id": "30002", "account": "healthy", "nickname": "健在"}})");
        given("starter", R"({"player": {"id": "30001", "account": "victim", "nickname": "受损",
                                        "clan": {"clanId": "1", "role": 0}},
                             "clans": [{"id": "1", "name": "铁军",
                                        "board": [{"playerId": "30001", "text": "创建了军团", "time": -60}]}]})");
        Json raid = Json::parse(std::ifstream(SOURCE_FOLDER "/tests/journeys/states/raided.json"))["raids"][0];
        raid["by"] = "30001";
        own_ = given("starter",
                     Json{{"player", {{"clan", {{"clanId", "1"}}}, {"friends", {"30001"}}}}, {"raids", {raid}}}.dump());
    }

    std::string path() const { return folder_ + "/server.db"; }

    /// Gives what the server wrote to stderr as it started.
    std::string start() {
        internal::CaptureStderr();
        const bool started = server_.start();
        const std::string log = internal::GetCapturedStderr();
        EXPECT_TRUE(started) << server_.error();
        return log;
    }

    /// With the server stopped: the bodies of the rows that the damage touches, by kind and id.
    std::map<std::string, std::string> watchedRows() {
        std::map<std::string, std::string> rows;
        for (const char* row : {"player 30001", "account victim@vantrel.local", "clan 1"}) {
            const std::string kind = std::string(row).substr(0, std::string(row).find(' ')),
                              id = std::string(row).substr(kind.size() + 1);
            for (const std::string& body :
                 query(path(), "SELECT body FROM documents WHERE kind = '" + kind + "' AND id = '" + id + "'"))
                rows[row] = body;
        }
        return rows;
    }

    /// With the server stopped: the own player, no longer shielded by the raid on him, is the only one whom the
    /// healthy one can find, and the healthy one has the troops for many raids.
    void openOwnToRaids() {
        query(path(), damageVictim("json_set(body, '$.shieldEnd', 4000000000)"));
        query(path(), "UPDATE documents SET body = json_set(body, '$.shieldEnd', 0) WHERE id = '20000'");
        query(path(), "UPDATE documents SET body = json_set(body, '$.troops.swordman', 40) WHERE id = '30002'");
    }

    static Json oneSwordman() {
        return Json::parse(R"({"base_data": 0, "army_data": {"hero": {}, "soldiers": {"swordman": [0, 3, 4]},
            "spells": {}, "clan": {"self": 0, "other": 0}, "end": 50},
            "user_data": {"oil": 0, "iron": 0, "per": 10, "stars": 0}})");
    }

    /// The healthy player finds the own one, who must be offline, and raids him with one swordman; true if the result
    /// was taken.
    bool raidOwn() {
        wait(2);
        account_ = healthy_;
        EXPECT_EQ(call("attack.get_attack_before_info", "oid=")["user_data"]["other_uid"], "20000");
        return post("attack.attack_after_result", "oid=20000&index=-1", oneSwordman());
    }

    /// The own player views his first replay twice: refused each time as not found, and `flaw` named in the log the
    /// first time only.
    void expectReplayRefusedAndNamedOnce(const std::string& flaw) {
        account_ = own_;
        for (int view = 0; view < 2; ++view) {
            internal::CaptureStderr();
            EXPECT_EQ(refused("attack.view_video", "index=0"), kNotFound);
            EXPECT_EQ(occurrences(internal::GetCapturedStderr(), flaw), 1 - view) << flaw;
        }
    }

    Json passport(const std::string& target) { return fetch(server_.address(), "/passport_publish/" + target).body; }

    std::string newPlayerId() {
        const Json quick = passport("fastLogon?game=vtl");
        const server::Credentials account{quick.at("passport"), "", quick.at("password"), quick.at("md5")};
        return fetch(server_.address(), gameQuery(account, "user.login")).body["data"].value("uid", "");
    }

    /// The passport's refusal, or else that of the game's login, which his other requests get too.
    std::string refusalOfVictimsLogin() {
        const Json reply = passport("login.sa?user=victim&password=tester123");
        if (reply["hret"] != 0) return reply.value("detail", "");
        const server::Credentials account{reply.at("passport"), "", "tester123", reply.at("md5")};
        const Json login = fetch(server_.address(), gameQuery(account, "user.login")).body;
        EXPECT_EQ(login["return_code"], 2) << login;
        const HttpReply search = fetch(server_.address(), gameQuery(account, "attack.get_attack_before_info", "oid="));
        EXPECT_EQ(search.status, 200);
        if (search.status == 200) {
            EXPECT_EQ(search.body["data"], login["data"]);
        }
        return login["data"].is_object() ? login["data"].value("msg", "") : "";
    }

    /// Succeeds, and shows nothing of the victim.
    void expectListed(const server::Credentials& who, const char* method, const char* parameters = "") {
        account_ = who;
        const Json reply = call(method, parameters);
        EXPECT_THAT(reply.dump(), Not(HasSubstr(kVictim))) << method;
    }

    server::Credentials own_, healthy_;
};

TEST_F(Storage, ADamagedRecordIsSetAsideUntouchedWhileTheOthersPlayOn) {
    server_.stop();
    const std::string pristine = folder_ + "/pristine.db";
    std::filesystem::copy_file(path(), pristine);
    ASSERT_TRUE(start().empty());
    const std::string nextId = newPlayerId();
    account_ = own_;
    const std::string lastBaseLevel = call("config.get_config")["base"]["base"]["max_level"].dump();
    server_.stop();

    const struct {
        const char* damage;
        std::string sql;
        std::vector<std::string> logged;
        const char* loginRefusal = kNotFound;
        /// Set if the clan 1 is damaged too.
        const char* clanRefusal = nullptr;
    } cases[] = {
        {"\"id\" missing",
         "UPDATE documents SET body = json_remove(body, '$.id') WHERE id = '30001'",
         {"player 30001 has no \"id\""}},
        {"\"id\" that differs",
         "UPDATE documents SET body = json_set(body, '$.id', '39999') WHERE id = '30001'",
         {"player 30001 has the \"id\" 39999"}},
        {"no town",
         "UPDATE documents SET body = json_remove(body, '$.town') WHERE id = '30001'",
         {"player 30001 has no \"town\""}},
        {"a town that is empty",
         "UPDATE documents SET body = json_set(body, '$.town', json('[]')) WHERE id = '30001'",
         {"player 30001 has no \"town\""}},
        {"a town without a base",
         damageVictim("json_remove(body, rtrim(" + townField("base", "") + ", '.'))"),
         {"player 30001 has no base"}},
        {"a town with two bases",
         damageVictim(R"(json_insert(body, '$.town[#]', json('{"name": "base", "m": 32, "n": 32}')))"),
         {"player 30001 has 2 bases"}},
        {"a base of a level that does not exist",
         damageVictim("json_set(body, " + townField("base", "level") + ", 999)"),
         {"player 30001 has the base at 21, 21 of level 999"}},
        {"a base being raised past the last level",
         damageVictim("json_set(body, " + townField("base", "level") + ", " + lastBaseLevel + ", " +
                      townField("base", "finishTime") + ", 1900000000)"),
         {"player 30001 has the base at 21, 21 of level " + lastBaseLevel + " going on to "}},
        // Other players' searches may meet such an iron mine.
        {"an iron mine of a level that does not exist",
         damageVictim("json_set(body, " + townField("iron_ore", "level") + ", 999)"),
         {"player 30001 has the iron_ore at 15, 21 of level 999"}},
        {"a barracks of a level below nought",
         damageVictim("json_set(body, " + townField("barracks", "level") + ", -1)"),
         {"player 30001 has the barracks at 27, 21 of level -1"}},
        // An attacker's result would count the ground around it.
        {"a camp off the map",
         damageVictim("json_set(body, " + townField("camp", "m") + ", 60)"),
         {"player 30001 has the camp at 60, 26, off the map"}},
        {"a field of the wrong type",
         "UPDATE documents SET body = json_set(body, '$.gems', 'many') WHERE id = '30001'",
         {"player 30001 gems: type must be number"}},
        {"a field that no record has",
         "UPDATE documents SET body = json_set(body, '$.gold', 5) WHERE id = '30001'",
         {"player 30001 gold: no such field"}},
        {"a body that is not JSON",
         "UPDATE documents SET body = substr(body, 1, 40) WHERE id = '30001'",
         {"player 30001 is not JSON"}},
        {"a player who is missing from his account and his clan",
         "DELETE FROM documents WHERE kind = 'player' AND id = '30001'",
         {"account victim@vantrel.local names the player 30001", "clan 1 lists missing players (30001)"}},
        {"an account whose player is missing under the id that a new player would get",
         "DELETE FROM documents WHERE id = '30001'; UPDATE documents SET body = json_set(body, '$.playerId', '" +
             nextId + "') WHERE id = 'victim@vantrel.local'",
         {"account victim@vantrel.local names the player " + nextId}},
        {"an account and its player that are not JSON",
         "UPDATE documents SET body = 'garbled' WHERE id IN ('30001', 'victim@vantrel.local')",
         {"account victim@vantrel.local is not JSON", "player 30001 is not JSON"},
         "账号或密码错误"},
        {"a clan and its commander whose \"id\" differs",
         "UPDATE documents SET body = json_set(body, '$.id', '7') WHERE id IN ('1', '30001')",
         {"clan 1 has the \"id\" 7", "player 30001 has the \"id\" 7"},
         kNotFound,
         "该军团已不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        std::filesystem::copy_file(pristine, path(), std::filesystem::copy_options::overwrite_existing);
        query(path(), c.sql);
        const auto before = watchedRows();
        for (int restart = 0; restart < 2; ++restart) {
            const std::string log = start();
            for (const std::string& line : c.logged) EXPECT_EQ(occurrences(log, line), 1) << log;

            account_ = own_;
            EXPECT_EQ(refused("friend.send_invite", "fid=30001"), kNotFound);
            EXPECT_EQ(refused("friend.get_friend_info", "fid=30001"), kNotFound);
            EXPECT_EQ(refused("map.get_map", "fid=30001"), kNotFound);
            // Nobody else may come to play under the victim's id, nor in the victim's name.
            EXPECT_THAT(newPlayerId(), AllOf(Not(IsEmpty()), Not("30001")));
            EXPECT_EQ(refusalOfVictimsLogin(), c.loginRefusal);
            EXPECT_EQ(passport("register.sa?user=victim&password=tester123")["hret"], 1);
            EXPECT_EQ(passport("login.sa?user=victim&password=907518")["hret"], 1);

            for (const char* method : {"friend.get", "clan.refresh", "attack.record"}) expectListed(own_, method);
            if (c.clanRefusal) {
                EXPECT_EQ(refused("clan.info", "clan=1"), c.clanRefusal);
                EXPECT_EQ(call("clan.search", "clan_name=铁军")["clans"], Json::array());
            } else {
                expectListed(own_, "clan.info", "clan=1");
            }
            for (const char* method : {"attack.rank", "friend.recommend_friend", "attack.clan_rank", "clan.random"})
                expectListed(healthy_, method);
            for (int search = 0; search < 3; ++search) expectListed(healthy_, "attack.get_attack_before_info", "oid=");

            server_.stop();
            EXPECT_EQ(watchedRows(), before);
        }
    }
}

// What the game saves must load again whole: the residents, a new player, a building just begun, and everyone of every
// saved state.
TEST_F(Storage, NoPlayerThatTheGameSavedIsSetAside) {
    newPlayerId();
    account_ = own_;
    call("build.place", "x=10&y=10&name=machine_gun&type=defense");
    for (const auto& file : std::filesystem::directory_iterator(SOURCE_FOLDER "/tests/journeys/states")) {
        SCOPED_TRACE(file.path().filename().string());
        server::Server other({.dataFolder = folder_ + "/" + file.path().stem().string(), .cheapPasswords = true});
        ASSERT_TRUE(other.start()) << other.error();
        EXPECT_TRUE(other.installState(file.path().string())) << other.error();
        other.stop();
        internal::CaptureStderr();
        EXPECT_TRUE(other.start()) << other.error();
        EXPECT_EQ(internal::GetCapturedStderr(), "");
    }
    server_.stop();
    EXPECT_EQ(start(), "");
}

// His membership stays in his own record, for when the operator mends the clan; until then every request finds him in
// no clan, as it finds a player who has never joined one.
TEST_F(Storage, TheMembersOfAClanThatIsSetAsideAreInNoClan) {
    server_.stop();
    const std::string clan = "kind = 'clan' AND id = '1'";
    const std::string sound = query(path(), "SELECT body FROM documents WHERE " + clan).at(0);
    const std::string damage = "UPDATE documents SET body = 'garbled' WHERE " + clan;
    query(path(), damage + "; UPDATE documents SET body = json_set(body, '$.iron', 9000) WHERE id = '30001'");
    EXPECT_THAT(start(), HasSubstr("clan 1 is not JSON"));

    const struct {
        const char* method;
        const char* parameters;
    } requests[] = {
        {"clan.leave", ""},
        {"clan.refresh", ""},
        {"clan.ask_soldier", ""},
        {"clan.edit", "flag=1&desc="},
        {"clan.invite", "invite_id=30002"},
        {"clan.remove_member", "member=30002"},
        {"clan.join", "clan=1&invite_id="},
    };
    for (const auto& r : requests) {
        account_ = healthy_;
        const Json clanless = send(r.method, r.parameters)["data"];
        account_ = own_;
        EXPECT_EQ(send(r.method, r.parameters)["data"], clanless) << r.method;
    }
    server_.stop();
    EXPECT_EQ(query(path(), "SELECT body FROM documents WHERE " + clan), std::vector<std::string>{"garbled"});

    query(path(), "UPDATE documents SET body = '" + sound + "' WHERE " + clan);
    start();
    account_ = own_;
    const Json login = call("user.login");
    EXPECT_EQ(login["clan"], "1");
    server_.stop();

    // Joining another clan is what ends his place in this one.
    query(path(), damage);
    start();
    const Json reply = passport("login.sa?user=victim&password=tester123");
    account_ = {reply.at("passport"), "", "tester123", reply.at("md5")};
    const std::string founded = call("clan.create", "name=新军&desc=&flag=0")["clan_id"];
    EXPECT_EQ(call("clan.invite", "invite_id=" + login["uid"].get<std::string>())["msg"], "邀请已发送");
    account_ = own_;
    EXPECT_EQ(call("clan.join", "invite_id=30001&clan=" + founded)["clan_id"], founded);
    server_.stop();
    EXPECT_EQ(query(path(), "SELECT body FROM documents WHERE " + clan), std::vector<std::string>{"garbled"});
}

// A replay is read from the file only when it is viewed, so a damaged one is named on stderr as it is first met, once,
// and refused as the replay of a raid whose attacker's record is set aside; the file keeps it as it stands, also once
// its raid has left the log, while the replays of the raids that leave after it go with them.
TEST_F(Storage, AReplayIsReadAsItIsViewedAndADamagedOneIsKeptAsItStands) {
    server_.stop();
    const std::vector<std::string> replays = query(path(), "SELECT id FROM documents WHERE kind = 'replay'");
    ASSERT_EQ(replays.size(), 1);
    query(path(), "UPDATE documents SET body = 'garbled' WHERE kind = 'replay'");
    openOwnToRaids();
    EXPECT_EQ(start(), "");
    account_ = own_;
    EXPECT_EQ(call("attack.record")["record"].size(), 1);
    expectReplayRefusedAndNamedOnce("replay " + replays[0] + " is not JSON");

    wait(600);
    for (int raid = 0; raid < 21; ++raid) ASSERT_TRUE(raidOwn());
    account_ = own_;
    const Json log = call("attack.record")["record"];
    ASSERT_EQ(log.size(), 20);
    EXPECT_EQ(log[19]["attacker_id"], "30002");
    EXPECT_EQ(call("attack.view_video", "index=19")["video"]["soldiers"], oneSwordman()["army_data"]["soldiers"]);
    server_.stop();
    EXPECT_EQ(query(path(), "SELECT body FROM documents WHERE kind = 'replay' AND id = '" + replays[0] + "'"),
              std::vector<std::string>{"garbled"});
    EXPECT_EQ(query(path(), "SELECT count(*) FROM documents WHERE kind = 'replay'"), std::vector<std::string>{"21"});
}

// A raid takes a replay id under the defender that no row holds: the rows in its way, damaged or sound, stay as they
// stand, however many, and an entry of his log whose replay id is no number is passed over.
TEST_F(Storage, ARaidTakesAFreeReplayIdAndLeavesTheRowsInItsWay) {
    server_.stop();
    const std::string replayRow = "kind = 'replay' AND id = '1/20000'";
    const std::vector<std::string> sound = query(path(), "SELECT body FROM documents WHERE " + replayRow);
    ASSERT_EQ(sound.size(), 1);
    openOwnToRaids();
    const std::string pristine = folder_ + "/pristine.db";
    std::filesystem::copy_file(path(), pristine);

    std::vector<std::pair<std::string, std::string>> longRun;
    for (int number = 2; number < 102; ++number) longRun.push_back({std::to_string(number) + "/20000", "garbled"});
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;
        const char* loggedId;
    } cases[] = {
        {"a damaged row under the next id", {{"2/20000", "garbled"}}, nullptr},
        {"a sound row and a damaged one", {{"2/20000", sound[0]}, {"3/20000", "garbled"}}, nullptr},
        {"a long run of damaged rows", longRun, nullptr},
        {"a log entry whose replay id is no number", {}, "odd"},
        {"a log entry whose replay id is too large a number", {}, "99999999999999999999/20000"},
        {"a log entry whose replay id is the largest number", {}, "9223372036854775807/20000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(pristine, path(), std::filesystem::copy_options::overwrite_existing);
        for (const auto& [id, body] : c.rows)
            query(path(), "INSERT INTO documents VALUES ('replay', '" + id + "', '" + body + "')");
        if (c.loggedId) {
            query(path(), "UPDATE documents SET body = json_set(body, '$.raids[0].replayId', '" +
                              std::string(c.loggedId) + "') WHERE kind = 'player' AND id = '20000'");
        }
        const std::vector<std::string> before = query(path(), "SELECT id || body FROM documents WHERE kind = 'replay'");
        EXPECT_EQ(start(), "");
        wait(600);
        const bool taken = raidOwn();
        EXPECT_TRUE(taken);
        account_ = own_;
        if (taken) {
            EXPECT_EQ(call("attack.record")["record"].size(), 2);
            EXPECT_EQ(call("attack.view_video", "index=0")["video"]["soldiers"],
                      oneSwordman()["army_data"]["soldiers"]);
            if (c.loggedId) {
                EXPECT_EQ(refused("attack.view_video", "index=1"), kNotFound);
            } else {
                EXPECT_EQ(call("attack.view_video", "index=1")["video"]["soldiers"].size(), 2);
            }
        }
        server_.stop();
        const std::vector<std::string> after = query(path(), "SELECT id || body FROM documents WHERE kind = 'replay'");
        EXPECT_EQ(after.size(), before.size() + (taken ? 1 : 0));
        for (const std::string& row : before) EXPECT_THAT(after, Contains(row));
    }
}

// A replay whose scene is not the object that the game reads is as damaged as one that is not JSON at all.
TEST_F(Storage, AReplayWhoseSceneIsDamagedIsRefusedAndNamedOnce) {
    const struct {
        const char* scene;
        const char* flaw;
    } cases[] = {{"garbled", "has a \"scene\" that is not JSON"}, {"[1]", "has a \"scene\" that is not an object"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        server_.stop();
        const std::string row = "kind = 'replay' AND id = '1/20000'";
        query(path(),
              "UPDATE documents SET body = json_set(body, '$.scene', '" + std::string(c.scene) + "') WHERE " + row);
        const std::vector<std::string> damaged = query(path(), "SELECT body FROM documents WHERE " + row);
        EXPECT_EQ(start(), "");
        account_ = own_;
        expectReplayRefusedAndNamedOnce("replay 1/20000 " + std::string(c.flaw));
        server_.stop();
        EXPECT_EQ(query(path(), "SELECT body FROM documents WHERE " + row), damaged);
        start();
    }
}

// The game reads a replay as the server answered it before it was kept on disk only.
TEST_F(Storage, AReplayIsAnsweredAfterARestartAsBefore) {
    account_ = own_;
    const HttpReply before = fetch(server_.address(), gameQuery(account_, "attack.view_video", "index=0&end="));
    ASSERT_EQ(before.body["return_code"], 0);
    server_.stop();
    EXPECT_EQ(start(), "");
    const HttpReply after = fetch(server_.address(), gameQuery(account_, "attack.view_video", "index=0&end="));
    EXPECT_EQ(after.body.dump(), before.body.dump());
}

// A replay saved before a result was held to its army may hold far more drops than one can now, and loads as saved.
TEST_F(Storage, AReplaySavedLongerThanABattleCanNowBeLoadsAsItStands) {
    server_.stop();
    Json replay = Json::parse(query(path(), "SELECT body FROM documents WHERE kind = 'replay'").at(0));
    Json scene = Json::parse(replay["scene"].get<std::string>());
    Json drops = Json::array();
    for (int number = 0; number < 300'000; ++number) drops.push_back(number % 40);
    scene["video"]["hero"]["100"] = drops;
    replay["scene"] = scene.dump();
    query(path(), "UPDATE documents SET body = '" + replay.dump() + "' WHERE kind = 'replay'");
    EXPECT_EQ(start(), "");
    account_ = own_;
    EXPECT_EQ(call("attack.view_video", "index=0")["video"]["hero"]["100"], drops);
}

// The start reads the records that it loads, not the replays, so a page that only a replay holds may be damaged without
// keeping the world from starting: SQLite finds it as the replay is viewed, which is refused as a damaged record is.
// A file that the last run left open, as after a crash, is checked whole again.
TEST_F(Storage, AStartReadsNoReplayAndADamagedPageOfOneIsMetAsItIsViewed) {
    server_.stop();
    const std::string id = query(path(), "SELECT id FROM documents WHERE kind = 'replay'").at(0);
    // Long enough to run over many pages of its own, which the mark tells from all others.
    const std::string mark(100'000, 'Q');
    Json replay = Json::parse(query(path(), "SELECT body FROM documents WHERE kind = 'replay'").at(0));
    Json scene = Json::parse(replay["scene"].get<std::string>());
    scene["mark"] = mark;
    replay["scene"] = scene.dump();
    query(path(), "UPDATE documents SET body = '" + replay.dump() + "' WHERE kind = 'replay'");
    query(path(), "VACUUM");

    // A page that carries on the replay gets a link to a page beyond the end of the file.
    std::string file = contentOf(path());
    const std::size_t pageSize = 256 * static_cast<unsigned char>(file[16]) + static_cast<unsigned char>(file[17]);
    std::size_t page = 0;
    while ((page + 2) * pageSize <= file.size() && file.compare(page * pageSize + 4, 100, mark, 0, 100) != 0) ++page;
    ASSERT_LT((page + 2) * pageSize, file.size());
    file.replace(page * pageSize, 4, "\x7f\xff\xff\xff");
    std::ofstream(path(), std::ios::binary) << file;
    EXPECT_NE(query(path(), "PRAGMA quick_check(1)"), std::vector<std::string>{"ok"});

    EXPECT_EQ(start(), "");
    account_ = own_;
    EXPECT_EQ(call("attack.record")["record"].size(), 1);
    expectReplayRefusedAndNamedOnce("replay " + id + " lies on a damaged page");
    server_.stop();
    const std::string played = contentOf(path());
    ASSERT_FALSE(std::filesystem::exists(path() + "-wal"));
    EXPECT_TRUE(played.compare(page * pageSize, pageSize, file, page * pageSize, pageSize) == 0);

    std::ofstream(path() + "-wal", std::ios::binary) << std::string(5000, 'x');
    // Refused at every start, not at the first alone: the refusal leaves the log that asks for the check.
    for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(server_.start()) << start;
        EXPECT_THAT(server_.error(), HasSubstr("server.db is damaged")) << start;
    }
    EXPECT_TRUE(contentOf(path()) == played);
}

TEST_F(Storage, AnEmptiedFileIsToldOfAsANewWorld) {
    server::Server fresh({.dataFolder = folder_ + "/fresh", .cheapPasswords = true});
    internal::CaptureStderr();
    EXPECT_TRUE(fresh.start()) << fresh.error();
    EXPECT_EQ(internal::GetCapturedStderr(), "");

    server_.stop();
    std::ofstream(path(), std::ios::trunc).close();
    EXPECT_THAT(start(), HasSubstr(path() + " is an empty file (0 bytes): a new world begins in it"));
    EXPECT_THAT(newPlayerId(), Not(IsEmpty()));
    server_.stop();
    EXPECT_EQ(start(), "");
}

// A replay that a request put or removed and that the request did not keep is as it was; one that it kept is read back
// from the file, in the same run and the next.
TEST(Replays, AreReadFromTheFileAndUndoneWithTheirRequest) {
    const std::string folder = testing::TempDir() + "replays-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    const server::World::TownFlaw sound = [](const server::Town&) { return std::optional<std::string>(); };
    {
        server::World world(folder, 0, sound);
        world.replays.put("1/1", {.scene = R"({"a":1})"});
        world.rollBack();
        EXPECT_FALSE(world.replays.find("1/1"));
        world.replays.put("1/1", {.scene = R"({"a":1})"});
        world.commit();
        EXPECT_EQ(world.replays.find("1/1")->scene, R"({"a":1})");
        world.replays.remove("1/1");
        EXPECT_FALSE(world.replays.find("1/1"));
        world.rollBack();
        EXPECT_EQ(world.replays.find("1/1")->scene, R"({"a":1})");
    }
    server::World again(folder, 0, sound);
    EXPECT_EQ(again.replays.find("1/1")->scene, R"({"a":1})");
    std::filesystem::remove_all(folder);
}

/// What a request touched is kept for its undo; the inbox, which strangers fill, is shared with that copy until the
/// request changes it, and what it changed still goes back or is written.
TEST(Undo, SharesTheInboxUntilARequestChangesIt) {
    server::Table<server::Player> players;
    server::Player saved{.id = "1"};
    saved.inbox.edit().assign(3, {.type = "friend", .id = "2", .text = "请求加您为好友"});
    players.put("1", saved);
    players.keepChanges();
    const server::Message* const shared = players.find("1")->inbox->data();

    players.edit("1")->lastSeen = 5;
    players.undoChanges();
    EXPECT_EQ(players.find("1")->inbox->data(), shared) << "copied for a request that left it be";
    EXPECT_EQ(*players.find("1"), saved);

    players.edit("1")->inbox.edit().pop_back();
    EXPECT_THAT(players.changedIds(), ElementsAre("1"));
    EXPECT_EQ(players.find("1")->inbox->size(), 2u);
    players.undoChanges();
    EXPECT_EQ(*players.find("1"), saved);

    // Saved as the list it always was, its messages as they were.
    server::Player read;
    server::readValue(server::writeValue(saved), read);
    EXPECT_EQ(read, saved);
    const Json inbox = server::writeValue(saved)["inbox"];
    EXPECT_EQ(inbox.size(), 3u);
    EXPECT_FALSE(inbox[0].contains("network"));
}

}  // namespace
