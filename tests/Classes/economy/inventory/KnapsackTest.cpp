/*
 * Opens the inventory on a list of shields supplied by the fake server, then presses its buttons
 * at fixed positions and compares the requests sent with what the panel shows. Using or destroying
 * an item takes effect only once the server has replied.
 */
#include "Classes/support/PanelTest.h"
#include "dialog/CMyMessageBox.h"

using namespace engine;
using namespace testing;

namespace {

class Knapsack : public PanelTest {
protected:
    Knapsack() { connect(); }

    /// Opens a collection of shields whose counts are 1, 2, 3 and so on.
    void openShields(int stacks) {
        Json list = Json::array();
        // Each stack gets a different count, so a text such as X2 tells which stack is still
        // shown.
        for (int count = 1; count <= stacks; ++count)
            list.add(Json::object({{"type", "shield"}, {"id", "2d_shield"}, {"num", count}, {"t_limit", -1}}));
        server.accept("package.goods", Json::object({{"coll", list}}).write());
        hub().setPackageType("coll");
        panelHost().addKnapsackLayer();
        settle();
        runSeconds(0.5f);
        // Discards the requests made by opening, so that later checks see just those caused by the
        // test's own presses.
        server.takeRequests();
    }

    static constexpr Vec2 kFirstDestroy{560, 306}, kFirstUse{656, 306};
};

TEST_F(Knapsack, NothingCanBePressedWhileAnItemIsDestroyed) {
    openShields(2);
    tap(kFirstDestroy);
    tapPicture("Public_pictures/yes_3.png");
    while (popups().children()[0]->child(CMyMessageBox::kTag)) Director::step(0.1f);
    // The confirmation box has gone but the reply has not been handled, so this press must send
    // nothing.
    tapPicture("knapsack_3.png");
    settle();
    EXPECT_THAT(server.takeNames(), ElementsAre("package.dispose"));
    EXPECT_THAT(textsOf(), AllOf(Contains("X2"), Not(Contains("X1"))));
}

TEST_F(Knapsack, AShieldCountsOnlyWhenTheServerAgrees) {
    server.script("package.use", {{R"({"return_code": 2, "data": {"msg": "不行"}})"}, {R"({"return_code": 0})"}});
    hub().setProtect_time(10);
    openShields(1);
    // The refused first use leaves 10 seconds. The accepted second one adds two days, 172800
    // seconds, and uses up the last item, which closes the panel.
    for (const int seconds : {10, 172810}) {
        EXPECT_TRUE(panelHost().hasOpenPanel());
        tap(kFirstUse);
        settle();
        EXPECT_EQ(hub().getProtect_time(), seconds);
    }
    EXPECT_FALSE(panelHost().hasOpenPanel());
}

TEST_F(Knapsack, AButtonScrolledUnderTheTabsIsDead) {
    openShields(9);
    touch(Phase::Began, {300, 100});
    // The last position is repeated so that the finger is at rest when it lifts and the list stays
    // moved by exactly 50.
    for (int y : {120, 150, 150}) touch(Phase::Moved, {300, y});
    touch(Phase::Ended, {300, 150});
    tap(kFirstUse + Vec2(0, 50));
    settle();
    EXPECT_THAT(server.takeNames(), IsEmpty());

    // Rows are 77 apart, so this is the second row's button, which is still clear of the tabs.
    tap(kFirstUse + Vec2(0, 50 - 77));
    settle();
    EXPECT_THAT(server.takeNames(), ElementsAre("package.use"));
}

TEST_F(Knapsack, ARefusedListLeavesNoPanel) {
    server.script("package.goods", {{R"({"return_code": 2, "data": "不行"})"}});
    panelHost().addKnapsackLayer();
    settle();
    EXPECT_THAT(textsOf(), ElementsAre("不行"));
    EXPECT_FALSE(panelHost().hasOpenPanel());
}

}  // namespace
