// Every opening of the panel host that the game uses, in a town that has every kind of building.

#include <functional>
#include <optional>

#include "Classes/support/UnitPanelTest.h"
#include "data/Records.h"

using namespace engine;
using namespace testing;

namespace {

using Host = LumoBuildLayer;

// The town "developed" has one of each kind of building.
constexpr Tile kLabTile{34, 17}, kFactoryTile{34, 21}, kBarracksTile{17, 34}, kAltarTile{21, 14};

// Logs in to a town once per test and offers the two helpers that the table needs: a probe for the
// pause and a way to get a research going.
class Openings : public UnitPanelTest {
protected:
    Openings() {
        logIn("clan");
        // Closing the sign-in would bring up the notice board.
        hub().setIsShowNotes(true);
        hub().messageVector.push_back({.type = "hero", .uid = "1", .hero = "100", .heroSkillPoints = 4});
    }

    // Serves as the measure of the pause: an open panel that pauses the town stops the map layer
    // from taking touches.
    static bool mapTakesTouches() { return hub().getMap_layer()->isTouchEnabled(); }

    /// Has the laboratory research the smoke bomb, as its picker does.
    void startResearch() {
        // The picker works on the selected building, so it is opened on the laboratory. The first
        // tap chooses the spell and brings up its card, and the second pays for the research.
        open(kLabTile, &Host::addSelectUpgradeLayer);
        tapPicture("magic_da_2.png");
        tapPicture("research_start_0.png");
        game().wait(0.3);
        // Whatever is still open is dropped without its own close method, so that the row which
        // called this finds only the panel it opens itself.
        panelHost().getPopupContainer()->removeAllChildren();
    }
};

// Runs each row through the same cycle. For the hero altar that means selecting the building at
// {21, 14}, opening, waiting half a second, expecting a filled container and a map that ignores
// touches, then closing and expecting an empty container and a map that takes touches again.
TEST_F(Openings, EachPutsUpItsPanelAndItsCloseTakesItAway) {
    Host& host = panelHost();
    // What opening does to the map. Named values are used instead of bools so that a row which
    // departs from the default can be read on its own.
    enum Pause { kPauses, kLeavesTouches };
    // What the map is like after the close. kStaysPaused is for panels whose close leaves the
    // resuming to another panel.
    enum Resume { kResumes, kStaysPaused };
    const struct {
        const char* name;
        // The building to select before opening. Without one the selection is cleared to null.
        std::optional<Tile> building;
        std::function<void()> open;
        int tag;  ///< kNoTag when the panel has none
        // Left empty when the panel has no close call to test. The loop then empties the container
        // itself.
        std::function<void()> close;
        // The two defaults describe the usual panel, which pauses the town and resumes it on
        // closing, so only the exceptions spell these out.
        Pause pause = kPauses;
        Resume resume = kResumes;
    } rows[] = {
        {"nickname", {}, [&] { host.createName(); }, kNoTag, {}, kLeavesTouches},
        {"shop chooser",
         {},
         [&] { host.addShopLayer(ShopTab::Chooser); },
         Host::kShop,
         [&] { host.removerShopLayer(); }},
        {"shield shop", {}, [&] { host.addShopLayer(ShopTab::Shield); }, Host::kShop, [&] { host.removerShopLayer(); }},
        {"building info", kBarracksTile, [&] { host.addDelegateLayer(true); }, Host::kBuildingPopup,
         [&] { host.removeDelegateLayer(); }},
        {"barracks", kBarracksTile, [&] { host.addBarracksLayer(); }, Host::kBarracks,
         [&] { host.removeBarracksLayer(); }},
        {"spell factory", kFactoryTile, [&] { host.addSkillLayer(); }, Host::kSpellFactory,
         [&] { host.removeSkillLayer(); }},
        {"laboratory", kLabTile, [&] { host.addSelectUpgradeLayer(); }, Host::kLaboratory,
         [&] { host.removeSelectUpgradeLayer(); }},
        {"troop card",
         {},
         [&] { host.addCorpsInfoLayer(0, true); },
         Host::kTroopLevelUp,
         [&] { host.removeCorpsInfoLayer(false); }},
        {"spell card",
         {},
         [&] { host.addMagicUpGrade(0, true); },
         Host::kSpellLevelUp,
         [&] { host.removeMagicUpGrade(false); }},
        {"research under way", kLabTile,
         [&] {
             // This panel shows a research that is already running, so one has to be started
             // first. The selection is then set once more, so that the laboratory is surely the
             // selected building when the panel opens.
             startResearch();
             tileMapSprite = objectAt(kLabTile);
             host.addQuickFinshLayer();
         },
         Host::kResearchInProgress, [&] { host.removeQuickFinshLayer(); }},
        {"settings", {}, [&] { host.addSettingLayer(); }, Host::kSettings, [&] { host.removeSettingLayer(); }},
        {"gem offer", {}, [&] { host.addenterShopLayer(); }, Host::kGemOffer, [&] { host.removeenterShopLayer(); }},
        {"campaign", {}, [&] { host.addFightChoiceLayer(); }, Host::kCampaign, [&] { host.removeFightChoiceLayer(); }},
        {"social window",
         {},
         [&] { host.addlimitLayer("好友"); },
         Host::kSocialWindow,
         [&] { host.removelimitLayer(); }},
        {"player actions",
         {},
         [&] {
             host.addchildLayer({400, 240}, "好友", 0);
         },
         Host::kPlayerActions,
         [&] { host.removechildLayer(); },
         kLeavesTouches},
        {"question",
         {},
         [&] { host.addmessageLayer(Question::LeaveClan); },
         Host::kQuestion,
         [&] { host.removemessageLayer(); }},
        // Both are opened over the social window, which is still there when they close.
        {"clan editor",
         {},
         [&] { host.addCompleClanLayer(2); },
         Host::kClanEditor,
         [&] { host.removeCompleClanLayer(); },
         kPauses,
         kStaysPaused},
        {"flag picker",
         {},
         [&] { host.addClanIconLayer(false, nullptr); },
         Host::kFlagPicker,
         [&] { host.removeClanIconLayer(); },
         kPauses,
         kStaysPaused},
        {"clan board", {}, [&] { host.addNotifyLayer(); }, Host::kClanBoard, [&] { host.removeNotifyLayer(); }},
        {"speech bubble",
         {},
         [&] { host.addDialogLayer(0, "你好"); },
         Host::kSpeechBubble,
         [&] { host.removeDialogLayer(); },
         kLeavesTouches},
        {"arrow",
         {},
         [&] { host.addIndicatorLayer({}); },
         Host::kArrow,
         [&] { host.removeIndicatorLayer(); },
         kLeavesTouches},
        {"announcement", {}, [&] { host.addSetLayer(-1); }, kNoTag, [&] { host.removeSetLayer(); }},
        {"daily tasks", {}, [&] { host.addDayTask(); }, kNoTag, [&] { host.removeDayTask(); }},
        {"sign-in", {}, [&] { host.addDailySignLayer(); }, kNoTag, [&] { host.removeDailySignLayer(); }},
        {"inventory", {}, [&] { host.addKnapsackLayer(); }, kNoTag, [&] { host.removeKnapsackLayer(); }},
        {"hero altar", kAltarTile, [&] { host.addHeroAltarLayer(); }, kNoTag, [&] { host.removeHeroAltarLayer(); }},
        {"hero draw", {}, [&] { host.addLotteryLayer(); }, kNoTag, [&] { host.removeLotteryLayer(); }},
        {"duplicate hero", {}, [&] { host.addHeroConvertLayer(0); }, kNoTag, [&] { host.removeHeroConvertLayer(); }},
        {"chat", {}, [&] { host.addTalkingLayer(); }, Host::kChatWindow, [&] { host.removeTalkingLayer(); }},
    };

    // The reference is kept for the whole loop, so the host must go on using the same container
    // from the first row to the last.
    Node& container = *host.getPopupContainer();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A panel left over from the row before stops the test here, as it would falsify the
        // checks that follow. The chat row, whose window remains in the container, therefore has
        // to be the last one; new rows go above it.
        ASSERT_EQ(container.childCount(), 0);
        ASSERT_TRUE(mapTakesTouches());
        // Set for each row, also to null, so that no row can pass thanks to a building selected by
        // an earlier one.
        tileMapSprite = row.building ? objectAt(*row.building) : nullptr;

        row.open();
        game().wait(0.5);
        // A tagged panel must be found under its own tag. For an untagged one the test can only
        // tell that something has appeared in the container.
        EXPECT_TRUE(row.tag == kNoTag ? container.childCount() > 0 : host.popup(row.tag) != nullptr);
        EXPECT_EQ(mapTakesTouches(), row.pause == kLeavesTouches);
        if (!row.close) {
            container.removeAllChildren();
            // Skips the resume at the end of the loop, which is fine for a row that never paused
            // the map. A row without a close that does pause would fail the next row's touch
            // check.
            continue;
        }

        row.close();
        game().wait(0.5);
        // The chat window stays in the container for the next time.
        if (row.tag != Host::kChatWindow) {
            EXPECT_EQ(container.childCount(), 0);
        }
        EXPECT_EQ(mapTakesTouches(), row.resume == kResumes);
        // Lifts the pause that the kStaysPaused rows leave behind, since the next row insists on a
        // map that takes touches.
        host.resumeGameTouch();
    }
}

}  // namespace
