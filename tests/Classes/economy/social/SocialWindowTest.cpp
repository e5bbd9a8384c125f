/*
 * Drives the social window's lists through simulated touches against a scripted server. The
 * fixture connects and makes the player a clan commander, and a test changes that role through
 * belongAs where it matters. Replies are scripted before the list that asks for them is opened,
 * because open settles at once and the reply is used in that step. Most tests then tap a row to
 * raise the player popup, and check either what it offers or which request reaches the server.
 * Actions that need confirming go on through a second button, Retain_2.png.
 */
#include <tuple>

#include "Classes/support/PanelTest.h"
#include "dialog/LoadingLayer.h"
#include "economy/social/ClansUiLayer.h"
#include "economy/social/SocialNames.h"
#include "economy/social/childrenLayer.h"
#include "economy/social/lmlimitLayer.h"
#include "storage/KeyValueStore.h"

using namespace engine;
using namespace testing;

namespace {

class SocialWindow : public PanelTest {
protected:
    SocialWindow() {
        connect();
        belongAs(kClanCommander);
    }

    // Keeps role, clan id and clan flag in agreement: kNoClanRole gives kNoClan and flag -1, while
    // other roles give clan "7" and flag 2. Setting the role alone would leave a player with a
    // clan's flag but no place in it.
    static void belongAs(int role) {
        hub().setGID("1");
        hub().setClan_auth(role);
        hub().setClanId(role == kNoClanRole ? kNoClan : "7");
        hub().setClanFlag(role == kNoClanRole ? -1 : 2);
    }

    // Each row has the same number as uid and fid, 100 plus its index, so a request can be traced
    // back to its row: row 2 sends "102". The flag -1 puts the players in no clan.
    static std::string players(int count) {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i)
            rows.add(Json::object({{"uid", 100 + i}, {"fid", 100 + i}, {"auth", kClanMember}, {"clan_flag", -1}}));
        return rows.write();
    }

    // Settling lets the list's reply arrive, so a test that wants to see the time before the reply
    // calls addlimitLayer itself.
    static void open(const char* title, const char* second = "none", const char* third = "none") {
        panelHost().addlimitLayer(title, second, third);
        settle();
    }

    static Node* content() { return socialWindow()->child(lmlimitLayer::kContent); }
    static Node* playerPopup() { return panelHost().popup(LumoBuildLayer::kPlayerActions); }

    /// Of a list that is the whole content.
    static MenuItem* rowButton(int row) {
        // The first Menu among the children holds the row buttons. Without one the result is null,
        // and the tests use it unchecked, so the list must have loaded first.
        for (Node* child : content()->children()) {
            if (dynamic_cast<Menu*>(child)) return child->child<MenuItem>(row);
        }
        return nullptr;
    }

    // A single move followed at once by the lift, so the list runs on by its own speed. A positive
    // value moves the content up, towards later rows; 0.6 s is enough for it to come to rest.
    static void fling(float lastMove) {
        touch(Phase::Began, {300, 200});
        touch(Phase::Moved, {300, 200 + lastMove});
        touch(Phase::Ended, {300, 200 + lastMove});
        runSeconds(0.6f);
    }
};

