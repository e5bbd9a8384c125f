/*
 * Sends hero requests to the server and checks the replies, the refusals and what the player holds
 * afterwards. Each test starts from a state set with `given`, in some with a few of the player's
 * values replaced. The fixture's two helpers log in again at each use, so a check reads what the
 * server holds by then and not an earlier reply.
 */
#include <set>

#include "ServerTest.h"

namespace {

class Heroes : public ServerTest {
protected:
    /// As the first heartbeat after a login gives it.
    Json roster() {
        call("user.login");
        return call("attack.refresh").at("hero");
    }
    int books() { return call("user.login").at("skill_points"); }
};

TEST_F(Heroes, RiseAtTheConfiguredPricesAndNoFurtherThanAllowed) {
    given("heroes", R"({"player": {"oil": 4000, "iron": 3000}})");
    call("hero.upgrade", "hero=100");
    // The upgrade took 1000 of each: oil from 4000 to 3000, iron from 3000 to 2000.
    EXPECT_EQ(std::pair(me().oil, me().iron), std::pair(3000, 2000));
    call("hero.upgrade_skill", "hero=100");

    refused("hero.upgrade", "hero=100");  // the oil would do, the iron does not
    refused("hero.upgrade_skill", "hero=100");
    EXPECT_EQ(refused("hero.upgrade", "hero=103"), "请提高英雄祭坛等级");
    EXPECT_EQ(refused("hero.upgrade_skill", "hero=101"), "技能已经满级");
    EXPECT_EQ(refused("hero.upgrade", "hero=108"), "您没有这位英雄");
    // Level and skill each rose just once, so the refused requests in between changed nothing.
    EXPECT_EQ(roster()["100"], Json::parse(R"({"level": 2, "skill": 2, "state": 1, "over_time": -1})"));
    EXPECT_EQ(books(), 0);
}

TEST_F(Heroes, DefendInThreesAndAreRecycledUnlessLent) {
    given("heroes");
    for (const std::string id : {"100", "101", "102"}) call("hero.switch_state", "hero=" + id);
    refused("hero.switch_state", "hero=103");
    EXPECT_EQ(roster()["103"]["state"], 1);

    // Recycling a defender frees its place: hero 103, refused above as the fourth, can then take
    // it.
    call("hero.recycle", "hero=102");
    refused("hero.recycle", "hero=102");
    refused("hero.recycle", "hero=105");
    EXPECT_EQ(books(), 2 + 5);
    call("hero.switch_state", "hero=103");
    EXPECT_EQ(roster()["103"]["state"], 0);
}

TEST_F(Heroes, WaitInTheInboxForAnAltar) {
    given("hero-no-altar", R"({"player": {"inbox": [{"type": "hero", "id": "1", "hero": "100"}]}})");
    EXPECT_EQ(refused("spread_code.award_inbox", "type=hero&fid=1"), "请建造英雄祭坛");
}

TEST_F(Heroes, ALentHeroWhoseTimeIsUpGoesIntoNoBattle) {
    given("heroes");
    EXPECT_TRUE(call("attack.get_attack_before_info", "oid=")["self_storage"]["hero"].contains("105"));
    call("user.login");
    wait(91);
    EXPECT_FALSE(call("mission.get_attack_before_info", "mid=0")["self_storage"]["hero"].contains("105"));
}

TEST_F(Heroes, AreDrawnByPriceAndWaitInTheInbox) {
    constexpr int kDraws = 30;
    // Pays for exactly 30 draws at each price: 30 * (50 + 200 + 400) = 19500, which leaves 49, one
    // short of the cheapest draw.
    given("developed", R"({"player": {"gems": 19549}})");
    const Json kinds = call("config.get_config")["hero"];
    refused("hero.draw", "chips=1");

    std::multiset<std::string> drawn;
    for (const auto& [price, fewestStars] : {std::pair(50, 1), {200, 1}, {400, 2}}) {
        for (int i = 0; i < kDraws; ++i) {
            const Json prizes = call("hero.draw", "chips=" + std::to_string(price));
            ASSERT_EQ(prizes.size(), 1u);
            if (prizes[0][0] != "hero") continue;
            const int stars = kinds.at(*drawn.insert(prizes[0][1]))["Quality"];
            EXPECT_TRUE(stars == fewestStars || stars == fewestStars + 1) << price;
        }
    }
    EXPECT_EQ(me().gems, 49);
    refused("hero.draw", "chips=50");

    std::multiset<std::string> delivered;
    for (const Json& message : call("invite.get_invite")) {
        const std::string id = message["hero"], claim = "type=hero&fid=" + message["uid"].get<std::string>();
        // Both are read before the claim, which itself puts the hero in the roster; afterwards
        // every hero would look like a duplicate. A duplicate brings as many books as its quality,
        // a new hero none.
        const int before = books(), forDuplicate = roster().contains(id) ? kinds[id]["Quality"].get<int>() : 0;
        EXPECT_TRUE(call("spread_code.award_inbox", claim)["hero"].contains(id));
        EXPECT_EQ(books() - before, forDuplicate);
        refused("spread_code.award_inbox", claim);
        delivered.insert(id);
    }
    // More heroes than kinds means that at least one was drawn twice, so the duplicate case above
    // was really met.
    EXPECT_GT(drawn.size(), kinds.size());
    EXPECT_EQ(delivered, drawn);
}

}  // namespace
