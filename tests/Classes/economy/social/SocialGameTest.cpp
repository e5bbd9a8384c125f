// Replies that come while the player has moved on, against the real server.
#include "Engine.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/social/SocialNames.h"
#include "economy/social/lmlimitLayer.h"
#include "input/Keyboard.h"
#include "support/GameTest.h"

using namespace engine;

namespace {

class SocialGame : public GameTest {
protected:
    // Searches depth first and returns the item around the first sprite with that picture. It
    // gives null if there is no such sprite or its parent is not a menu item.
    static MenuItem* buttonShowing(Node* node, const std::string& picture) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (sprite && sprite->frame() && sprite->frame()->name == picture)
            return dynamic_cast<MenuItem*>(node->parent());
        for (Node* child : node->children()) {
            if (MenuItem* found = buttonShowing(child, picture)) return found;
        }
        return nullptr;
    }

    /// No frame passes, so no reply can come in between.
    void pressAtOnce(std::initializer_list<const char*> pictures) {
        for (const char* picture : pictures) {
            MenuItem* button = buttonShowing(&scene(), picture);
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_NE(button, nullptr) << picture;
            button->activate();
        }
        game().wait(0.5f);
    }

    void nameANewClan() {
        panelHost().addlimitLayer(social::kRecommendedClans, social::kCreateClan, social::kSearchClans);
        tapPicture("createclan_0.png");
        // Puts the cursor into the name field, which then receives the typed text.
        game().tap({515, 318});
        Keyboard::insert("新军");
    }
};

TEST_F(SocialGame, ADoubleTapAndTheFlagPickerDoNotDisturbAFounding) {
    logIn("developed");
    const int iron = hub().getIron();
    nameANewClan();
    // The second press and the flag picker both come before the reply to the first press.
    pressAtOnce({"clan_found_0.png", "clan_found_0.png", "clan_choose_flag_0.png"});

    // The price of 5000 is taken once, although the button was pressed twice.
    EXPECT_EQ(hub().getIron(), iron - 5000);
    EXPECT_EQ(differencesFromServer(), "");
    EXPECT_EQ(hub().getClanFlag(), 0);
    EXPECT_FALSE(panelHost().hasOpenPanel());
    // Opens the clan's page afresh, so the name comes from the saved clan and not from the form.
    panelHost().addlimitLayer(social::kOwnClan);
    game().wait(0.2f);
    EXPECT_TRUE(shows("新军"));
}

TEST_F(SocialGame, AClanPaidForAfterItsPageHasGoneIsStillFounded) {
    logIn("developed");
    // 1000 less than a clan costs, which brings up the dialog for the shortfall.
    hub().setIron(4000);
    nameANewClan();
    pressAtOnce({"clan_found_0.png"});
    ASSERT_NE(panelHost().popup(LumoBuildLayer::kShortfall), nullptr);
    // Switches to another page under the dialog, so the form with the name is gone when the gems
    // are paid. The founding must carry its own data.
    pressAtOnce({"joinclan_0.png"});
    tapPicture("button_acceleration_0.png");
    game().wait(0.5f);
    EXPECT_EQ(hub().getClan_auth(), kClanCommander);
}

TEST_F(SocialGame, TheEditorSavesTheTextThatWasChecked) {
    logIn("clan");
    panelHost().addCompleClanLayer(2);
    game().wait(0.3f);
    game().tap({515, 214});
    Keyboard::insert("新说明");
    // The flag picker takes the editor's place while the save is still unanswered. The text typed
    // above must be saved all the same.
    pressAtOnce({"clan_save_0.png", "clan_choose_flag_0.png"});
    EXPECT_FALSE(panelHost().hasOpenPanel());
    panelHost().addlimitLayer(social::kOwnClan);
    game().wait(0.2f);
    EXPECT_TRUE(shows("新说明"));
}

TEST_F(SocialGame, ADonatedTroopLeavesEvenIfThePickerHasClosed) {
    logIn("clan");
    // Taken before the donation, to show below that exactly one unit leaves the map.
    const size_t units = hub().armySpriteVector.size();
    panelHost().addNotifyLayer();
    game().wait(0.5f);
    // Opens the picker, sends one rifleman and closes the picker before the reply can arrive.
    pressAtOnce({"buttonbing_0.png", "cc_1.png", "button_exit_0.png"});
    EXPECT_EQ(hub().getArmCount("rifleman"), 14);
    // The count and the figure on the map must both drop, even without a picker to receive the
    // reply.
    EXPECT_EQ(hub().armySpriteVector.size(), units - 1);
    EXPECT_EQ(differencesFromServer(), "");
}

}  // namespace