TEST_F(SocialWindow, ThePopupOffersWhatTheListAndBothRolesAllow) {
    using enum childrenLayer::Action;
    using namespace social;
    // Flag 0 still means membership of a clan, and -1 means none. The clansman has 0 so that a
    // test for "greater than zero" would show up as a missing kShowClan.
    const struct_playerInfo loner{.uid = "2", .clan_flag = -1}, clansman{.uid = "2", .clan_flag = 0};
    const struct_playerInfo self{.uid = "1", .clan_flag = 2, .self = true};
    const struct_playerInfo captain{.auth = kClanCaptain}, member{.auth = kClanMember};
    // Besides the list, both roles count. A captain is offered kInvite for a clanless friend where
    // a plain member is not, and in the own clan a captain may expel a member but not another
    // captain. The commander's own row there offers nothing.
    const struct {
        const char* list;
        int ownRole;
        const struct_playerInfo& player;
        std::vector<childrenLayer::Action> actions;
    } cases[] = {
        {kFriends, kClanCaptain, loner, {kVisit, kInvite, kDeleteFriend}},
        {kFriends, kClanMember, loner, {kVisit, kDeleteFriend}},
        {kFriends, kNoClanRole, clansman, {kVisit, kShowClan, kDeleteFriend}},
        {kRecommendedFriends, kNoClanRole, loner, {kVisit, kAddFriend}},
        {kFoundFriend, kClanMember, self, {kVisit, kShowClan}},
        {kPlayerRanking, kClanMember, self, {kShowClan}},
        {kOwnClan, kClanCommander, captain, {kVisit, kDemote, kExpel, kAddFriend}},
        {kOwnClan, kClanCommander, member, {kVisit, kPromote, kExpel, kAddFriend}},
        {kOwnClan, kClanCommander, self, {}},
        {kOwnClan, kClanCaptain, member, {kVisit, kExpel, kAddFriend}},
        {kOwnClan, kClanCaptain, captain, {kVisit, kAddFriend}},
        {kOwnClan, kClanMember, member, {kVisit, kAddFriend}},
    };
    for (const auto& c : cases) {
        // actionsFor is given just the list and the player, so the own role has to be in the hub
        // before the call.
        belongAs(c.ownRole);
        EXPECT_EQ(childrenLayer::actionsFor(c.list, c.player), c.actions) << "case " << &c - cases;
    }
}

TEST_F(SocialWindow, OnlyButtonsInViewTakeTapsBeforeAndAfterAFling) {
    server.accept("clan.info", R"({"flag": -1, "members": )" + players(20) + "}");
    open(social::kOwnClan);
    // Row 3 is the last of the four that fit the view, and row 5 lies below it. A button outside
    // the view has to be disabled, or it would take taps meant for whatever is drawn there.
    EXPECT_TRUE(rowButton(3)->isEnabled());
    EXPECT_FALSE(rowButton(5)->isEnabled());

    fling(150);
    // The finger moves 150, but the list runs on to its end and stops there: 16 rows beyond the
    // first four, 16 * 440 * 0.13 = 915.2.
    EXPECT_NEAR(content()->position().y, (20 - 4) * 440 * 0.13f, 0.1f);
    EXPECT_FALSE(rowButton(3)->isEnabled());
    tap(rowButton(19));
    ASSERT_NE(playerPopup(), nullptr);
    EXPECT_GT(playerPopup()->position().y, rowButton(19)->windowBox().center().y) << "moved up into the window";

    // Scrolling back has to end at exactly 0, and it also closes the popup, whose row has moved
    // away.
    fling(-150);
    EXPECT_EQ(content()->position().y, 0);
    EXPECT_EQ(playerPopup(), nullptr);
}

TEST_F(SocialWindow, AHeaderButtonFirstClosesThePopupAndThenWorks) {
    server.accept("clan.info", R"({"members": )" + players(4) + "}");
    open(social::kOwnClan);
    tap(rowButton(3));
    // With the popup open, this tap is used up by closing it. Had it also started the leaving, the
    // second tap below would meet a different state.
    tapPicture("leader_clan_0.png");
    EXPECT_EQ(playerPopup(), nullptr);
    ASSERT_NE(socialWindow(), nullptr);

    server.accept("clan.leave", R"({"clan_auth": -1})");
    tapPicture("leader_clan_0.png");
    runSeconds(0.3f);
    tapPicture("Retain_2.png");
    settle();
    // The reply names just clan_auth, yet the flag that belongAs set to 2 has to become -1 along
    // with it.
    EXPECT_EQ(hub().getClanFlag(), -1);
}

TEST_F(SocialWindow, AFriendsButtonKeepsToItsPlayerWhenTheListIsReplaced) {
    hub().requestGetFirend(json(players(3)));
    // The list is put straight into the scene, without the window around it, so that the test can
    // hold on to it while the hub's friends change.
    auto* list = scene().addChild(make<ClansUiLayer>(Rect(0, 0, 800, 480), social::kFriends));
    const auto press = [list](int row) { tap(list->children().front()->child(row)); };
    // Player 100 goes from the hub while the three rows stay on screen. Row 0 now belongs to
    // nobody, and player 102 of row 2 has moved to index 1, so a button that looked up its player
    // by row number would miss.
    hub().friendVector.erase(hub().friendVector.begin());

    press(0);
    EXPECT_EQ(playerPopup(), nullptr);
    press(2);
    tapPicture("frienddelete_0.png");
    runSeconds(0.3f);
    tapPicture("Retain_2.png");
    settle();
    EXPECT_EQ(server.takeRequests().back().parameters["fid"], "102");
}

