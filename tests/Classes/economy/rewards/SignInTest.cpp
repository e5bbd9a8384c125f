/*
 * Feeds the sign-in calendar with scripted replies and checks when its window opens, where the
 * days stand and what signing, making up a day and picking a card pay. showNewYear() comes first
 * in most tests, since the buttons tapped later belong to the window it opens. It also empties the
 * request list, so a test sees only its own requests.
 */
#include "Classes/support/PanelTest.h"
#include "economy/rewards/DailySignDateManager.h"
#include "economy/rewards/SignCalendar.h"

using namespace engine;
using namespace testing;

namespace {

class SignIn : public PanelTest {
protected:
    SignIn() { connect(); }

    /// The first of January, after a December whose last day has that entry.
    void showNewYear(int yesterday, int today) {
        // Only two entries vary: the second of a two-day December and the first of January. An
        // entry of 0 is a day not yet signed.
        server.accept("sign.sign_info", fmt::format(R"({{"year": 2014, "month": 1, "day": 1, "month_days": 31,
            "last_month_days": 2, "last_month": [1, {}], "same_month": [{}], "sign_cost": 20}})",
                                                    yesterday, today));
        signIn().askForCalendar();
        settle();
        server.takeRequests();
    }

    void makeUp() {
        tapPicture("Check_renew_0.png");
        tapPicture("Check_yes_0.png");
        settle();
    }
};

TEST_F(SignIn, TheFirstReplyOpensTheWindowOnlyIfSomethingIsDue) {
    // The first reply opens the window only if one of the two entries is 0; a later one opens it
    // even when both are 1.
    const struct {
        int yesterday, today;
        bool isFirst, opens;
    } cases[] = {{1, 1, true, false}, {0, 1, true, true}, {1, 0, true, true}, {1, 1, false, true}};
    for (const auto& c : cases) {
        // A window left from the previous case would count as opened by this one.
        popups().removeAllChildren();
        hub().setisLandedDailySign(c.isFirst);
        showNewYear(c.yesterday, c.today);
        EXPECT_EQ(panelHost().hasOpenPanel(), c.opens) << c.yesterday << c.today << c.isFirst;
    }
    // The month before January 2014 lies in the year before.
    EXPECT_EQ(signIn().getBeforeMonthInfo().year, 2013);
    EXPECT_EQ(signIn().getBeforeMonthInfo().month, 12);
}

TEST_F(SignIn, TheDaysStartInTheirWeekdaysColumn) {
    // The cell checked is the second day's. A month starting on weekday 6 puts it in column 0 of
    // the next row; 7 counts as 0.
    for (const auto& [weekday, column, row] : {std::tuple{0, 1, 0}, {7, 1, 0}, {6, 0, 1}}) {
        const Node* page = make<SignCalendar>(DailySignInfo{.firstDayWeek = weekday, .monthDays = 2})->children()[0];
        EXPECT_EQ(page->children()[1]->position(), Vec2(30 + 44 * column, page->height() - 70 - 34 * row)) << weekday;
    }
}

TEST_F(SignIn, AMakeUpNeedsItsWholePrice) {
    // One gem less than the sign_cost of 20.
    hub().setGem(19);
    showNewYear(0, 0);
    makeUp();
    EXPECT_THAT(textsOf(), Contains("宝石不足"));
    EXPECT_THAT(server.takeNames(), IsEmpty());
}

TEST_F(SignIn, ARefusalChangesNothing) {
    for (const char* method : {"sign.sign_in", "sign.sign_renew"})
        server.script(method, {{R"({"return_code": 2, "data": {"msg": "不行"}})"}});
    // Exactly the price, so the make-up gets as far as the server and the refusal alone must keep
    // the gems.
    hub().setGem(20);
    showNewYear(0, 0);
    tapPicture("Check_sign_0.png");
    settle();
    makeUp();

    EXPECT_THAT(textsOf(), AllOf(Contains("不行").Times(2), Not(Contains("奖励为:"))));
    EXPECT_EQ(hub().getGem(), 20);
    EXPECT_FALSE(signIn().getIsToDaySign());
    EXPECT_TRUE(signIn().getIsShowBuQian());
}

TEST_F(SignIn, ClosingOverTheRewardStillGrantsIt) {
    server.accept("sign.sign_in", R"({"base_gifts": [["common", "gem", 7]]})");
    hub().setIsShowNotes(true);
    showNewYear(0, 0);
    tapPicture("Check_sign_0.png");
    settle();
    tapPicture("Check_close_0.png");
    EXPECT_EQ(hub().getGem(), 7);
}

TEST_F(SignIn, TheTappedCardShowsThePrizeThatTheServerChose) {
    // card_id 0 names the prize of 1 gem. The three amounts differ, so the texts tell which card
    // shows which.
    server.accept("sign.sign_in", R"({"base_gifts": [["common", "gem", 100]], "card_id": 0,
        "gift_cards": [[["", "gem", 1]], [["", "gem", 2]], [["", "gem", 4]]]})");
    hub().setIsShowNotes(true);
    showNewYear(0, 0);
    tapPicture("Check_sign_0.png");
    settle();
    tap(windowSize().at(0.25f, 0.67f));
    runSeconds(1);
    EXPECT_THAT(textsOf(), IsEmpty()) << "a tap during the deal counted";

    tap(windowSize().at(0.75f, 0.67f));
    runSeconds(0.3f);
    // The card tapped is on the right, yet it shows prize 0. The other two turn over only later.
    EXPECT_THAT(textsOf(), ElementsAre("宝石x1", "以上为额外奖励，奖励为：宝石x100 "));
    runSeconds(1);
    EXPECT_THAT(textsOf(), IsSupersetOf({"宝石x2", "宝石x4"}));
    tapPicture("Check_award_0.png");
    // 100 for signing in and 1 from the card.
    EXPECT_EQ(hub().getGem(), 101);
}

}  // namespace
