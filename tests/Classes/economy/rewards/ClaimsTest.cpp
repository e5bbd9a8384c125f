/*
 * Fills the hub's lists with tasks, achievements, inbox messages or battle records, builds the
 * matching panel from them, and taps it while a scripted server holds the answers. A tap only
 * sends the request; its reply is handled during settle(), which lets a test close or rebuild a
 * panel in between. The gem balance, which starts at 0, shows what was paid, while the server's
 * list of requests shows what was sent.
 */
#include "Classes/support/PanelTest.h"
#include "economy/rewards/InboxRows.h"
#include "economy/rewards/LumoBuildArchivement.h"
#include "economy/rewards/LumoBuildBattleLog.h"
#include "storage/KeyValueStore.h"

using namespace engine;
using namespace testing;

namespace {

class Claims : public PanelTest {
protected:
    Claims() {
        connect();
        for (const char* hint : {"daily", "achievement"}) KeyValueStore::shared().setBool(hint, true);
    }

    // Doubled braces are format escapes, and {0} is used twice. Key "a" gives a task "a" named
    // "done a" with state -1, so the text in a row tells which reply reached it.
    static ScriptedServer::Answer claimedTask(const char* key) {
        return {fmt::format(R"({{"data": {{"task": {{"{0}": {{"name": "done {0}", "state": -1}}}}}}}})", key)};
    }

    static void openTwoFinishedTasks() {
        // The gems differ so that each balance has one meaning: 1 is the first task, 2 the second
        // and 3 both.
        hub().taskVector = {{.key = "a", .gem = 1, .state = kGoalClaimable},
                            {.key = "b", .gem = 2, .state = kGoalClaimable}};
        panelHost().addDayTask();
    }
    // Looks the row up anew on each call, which keeps it usable after the panel has been rebuilt.
    // The task panel must be the first popup.
    static Node* taskRow(int index) { return popups().children()[0]->children()[0]->child(index); }
    static void claimTask(int index) { tap(taskRow(index)->find({0, 0})); }

    static Node* openAchievements(const char* layout = "lmbResources/Ui_Archivement.lmbi") {
        hub().achievementVector.assign(20, {.finish_point = 5});
        // These two entries are replaced whole and lose the finish_point of 5. Each carries its
        // own index as gems, so a balance of 7 can only come from entry 7 alone.
        for (int index : {3, 7}) hub().achievementVector[index] = {.state = kGoalClaimable, .gem = index};
        return popups().addChild(LumoBuildArchivement::runThisNode(layout, Rect(75, 38, 650, 352)));
    }
    static void dragUp(float distance) {
        touch(Phase::Began, {200, 100});
        touch(Phase::Moved, {200, 100 + distance});
        // The last move changes only x, so the finger has no vertical motion left when it lifts.
        touch(Phase::Moved, {201, 100 + distance});
        touch(Phase::Ended, {201, 100 + distance});
    }

    static Node* showRecord(struct_battleRecord record) {
        // The log is left with this one record, which is why index 0 is passed below.
        hub().battleRecordVector = {std::move(record)};
        return popups().addAt(LumoBuildBattleLog::runThisNode("lmbResources/Ui_BattleLog.lmbi", 0), {400, 200});
    }
};

TEST_F(Claims, EachTaskReplyGoesToItsOwnRow) {
    server.script("task.award", {claimedTask("a"), claimedTask("b")});
    openTwoFinishedTasks();
    claimTask(0);
    claimTask(1);
    // Both requests are out and neither is answered; a claim must not pay in advance.
    EXPECT_EQ(hub().getGem(), 0);
    settle();
    EXPECT_EQ(hub().getGem(), 3);
    runSeconds(1);
    EXPECT_THAT(textsOf(taskRow(0)), Contains("done a"));
    EXPECT_THAT(textsOf(taskRow(1)), Contains("done b"));
}

TEST_F(Claims, ReopeningTheTasksBeforeTheReplyPaysNothingMore) {
    openTwoFinishedTasks();
    claimTask(0);
    panelHost().removeDayTask();
    panelHost().addDayTask();
    // The rebuilt row still looks claimable because the first reply has not come. This second tap
    // must send nothing, hence one request and 1 gem below.
    claimTask(0);
    settle();
    EXPECT_EQ(hub().getGem(), 1);
    EXPECT_THAT(server.takeNames(), ElementsAre("task.award"));
}

TEST_F(Claims, ARefusedTaskPaysNothing) {
    server.script("task.award", {{R"({"return_code": 2, "data": {"msg": "不行"}})"}});
    openTwoFinishedTasks();
    claimTask(1);
    settle();
    EXPECT_THAT(textsOf(), Contains("不行"));
    EXPECT_EQ(hub().getGem(), 0);
}

TEST_F(Claims, ClaimableAchievementsComeFirstOnPhonesAndTablets) {
    for (const char* layout : {"lmbResources/Ui_Archivement.lmbi", "lmbResources/Ui_Archivement_Mini.lmbi"}) {
        auto rows = openAchievements(layout)->children();
        // y grows upwards, so descending order lists the rows from top to bottom, whatever their
        // order as children. The tag holds the index of the achievement.
        std::ranges::sort(rows, std::greater(), [](const Node* row) { return row->position().y; });
        std::vector<int> order;
        for (const Node* row : rows) order.push_back(row->tag());
        // The claimable entries 3 and 7 lead, and the others keep their order behind them.
        EXPECT_THAT(std::span(order).first(9), ElementsAre(3, 7, 0, 1, 2, 4, 5, 6, 8));
    }
}

TEST_F(Claims, AnAchievementIsSentOnceAndPaidEvenIfItsListHasClosed) {
    // The server counts achievements from 1: index 7 is sent and answered as "8".
    server.accept("achievement.award", R"({"award": {"8": {"stars": 1, "gifts": {"common": {"gem": 60}}}}})");
    Node* list = openAchievements();
    tap(list->find({7, 14, 0}));
    dragUp(10);
    // The same button after a short drag, with the first request still unanswered. It must not
    // send another.
    tap(list->find({7, 14, 0}));
    // The list is gone before the reply arrives, so the payment must not depend on any of its
    // nodes.
    list->removeFromParent();
    settle();

    const auto requests = server.takeRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].parameters.at("aid"), "8");
    // The credit is the 7 gems stored with the achievement, not the 60 in the reply.
    EXPECT_EQ(hub().getGem(), 7);
    EXPECT_EQ(hub().achievementVector[7].stars, 1);
}

