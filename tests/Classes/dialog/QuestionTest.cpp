/*
 * Puts yes-or-no questions to the player and checks what each answer sends, changes and leaves
 * open. QuestionDialog works against a scripted server with the player as a member of clan c1: ask
 * opens the dialog, yes or no taps it, and settle delivers the reply, which closes the dialog and
 * updates the clan. QuestionInTown logs in to a whole town instead, because cancelling work needs
 * a building in the global tileMapSprite.
 */
#include "Classes/support/PanelTest.h"
#include "building/SelectedBuilding.h"
#include "economy/shop/resourceFunction.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"
#include "support/GameTest.h"

using namespace engine;
using namespace testing;

namespace {

class QuestionDialog : public PanelTest {
protected:
    QuestionDialog() {
        connect();
        hub().setClanId("c1");
        hub().setClan_auth(kClanMember);
    }

    static bool isOpen() { return panelHost().popup(LumoBuildLayer::kQuestion) != nullptr; }
    static void ask(Question question, const std::string& id = {}) {
        panelHost().addmessageLayer(question, id);
        runSeconds(0.5f);
    }
    static void yes() { tapPicture("Retain_2.png"); }
    static void no() { tapPicture("Retain_0.png"); }
};

TEST_F(QuestionDialog, SendsItsRequestOnceAndClosesWithTheReply) {
    const struct {
        Question question;
        const char *title, *method, *idParameter;
    } cases[] = {{Question::JoinClan, "加入军团", "clan.join", "clan"},
                 {Question::KickMember, "踢出军团", "clan.remove_member", "member"},
                 {Question::PromoteMember, "授予职务", "clan.add_admin", "member"},
                 {Question::DemoteMember, "解除职务", "clan.remove_admin", "member"},
                 {Question::RefuseInvitation, "拒绝加入", "clan.refuse_invite", "invite_id"},
                 {Question::DeleteFriend, "删除好友？", "friend.del_friend", "fid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ask(c.question, "42");
        EXPECT_THAT(textsOf(&popups()), Contains(c.title));
        yes();
        // The dialog stays open until the reply, so a second yes is possible; it must not send a
        // second request.
        yes();
        EXPECT_TRUE(isOpen());
        settle();
        EXPECT_FALSE(isOpen());

        // Taking the requests empties the list for the next row, where again exactly one is
        // expected.
        auto requests = server.takeRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].name, c.method);
        EXPECT_EQ(requests[0].parameters[c.idParameter], "42");
    }
}

TEST_F(QuestionDialog, ARefusedLeaveKeepsTheClanAndSaysWhy) {
    server.script("clan.leave", {{R"({"return_code":3,"data":{"msg":"团长不能离开"}})"}});
    ask(Question::LeaveClan);
    yes();
    settle();
    EXPECT_EQ(hub().getClanId(), "c1");
    EXPECT_EQ(hub().getClan_auth(), kClanMember);
    EXPECT_THAT(textsOf(), ElementsAre("团长不能离开"));
}

TEST_F(QuestionDialog, ALateReplyCountsButLeavesTheNextDialogOpen) {
    server.accept("clan.leave", R"({"clan_auth":-1})");
    ask(Question::LeaveClan);
    yes();
    // No closes the dialog while clan.leave is still unanswered, and another question takes its
    // place. The late reply must clear the clan without closing EndBattle.
    no();
    panelHost().addmessageLayer(Question::EndBattle);
    settle();
    EXPECT_EQ(hub().getClanId(), kNoClan);
    EXPECT_EQ(hub().getClan_auth(), kNoClanRole);
    EXPECT_TRUE(isOpen());
}

TEST_F(QuestionDialog, CancellingWorkThatIsOverOnlySaysSo) {
    ask(Question::CancelConstruction);
    yes();
    EXPECT_THAT(textsOf(), ElementsAre("此操作已经过期"));
}

class QuestionInTown : public GameTest {
protected:
    QuestionInTown() { logIn("developed"); }
    // The pointer is global and would otherwise outlive the town's buildings into the next test.
    ~QuestionInTown() override { tileMapSprite = nullptr; }
};

TEST_F(QuestionInTown, NoLeavesAnUpgradeRunningAndYesStopsItWithARefund) {
    tileMapSprite = hub().machineGunVector.front();
    const int price = tileMapSprite->getSpriteNextLvDataFromUserData("build_cost").asInt();
    // Oil and iron are added up so that the check holds whichever of the two pays. With a price of
    // 101 the player ends 101 / 2 = 50 short, so the refund is 51.
    const int stock = hub().getOil() + hub().getIron();
    spending().executeCostResource(price, hub().getCostType("defense", "machine_gun"), tileMapSprite,
                                   NorlmalResourceFunction::Upgrade);

    panelHost().addmessageLayer(Question::CancelConstruction);
    EXPECT_TRUE(shows("是否终止正在建设中的建筑？"));
    tapPicture("Retain_0.png");
    EXPECT_EQ(hub().getBusy_worker(), 1);

    panelHost().addmessageLayer(Question::CancelConstruction);
    tapPicture("Retain_2.png");
    EXPECT_EQ(hub().getBusy_worker(), 0);
    EXPECT_EQ(hub().getOil() + hub().getIron(), stock - price / 2);
    game().wait(0.5);
    EXPECT_EQ(differencesFromServer(), "");
}

TEST_F(QuestionInTown, TheSpellQuestionNamesTheRefundAndLeavesTheMapPaused) {
    tileMapSprite = hub().specialHouseVector.front();
    panelHost().addmessageLayer(Question::CancelSpell, "skill_1");
    EXPECT_TRUE(shows("此次操作返还生产费用50%"));
    tapPicture("Retain_0.png");
    // Answering no does not give the map its touches back.
    EXPECT_FALSE(hub().getMap_layer()->isTouchEnabled());
}

}  // namespace
