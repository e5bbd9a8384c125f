/*
 * Shows troop requests from a scripted clan feed, on the clan panel and on the notice board, and
 * checks who can be sent troops and what is displayed. feed() writes the reply, open() delivers it
 * and discards the requests made so far. Rows follow the order of the feed, so a new feed can put
 * another member under the same row.
 */
#include "Classes/support/PanelTest.h"
#include "economy/social/showNotifyLayer.h"

using namespace engine;
using namespace testing;

namespace {

class ClanBoard : public PanelTest {
protected:
    ClanBoard() {
        connect();
        // Makes member 1 the player: a request with that number is the player's own.
        hub().setGID("1");
        hub().setClan_auth(kClanMember);
    }

    /// A request of each member, known by its size: ten more than the member's number.
    static std::string feed(const std::vector<int>& members) {
        // Member 2 asks for 12 places and member 3 for 13, so a text such as "0/12" tells whose
        // request is shown.
        Json records = Json::array();
        for (const int member : members) {
            records.add(Json::object({{"category", "soldier_request"},
                                      {"uid", member},
                                      {"max_housing_space", member + 10},
                                      {"soldier_record", Json::array({7, 8})}}));
        }
        return R"({"clan_info": {"clan_flag": -1}, "message": )" + records.write() + "}";
    }

    void open(const std::vector<int>& members) {
        server.accept("clan.refresh", feed(members));
        panelHost().addNotifyLayer();
        settle();
        runSeconds(0.3f);
        server.takeRequests();
    }

    // Row 0 is the top one, and each further row lies 119 lower.
    static void tapSendButton(int row) { tap(Vec2(260, 326 - 119 * row)); }
};

TEST_F(ClanBoard, OpensNoPickerWithoutTroopsOrOnTheOwnRequest) {
    open({1, 2});
    // The player's own request: the tap does not even get as far as the check for troops.
    tapSendButton(0);
    EXPECT_THAT(textsOf(), Not(Contains("请先去兵营训练士兵")));
    tapSendButton(1);
    EXPECT_THAT(textsOf(), AllOf(Contains("请先去兵营训练士兵"), Not(Contains("援兵数量:"))));
}

TEST_F(ClanBoard, ADonationKeepsToItsMemberWhileTheFeedAndThePickerChange) {
    hub().setBuilderCfg(json(R"({"data": {"soldiers": {"swordman": {"housing_space": 1}}}})"));
    hub().setArmCount("swordman", 5);
    open({2, 3});
    tapSendButton(0);
    // Swaps the two members in the next feed. The tap on row 1 below still means member 3, but
    // once the feed has arrived that row belongs to member 2.
    server.accept("clan.refresh", feed({3, 2}));
    tapPicture("button_exit_0.png");
    tapSendButton(1);
    settle();
    server.takeRequests();

    server.accept("clan.send_soldier", R"({"record": {"send_soldier_count": 4, "cur_housing_space": 4}})");
    tapPicture("cc_0.png");
    // A second tap before the reply must not send a second troop.
    tapPicture("cc_0.png");
    tapSendButton(1);
    settle();
    auto requests = server.takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].parameters["member"], "3");
    // The picker now open is for member 2. The reply to the donation to member 3 must not change
    // its counts, which stay at 0.
    EXPECT_THAT(textsOf(), IsSupersetOf({"援兵发送成功", "0/5", "0/12"}));
}

TEST_F(ClanBoard, TheNoticeBoardShowsThirtyRowsAndWhatARequestHasReceived) {
    // Ten records more than the board shows.
    server.accept("clan.refresh", feed(std::vector(40, 2)));
    auto* board = popups().addChild(make<showNotifyLayer>(), 0, LumoBuildLayer::kClanBoard);
    runSeconds(0.4f);
    settle();
    const Node* list = board->children().back();
    EXPECT_EQ(list->childCount(), 30);

    tapPicture("buttonbing_0.png");
    EXPECT_THAT(textsOf(), IsSupersetOf({"7", "8"}));
    for (int i = 0; i < 3; ++i) {
        touch(Phase::Began, {60, 10});
        touch(Phase::Moved, {60, 350});
        touch(Phase::Ended, {60, 350});
        runSeconds(1);
    }
    // The list stops after 26 row heights of 0.186 * 480 = 89.28, which leaves the last four of
    // the thirty rows in view.
    EXPECT_NEAR(list->position().y, 26 * 0.186f * 480, 0.1f);
    // Scrolling has closed the details opened above.
    EXPECT_THAT(textsOf(), Not(Contains("7")));

    tapPicture("button_prompt_2.png");
    runSeconds(0.5f);
    EXPECT_EQ(popups().childCount(), 0);
}

}  // namespace