TEST_F(SocialWindow, ARowThatOffersNothingOpensNoPopup) {
    belongAs(kNoClanRole);
    // The window opens on the first list, the clan ranking, so that one needs a reply too before
    // the second can be chosen.
    server.accept("attack.clan_rank", R"({"top_clans": []})");
    server.accept("attack.rank", R"({"top_players": [{"uid": "1", "clan_flag": -1, "self": true},
                                                     {"uid": "2", "clan_flag": -1}]})");
    open(social::kClanRanking, social::kPlayerRanking, social::kSearchClans);
    tapPicture("topplayers_0.png");
    settle();
    // Without a clan, the own row has neither a visit nor a clan to offer, and an empty popup must
    // not appear. Row 1 is another player and can at least be visited.
    tap(rowButton(0));
    EXPECT_EQ(playerPopup(), nullptr);
    tap(rowButton(1));
    EXPECT_NE(playerPopup(), nullptr);
}

TEST_F(SocialWindow, LeavingAListBeforeItsReplyTakesTheSpinnerDown) {
    // Not through open, which would settle and let the reply remove the spinner before it is seen.
    panelHost().addlimitLayer(social::kClanRanking, social::kPlayerRanking, social::kSearchClans);
    EXPECT_NE(scene().child(LoadingLayer::kTag), nullptr);
    tapPicture("searchclan_0.png");
    settle();
    EXPECT_EQ(scene().child(LoadingLayer::kTag), nullptr);
    EXPECT_THAT(textsOf(content()), Contains("军团名称"));
}

TEST_F(SocialWindow, APlayerFoundFillsTheSearchRecordAndLeavesItsRoleAndSelfFlag) {
    KeyValueStore::shared().setBool("friend", true);  // the page's hint, which would take the first tap
    // Old values in each field that is checked later, so that a field left alone can be told from
    // one that was filled.
    hub().searchFriendInfo = {.uid = "1", .nick_name = "old", .auth = kClanCaptain, .self = true};
    open(social::kFriends);
    server.accept("friend.find_friend", R"({"fid": "205", "level": 7, "nick_name": "Mira", "cup": 1300,
                                            "clan_name": "Oaks", "clan_id": "9", "clan_flag": 3, "auth": 2})");
    tapPicture("social_search_0.png");
    settle();

    const struct_playerInfo& found = hub().searchFriendInfo;
    // The reply's fid of "205" ends up in uid; the remaining fields keep their names.
    EXPECT_EQ(
        std::tie(found.uid, found.level, found.nick_name, found.cup, found.clan_name, found.clan_id, found.clan_flag),
        std::tuple("205", 7, "Mira", 1300, "Oaks", "9", 3));
    // The reply carries an auth as well, but the record keeps the role it had before the search.
    EXPECT_EQ(found.auth, kClanCaptain);
    EXPECT_TRUE(found.self);
    EXPECT_THAT(textsOf(content()), Contains("Mira"));
}

TEST_F(SocialWindow, WithItsTouchOffNeitherItNorAnInboxRowReacts) {
    server.accept("invite.get_invite", R"([{"type": "clan", "uid": "5", "clan_id": "9", "clan_flag": -1}])");
    open(social::kBattleLog, social::kInbox);
    tapPicture("inbox_0.png");
    settle();
    // Throws away the requests made while opening, so that the checks below see just what the taps
    // cause.
    server.takeRequests();

    socialWindow()->SetTouchOpen(false);
    // A row's button, another list's button and the exit: turning off the window's touch has to
    // reach the inbox rows as well.
    for (const char* button : {"invite_accept_0.png", "battle_0.png", "button_exit_0.png"}) tapPicture(button);
    settle();
    EXPECT_THAT(server.takeNames(), IsEmpty());

    socialWindow()->SetTouchOpen(true);
    tapPicture("invite_refuse_0.png");
    // The window closes as soon as refusing is tapped, whereas the request goes out after the
    // confirmation.
    EXPECT_EQ(socialWindow(), nullptr);
    runSeconds(0.3f);
    tapPicture("Retain_2.png");
    settle();
    EXPECT_THAT(server.takeNames(), ElementsAre("clan.refuse_invite"));
}

}  // namespace
