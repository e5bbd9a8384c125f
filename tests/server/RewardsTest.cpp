/*
 * Plays a saved player through daily sign-ins and the backpack, moving the clock by whole days to
 * reach a month's end, missed days and a long run. What a request granted is read back from the
 * server, as the player's summary, the goods or the invite inbox. Each test calls given first,
 * since the requests are made as the account that it installs.
 */
#include "ServerTest.h"

namespace {

constexpr int kDay = 86400;

/// The clock starts on Friday, 15 January 2027.
class Rewards : public ServerTest {
protected:
    // Asks for the goods anew at each call. An unknown id gives null, whose "num" equals no
    // number, so the expectation fails without throwing.
    Json stack(const std::string& category, const std::string& id) {
        const Json goods = call("package.goods");
        for (const Json& item : goods.at(category)) {
            if (item["id"] == id) return item;
        }
        return {};
    }
};

TEST_F(Rewards, TheCalendarFollowsTheClockIntoTheNextMonth) {
    given("starter");
    wait(15 * kDay);
    call("sign.sign_in");
    EXPECT_EQ(refused("sign.sign_in"), "今天已经签到过了");
    wait(2 * kDay);
    call("sign.sign_renew");
    EXPECT_EQ(refused("sign.sign_renew"), "昨天已经签到过了");

    // 1 February 2027 is a Monday, hence 1; 1 January was a Friday, hence 5.
    const Json info = call("sign.sign_info");
    EXPECT_EQ(Json::array({info["year"], info["month"], info["day"]}), Json::array({2027, 2, 1}));
    EXPECT_EQ(Json::array({info["first_day_week"], info["last_day_week"]}), Json::array({1, 5}));
    // Days count from 0: the sign-in on the 30th sets 29, the make-up for the 31st sets 30.
    std::vector<int> january(31);
    january[29] = january[30] = 1;
    EXPECT_EQ(info["last_month"], Json(january));
    EXPECT_EQ(info["same_month"], Json(std::vector<int>(28)));
}

TEST_F(Rewards, AMakeUpCostsGemsAndGrantsTheCardThatItNames) {
    given("starter", R"({"player": {"gems": 20, "oil": 0, "iron": 0}})");
    const Json thursday = call("sign.sign_renew");
    ASSERT_EQ(thursday["gift_cards"].size(), 3);
    std::map<std::string, int> granted;
    for (const Json& gifts : {thursday["base_gifts"], thursday["gift_cards"][thursday["card_id"].get<int>()]}) {
        for (const Json& gift : gifts) granted[gift[1]] += gift[2].get<int>();
    }
    // The state began with 20 gems, so a balance equal to the gems granted means that the make-up
    // cost exactly 20.
    EXPECT_EQ(std::tuple(me().oil, me().iron, me().gems), std::tuple(granted["oil"], granted["iron"], granted["gem"]));
    EXPECT_FALSE(call("sign.sign_in").contains("gift_cards"));
}

TEST_F(Rewards, AMilestonePaysOncePerRunOfDays) {
    given("starter");
    const auto signAfter = [this](int days) {
        wait(days * kDay);
        call("sign.sign_in");
    };
    signAfter(0);
    signAfter(1);
    EXPECT_EQ(stack("coll", "supply_box")["num"], 1);

    // Signed on the 15th, 16th and 18th; the make-up fills the 17th, and the run of four pays no
    // second box.
    signAfter(2);
    call("sign.sign_renew");
    EXPECT_EQ(stack("coll", "supply_box")["num"], 1);
    EXPECT_EQ(stack("coll", "1d_shield")["t_limit"], 30);
    const Json inbox = call("invite.get_invite");
    ASSERT_EQ(inbox.size(), 3);
    EXPECT_EQ(inbox[2]["pack_type"], "decor");
    call("package.skip", "type=package&rid=" + inbox[2]["rid"].get<std::string>());
    EXPECT_EQ(call("invite.get_invite").size(), 2);
    EXPECT_EQ(stack("decor", "torch_2")["num"], 2);

    // The 19th and 20th are missed, so a new run begins on the 21st.
    signAfter(3);
    signAfter(1);
    EXPECT_EQ(stack("coll", "supply_box")["num"], 2);

    // The run stands at two days; 28 more make it 30.
    for (int day = 3; day <= 30; ++day) signAfter(1);
    EXPECT_EQ(stack("coll", "marshal_box")["num"], 1);
    EXPECT_EQ(stack("build", "oil_field")["num"], 1);
}

TEST_F(Rewards, ARefusedUseKeepsTheItem) {
    given("rewarded");
    const std::pair<const char*, const char*> cases[] = {
        {"x=21&y=21&type=defense&gid=machine_gun", "这里不能建造"},
        {"x=0&y=0&type=shield&gid=1d_shield", "这件物品已经过期"},
        {"x=0&y=0&type=shield&gid=1w_shield", "背包里没有这件物品"},
        {"x=0&y=0&type=shield&gid=marshal_box", "背包里没有这件物品"},
    };
    // refused compares only the player's summary, so the goods are compared here.
    const Json before = call("package.goods");
    for (const auto& [parameters, message] : cases) EXPECT_EQ(refused("package.use", parameters), message);
    EXPECT_EQ(call("package.goods"), before);

    call("package.dispose", "type=defense&gid=machine_gun");
    EXPECT_EQ(send("package.dispose", "type=defense&gid=machine_gun")["data"], "背包里没有这件物品");
}

}  // namespace