TEST_F(Claims, ARefusedOrHiddenAchievementPaysNothing) {
    server.script("achievement.award", {{R"({"return_code": 2, "data": {"msg": "不行"}})"}});
    Node* list = openAchievements();
    // Row 3 is the topmost and leaves the visible part with this drag. Its tap must send nothing,
    // which leaves one request, for row 7.
    dragUp(90);
    tap(list->find({3, 14, 0}));
    tap(list->find({7, 14, 0}));
    settle();
    EXPECT_THAT(server.takeNames(), SizeIs(1));
    EXPECT_THAT(textsOf(), Contains("不行"));
    EXPECT_EQ(hub().getGem(), 0);
}

TEST_F(Claims, AnInboxRewardIsPaidWithoutItsRowAndWindow) {
    hub().messageVector = {{.type = "reward", .uid = "7", .gem = 50}};
    Node* row = popups().addAt(LumoBuildReward::runThisNode("lmbResources/Ui_Reward.lmbi", 0), {400, 200});
    tap(row->find({0, 1, 0}));
    while (row->child(0)->runningActionCount() > 0) Director::step(0.1f);
    // The row's animation has ended but the reply is still pending. An earlier payment would make
    // the check after removal meaningless, so the test stops here if there was one.
    ASSERT_EQ(hub().getGem(), 0);
    row->removeFromParent();
    settle();
    EXPECT_EQ(hub().getGem(), 50);
}

TEST_F(Claims, TheLogShowsEightKindsAndThenTheClanTroops) {
    // 3725 seconds are 3600 + 120 + 5, shown as "1h:2m:5s".
    struct_battleRecord record{.attack_time = hub().getServerTime() - 3725, .clan_soldier = true, .clan_flag = -1};
    // Six soldiers and four spells make ten kinds, two more than the strip shows. The six soldiers
    // leave room for only two spells.
    record.soldiers.assign(6, {.name = "tank", .count = 12, .level = 2});
    record.soldiers[1].name = "unknown";
    record.spells.assign(4, {.name = "skill_2", .count = 3, .level = 1});
    const Node* row = showRecord(record);

    EXPECT_THAT(textsOf(row), IsSupersetOf({"1h:2m:5s", "防御成功"}));
    const Node* strip = row->find({0, 0});
    // Five soldier counts and two spell counts: the unknown soldier has no text.
    EXPECT_THAT(textsOf(strip), ElementsAre("x12", "x12", "x12", "x12", "x12", "x3", "x3"));
    const Node *first = strip->children().front(), *last = strip->children().back();
    // The last card is eight steps from the first, so the unknown soldier still takes up a place
    // and the clan troops come ninth.
    EXPECT_NEAR(last->position().x - first->position().x, 8 * 1.05f * first->width(), 0.01f);
    EXPECT_FALSE(row->find({0, 14, 0})->isVisible());
}

TEST_F(Claims, RevengeNeedsTroops) {
    showRecord({.revenge = true, .attacker_id = "7", .clan_flag = 1});
    tapPicture("battle_log_revenge_0.png");
    settle();
    EXPECT_THAT(textsOf(), Contains("请先去兵营训练士兵后再进行战斗"));
    EXPECT_EQ(hub().getRevengeID(), "");
}

}  // namespace
