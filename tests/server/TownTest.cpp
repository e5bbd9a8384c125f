/*
 * Plays through the town rules of the game server as scripted requests against a clock the tests
 * move by hand. Each test seeds a player, sends requests with call or refused, advances time with
 * wait, then compares the replies and the player's state with exact balances. The steps within a
 * test build on one another: a balance checked late includes what the earlier calls cost or paid.
 * Many requests are sent twice on purpose, to show that a reward, charge or level is not applied
 * again.
 */
#include "ServerTest.h"

namespace {

using Counts = std::map<std::string, int>;

class Town : public ServerTest {
protected:
    /// A rich player with a level 5 base, one worker, two stores and these further objects.
    void givenTown(const std::string& objects, const std::string& fields = "") {
        // Both arguments are spliced in as raw JSON. A non-empty fields must end with its own
        // comma, as in "troops": {...}, because the "town" key follows it directly. objects must
        // not start with one, since the separator is added here only when there is something to
        // separate.
        given("new", R"({"player": {"registered": true, "oil": 20000, "iron": 20000, "gems": 1000, )" + fields + R"(
            "town": [{"name": "base", "level": 5, "at": [[21, 21]]}, {"name": "builder", "at": [[5, 5]]},
                     {"name": "iron_plant", "level": 5, "at": [[8, 5]]}, {"name": "oil_refinery", "level": 5, "at": [[11, 5]]})" +
                         (objects.empty() ? "" : ", " + objects) + "]}}");
    }
};

TEST_F(Town, ABuildingIsPaidBuiltOnceAndRewarded) {
    givenTown("");
    call("build.place", "x=10&y=10&name=cannon&type=defense");
    EXPECT_EQ(me().iron, 17000);
    // A new building exists at once with lv 0 and reaches level 1 only through build.done. The
    // cannon cost 3000 iron and takes 120 seconds.
    EXPECT_EQ(
        objectAt(10, 10),
        Json({{"name", "cannon"}, {"type", "defense"}, {"lv", 0}, {"state", "building"}, {"finish_time", now_ + 120}}));
    // The only worker is busy with the first cannon, so a second site is turned down for lack of a
    // free worker.
    EXPECT_EQ(refused("build.place", "x=30&y=30&name=cannon&type=defense"), "没有空闲的工人");
    refused("build.done", "x=10&y=10");

    // Moving the site keeps the work going: the finish still counts from the placing, and later
    // calls must use the new position.
    call("build.move", "x=10&y=10&to_x=11&to_y=10");
    wait(119);
    call("build.done", "x=11&y=10");
    // The repeated call leaves the level at 1 instead of raising it again.
    call("build.done", "x=11&y=10");
    EXPECT_EQ(objectAt(11, 10)["lv"], 1);
    EXPECT_EQ(call("user.login")["exp"], 14);

    call("build.levelup", "x=11&y=10");
    wait(600);
    call("build.quick_done", "x=11&y=10");
    // Finishing early costs 3 gems in total (1000 to 997), so the second call charges nothing.
    call("build.quick_done", "x=11&y=10");
    EXPECT_EQ(me().gems, 997);
    EXPECT_EQ(objectAt(11, 10)["lv"], 2);
    EXPECT_EQ(call("user.login")["level"], 2);
}

TEST_F(Town, TheRulesOfBuildingHold) {
    givenTown(R"({"name": "fire_tower", "at": [[30, 30]]}, {"name": "cannon", "level": 2, "at": [[33, 30]]},
                 {"name": "bush", "at": [[15, 15]]})");
    // Each row is refused, so the rows share one town without disturbing each other. Keep accepted
    // requests out of this table, or later rows would meet a changed town.
    const char* const cases[][3] = {
        {"build.place", "x=19&y=19&name=cannon&type=defense", "这里不能建造"},
        {"build.place", "x=39&y=10&name=cannon&type=defense", "这里不能建造"},
        {"build.place", "x=10&y=10&name=fire_tower&type=defense", "数量已达上限"},
        {"build.place", "x=10&y=10&name=base&type=base", "数量已达上限"},
        {"build.place", "x=10&y=10&name=tank&type=soldiers", "不能建造这个东西"},
        {"build.levelup", "x=30&y=30", "主基地等级不足"},
        {"build.levelup", "x=33&y=30", "钢铁不足"},
        {"build.levelup", "x=5&y=5", "已经是最高等级"},
        {"build.move", "x=15&y=15&to_x=10&to_y=10", "障碍物不能移动"},
        {"build.clear", "x=21&y=21", "这个东西现在不能清除"},
        {"build.cancel", "x=21&y=21", "这里没有正在进行的工程"},
    };
    for (const auto& [method, parameters, message] : cases)
        EXPECT_EQ(refused(method, parameters), message) << parameters;
}

TEST_F(Town, CancellingRefundsHalfAndEachHutHasItsPrice) {
    givenTown("");
    call("build.place", "x=10&y=10&name=cannon&type=defense");
    // Half the price comes back: 20000 - 3000 + 1500 = 18500.
    call("build.cancel", "x=10&y=10");
    EXPECT_EQ(me().iron, 18500);
    EXPECT_TRUE(objectAt(10, 10).is_null());

    call("build.place", "x=10&y=10&name=builder&type=worker");
    call("build.place", "x=12&y=10&name=builder&type=worker");
    EXPECT_EQ(me().gems, 1000 - 100 - 300);
    // The huts count as workers without any wait: one from the start plus the two just bought, the
    // second at a higher price.
    EXPECT_EQ(call("user.login")["max_worker"], 3);
}

TEST_F(Town, AProducerPaysOutAfterItsUpgradeHasBegunAndRestsDuringIt) {
    givenTown(R"({"name": "oil_field", "at": [[10, 10]]}, {"name": "statue_gear", "at": [[15, 15]]})");
    wait(165);
    call("build.levelup", "x=10&y=10");
    wait(9);
    call("build.gain", "x=10&y=10");
    call("build.gain", "x=10&y=10");
    // 165 seconds yield 55 oil, one per 3 seconds, plus a bonus of 5, a tenth rounded down. The 9
    // seconds of upgrading would have added 3 more if they counted, and the second gain finds
    // nothing left.
    EXPECT_EQ(me().oil, 20000 + 55 + 5);
    wait(100000);
    call("build.gain", "x=10&y=10");
    // At the earlier rate 100000 seconds would give over 33000 oil, but the payout stops at 1000,
    // again with a tenth on top.
    EXPECT_EQ(me().oil, 20060 + 1000 + 100);
}

TEST_F(Town, ObstaclesGiveTheirGemsAndGrowBack) {
    givenTown(R"({"name": "tree_1", "gems": 3, "at": [[10, 10]]})");
    call("build.clear", "x=10&y=10");
    wait(10);
    EXPECT_EQ(call("build.done", "x=10&y=10")["achievement"]["5"]["cur_point"], 1);
    EXPECT_EQ(me().gems, 1003);
    // The four objects left are those givenTown places itself; three more have appeared when the
    // map is fetched a day later.
    EXPECT_EQ(me().objects.size(), 4u);
    wait(86400);
    call("map.get_map", "fid=");
    EXPECT_EQ(me().objects.size(), 7u);
}

TEST_F(Town, TrainingStallsAtFullCampsAndGoesOnWhenOneGrows) {
    givenTown(R"({"name": "barracks", "level": 4, "at": [[10, 10]]}, {"name": "camp", "at": [[15, 15]]})",
              R"("troops": {"rifleman": 13},)");
    call("produce.soldier", "x=10&y=10&soldier=swordman&num=3");
    call("produce.soldier", "x=10&y=10&soldier=tank&num=2");
    call("produce.soldier", "x=10&y=10&soldier=swordman&num=1");
    call("produce.cancel", "x=10&y=10&id=tank&category=soldiers");
    refused("produce.soldier", "x=10&y=10&soldier=airship&num=1");
    refused("produce.soldier", "x=10&y=10&soldier=tank&num=30");
    // Four swordmen at 15 and one tank at 200 remain paid for. The cancelled tank is refunded in
    // full, and the two refused orders cost nothing.
    EXPECT_EQ(me().oil, 20000 - 4 * 15 - 200);
    wait(12);
    // The later swordman joined the first entry, making four ahead of the tank. At 5 seconds each,
    // 12 seconds finish two and leave the third started 2 seconds ago.
    EXPECT_EQ(objectAt(10, 10)["produce_soldiers"], Json::parse(R"([{"swordman": 2}, {"tank": 1}])"));
    EXPECT_EQ(objectAt(10, 10)["start_time"], now_ - 2);

    wait(1000);
    call("build.levelup", "x=15&y=15");
    // The tank waited for room despite the 1000 idle seconds. Its 25 seconds of training start
    // only when the camp's 60-second upgrade ends, so it is still absent after 84 seconds and
    // present after 85.
    wait(60 + 24);
    EXPECT_EQ(me().troops, (Counts{{"rifleman", 13}, {"swordman", 4}}));
    wait(1);
    EXPECT_EQ(me().troops["tank"], 1);

    call("produce.soldier", "x=10&y=10&soldier=rifleman&num=35");
    call("produce.soldier", "x=10&y=10&soldier=rifleman&num=10");
    call("produce.quick_done", "x=10&y=10&category=soldiers");
    // 13 from the start plus 35 and 10 queued, all finished by one call for 2 gems.
    EXPECT_EQ(me().troops["rifleman"], 58);
    EXPECT_EQ(me().gems, 998);
}

TEST_F(Town, SpellsAndResearchRunByTheClock) {
    givenTown(R"({"name": "special_house", "level": 2, "at": [[10, 10]]}, {"name": "laboratory", "at": [[15, 15]]})");
    call("produce.spells", "x=10&y=10&spells=skill_1");
    call("produce.spells", "x=10&y=10&spells=skill_2");
    EXPECT_EQ(refused("produce.spells", "x=10&y=10&spells=skill_1"), "技能数量已达上限");
    call("produce.level_up", "x=15&y=15&id=swordman&category=soldiers");
    EXPECT_EQ(refused("produce.level_up", "x=15&y=15&id=rifleman&category=soldiers"), "实验室正在进行研究");
    EXPECT_EQ(objectAt(15, 15)["level_up_id"], "swordman");

    wait(60);
    EXPECT_EQ(me().spells, (Counts{{"skill_1", 1}}));
    EXPECT_FALSE(objectAt(15, 15).contains("level_up_id"));
    // Swordman research has just ended, so the laboratory is free; this refusal is about its
    // level, not about being busy.
    EXPECT_EQ(refused("produce.level_up", "x=15&y=15&id=swordman&category=soldiers"), "实验室等级不足");
    call("produce.level_up", "x=15&y=15&id=skill_1&category=special");
    call("produce.quick_done_level_up", "x=15&y=15");
    const Json levels = call("map.get_map", "fid=")["level_info"];
    EXPECT_EQ(levels["soldiers"]["swordman"], 2);
    // The request names the category "special", while the reply lists the same skill under
    // "spells".
    EXPECT_EQ(levels["spells"]["skill_1"], 2);
    EXPECT_EQ(std::tuple(me().oil, me().iron, me().gems), std::tuple(18000, 0, 990));
}

TEST_F(Town, GemsBuyResourcesShieldsAndBooks) {
    givenTown("");
    call("transform.resource", "category=oil&num=5000");
    call("shop.buy", "category=treasure&id=iron_100");
    // The first purchase filled the iron store to max_iron, and a further one is refused.
    refused("shop.buy", "category=treasure&id=iron_100");
    call("shop.buy", "category=treasure&id=books_5");
    call("shop.buy", "category=shield&id=1d_shield");
    call("shop.buy", "category=shield&id=2d_shield");
    refused("transform.resource", "category=gem&num=5");
    const Json player = call("user.login");
    EXPECT_EQ(player["oil"], 25000);
    EXPECT_EQ(player["iron"], player["max_iron"]);
    EXPECT_EQ(player["skill_points"], 5);
    // The second shield extends the first, so one day and two days add up to three.
    EXPECT_EQ(player["protect_time"], now_ + 3 * 86400);
    // Five deductions for the five accepted purchases; the refused ones leave the gems alone.
    EXPECT_EQ(player["gem"], 1000 - 14 - 48 - 50 - 50 - 90);

    call("scene.update", "scene=scene3");
    refused("scene.update", "scene=scene7");
    EXPECT_EQ(call("map.get_map", "fid=")["storage"]["scene"]["scene3"], 1);
}

TEST_F(Town, RewardsArePaidOnceForWhatWasReallyDone) {
    givenTown(R"({"name": "machine_gun", "at": [[30, 30]]})", R"("progress": {"claimedMainTasks": 2},)");
    // With two tasks claimed, task 3 is next, but the machine_gun already standing does not fulfil
    // it. It becomes claimable once another is built.
    refused("main_task.award", "tid=3");
    call("build.place", "x=10&y=10&name=machine_gun&type=defense");
    EXPECT_EQ(call("build.quick_done", "x=10&y=10")["main_task"]["state"], 1);
    EXPECT_EQ(call("main_task.award", "tid=3")["main_task"]["task_id"], 4);
    refused("main_task.award", "tid=3");
    EXPECT_EQ(me().iron, 20000 - 200 + 500);

    EXPECT_EQ(call("achievement.award", "aid=1")["award"]["1"]["finish_point"], 5);
    // One achievement pays in steps: the first claim gives 20 gems and moves the goal to 5, the
    // second gives 60, and the third is refused.
    EXPECT_EQ(call("achievement.award", "aid=1")["award"]["1"]["state"], 0);
    refused("achievement.award", "aid=1");
    EXPECT_EQ(me().gems, 999 + 20 + 60);
}

TEST_F(Town, DailyTasksStartAfreshEachDay) {
    const std::string done =
        R"("progress": {"deedsToday": {"collect_oil": 9999, "collect_iron": 9999, "clear_obstacle": 9}},)";
    givenTown("", done);
    // The amount is read from the server's reply before claiming, so the balance check below
    // follows whatever the task offers.
    const int reward = call("attack.refresh")["task"]["1"]["gifts"]["common"]["gem"];
    EXPECT_EQ(call("task.award", "task_id=1")["task"]["1"]["state"], -1);
    refused("task.award", "task_id=1");
    refused("task.award", "task_id=2");
    EXPECT_EQ(me().gems, 1000 + reward);
    wait(86400);
    EXPECT_EQ(call("attack.refresh")["task"]["1"]["state"], 0);
}

TEST_F(Town, AnInviteCodeRewardsBothPlayersOnce) {
    const auto inviter = given("starter", R"({"player": {"id": "30000", "account": "inviter"}})");
    // The second given makes the new player the current one; the inviter's account is kept to
    // switch back to later.
    given("starter");
    // An empty code, the player's own id and an id not set up here are all refused, and none of
    // them uses up the one claim.
    for (const char* code : {"code=", "code=20000", "code=99999"}) refused("spread_code.award", code);
    EXPECT_EQ(call("spread_code.award", "code=30000")["gem"], 20);
    refused("spread_code.award", "code=10001");
    EXPECT_EQ(me().gems, 520);

    // From here on the requests and me() act for the inviter.
    account_ = inviter;
    EXPECT_TRUE(call("attack.refresh").contains("invite"));
    // The notice of a new invite is delivered once, though the invite itself stays listed and its
    // reward can still be collected.
    EXPECT_FALSE(call("attack.refresh").contains("invite"));
    EXPECT_EQ(call("invite.get_invite")[0]["uid"], "20000");
    call("spread_code.award_inbox", "fid=20000&type=reward");
    refused("spread_code.award_inbox", "fid=20000&type=reward");
    EXPECT_EQ(me().gems, 520);
}

}  // namespace
