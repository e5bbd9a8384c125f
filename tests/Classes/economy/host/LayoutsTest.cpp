/*
 * Reads the layout files of the package through their panel classes and checks that names agree on
 * both sides. allLayouts pairs each path with the loader of its panel, and kUnreadLayouts holds
 * paths that have none; the first two tests read the files of these lists. The third compares the
 * lists with the package's files, so a new layout fails until it is entered in one of them.
 * Example, with a layout supplied as text, shows how a panel is bound and what happens to a wrong
 * member class, an unknown selector and an absent file.
 */
#include <set>

#include "Classes/support/PanelTest.h"
#include "app/AccountPanel.h"
#include "chat/LumoBuildTalkingWindow.h"
#include "dialog/LumoBuildMessageSelecet.h"
#include "economy/hero/LumoBuildHeroAltar.h"
#include "economy/hero/LumoBuildHeroListNode.h"
#include "economy/hero/LumoBuildHeroOverturnCards.h"
#include "economy/hero/LumoBuildHeroUpGrade.h"
#include "economy/hero/LumoBuildReceiveHero.h"
#include "economy/hud/LumoBuildFigheSettlement.h"
#include "economy/hud/LumoBuildFightVideo.h"
#include "economy/hud/LumoBuildGameFight.h"
#include "economy/hud/LumoBuildGameFriend.h"
#include "economy/hud/LumoBuildGameMenu.h"
#include "economy/hud/LumoBuildGameTutorials.h"
#include "economy/inventory/LumoBuildKnapsack.h"
#include "economy/research/LumoBuildCorpsClassUpGrade.h"
#include "economy/research/LumoBuildCorpsUpGradeIng.h"
#include "economy/research/LumoBuildPotionsClassUpGrade.h"
#include "economy/research/LumoBuildPotionsUpGradeIng.h"
#include "economy/rewards/InboxRows.h"
#include "economy/rewards/LumoBuildArchivement.h"
#include "economy/rewards/LumoBuildBattleLog.h"
#include "economy/rewards/LumoBuildCheck.h"
#include "economy/shop/GameShopLayer.h"
#include "economy/shop/LumoBuildMainShop.h"
#include "economy/shop/LumoBuildTollgateleft.h"
#include "economy/shop/LumoBuildTollgateright.h"
#include "economy/shop/ShopTabPanels.h"
#include "economy/social/ClanRows.h"
#include "economy/social/LumoBuildClanIcon.h"
#include "economy/social/LumoBuildCompileClan.h"
#include "economy/social/LumoBuildCreatName.h"
#include "economy/social/LumoBuildCreateClan.h"
#include "economy/social/LumoBuildInBox.h"
#include "economy/social/LumoBuildSearchClans.h"
#include "economy/social/LumoBuildSearchFriend.h"
#include "economy/social/PlayerRows.h"
#include "settings/LumoBuildOptions.h"
#include "settings/LumoBuildTesbrin.h"
#include "storage/Files.h"

using namespace engine;
using namespace testing;

namespace {

// The panel classes differ in type but their loaders share one, which lets a single table hold
// them.
struct Row {
    std::string path;
    LayoutLoader loader;
};

// Takes the loader from the panel class itself, so a row states just the class and the path.
template <class Panel>
Row layout(std::string path) {
    return {std::move(path), Panel::PanelLoader::loader()};
}

/// Every layout of the package with its panel class, in the order of the paths.
std::vector<Row> allLayouts() {
    // Some classes serve two files, such as Ui_Archivement and its Mini form, so a renamed member
    // has to be changed in both. Paths repeat the spelling of the files, as with Andriod beside
    // Android; a corrected one would not be found.
    return {
        layout<LumoBuildMessageSelecet>("PopupInterfaceUi/Ui_MessageSelecet.lmbi"),
        layout<LumoBuildCorpsClassUpGrade>("lmbBuildupgrade/Ui_CorpsClassUpGrade.lmbi"),
        layout<LumoBuildCorpsUpGradeIng>("lmbBuildupgrade/Ui_CorpsUpGradeIng.lmbi"),
        layout<LumoBuildPotionsClassUpGrade>("lmbBuildupgrade/Ui_PotionsClassUpGrade.lmbi"),
        layout<LumoBuildPotionsUpGradeIng>("lmbBuildupgrade/Ui_PotionsUpGradeIng.lmbi"),
        layout<GameShopLayer>("lmbResources/GameShopLayer.lmbi"),
        layout<LumoBuildTesbrin>("lmbResources/UI_Tesbrin.lmbi"),
        layout<LumoBuildArchivement>("lmbResources/Ui_Archivement.lmbi"),
        layout<LumoBuildArchivement>("lmbResources/Ui_Archivement_Mini.lmbi"),
        layout<LumoBuildBattleLog>("lmbResources/Ui_BattleLog.lmbi"),
        layout<LumoBuildCheck>("lmbResources/Ui_Check.lmbi"),
        layout<LumoBuildClan>("lmbResources/Ui_Clan.lmbi"),
        layout<LumoBuildClanIcon>("lmbResources/Ui_ClanIcon.lmbi"),
        layout<LumoBuildClanInfo>("lmbResources/Ui_ClanInfo.lmbi"),
        layout<LumoBuildCompileClan>("lmbResources/Ui_CompileClan.lmbi"),
        layout<LumoBuildCreatName>("lmbResources/Ui_CreatName.lmbi"),
        layout<LumoBuildCreateClan>("lmbResources/Ui_CreateClan.lmbi"),
        layout<LumoBuildCreateClan>("lmbResources/Ui_CreateClanMini.lmbi"),
        layout<LumoBuildFigheSettlement>("lmbResources/Ui_FigheSettlement.lmbi"),
        layout<LumoBuildFightVideo>("lmbResources/Ui_FightVideo.lmbi"),
        layout<LumoBuildFindClan>("lmbResources/Ui_FindClan.lmbi"),
        layout<LumoBuildFriends>("lmbResources/Ui_Friend.lmbi"),
        layout<LumoBuildGameFight>("lmbResources/Ui_GameFight.lmbi"),
        layout<LumoBuildGameFriend>("lmbResources/Ui_GameFriend.lmbi"),
        layout<LumoBuildGameLandOne>("lmbResources/Ui_GameLand_One.lmbi"),
        layout<LumoBuildGameLandTwo>("lmbResources/Ui_GameLand_Two.lmbi"),
        layout<LumoBuildGameMenu>("lmbResources/Ui_GameMenu.lmbi"),
        layout<LumoBuildGameTutorials>("lmbResources/Ui_GameTutorials.lmbi"),
        layout<LumoBuildReceiveHero>("lmbResources/Ui_HeroGainMsg.lmbi"),
        layout<LumoBuildHeroListNode>("lmbResources/Ui_HeroIist.lmbi"),
        layout<LumoBuildHeroUpGrade>("lmbResources/Ui_HeroUpGrade.lmbi"),
        layout<LumoBuildKnapsack>("lmbResources/Ui_Knapsack.lmbi"),
        layout<LumoBuildInBox>("lmbResources/Ui_InBox.lmbi"),
        layout<LumoBuildJoinClan>("lmbResources/Ui_JoinClan.lmbi"),
        layout<LumoBuildKnapsackMsg>("lmbResources/Ui_KnapsackMsg.lmbi"),
        layout<LumoBuildHeroOverturnCards>("lmbResources/Ui_MainMenu.lmbi"),
        layout<LumoBuildMainShop>("lmbResources/Ui_MainShop.lmbi"),
        layout<LumoBuildOptions>("lmbResources/Ui_Options.lmbi"),
        layout<LumoBuildReward>("lmbResources/Ui_Reward.lmbi"),
        layout<LumoBuildSearchClans>("lmbResources/Ui_SearchClans.lmbi"),
        layout<LumoBuildSearchClans>("lmbResources/Ui_SearchClans_Mini.lmbi"),
        layout<LumoBuildSearchFriend>("lmbResources/Ui_SearchFriend.lmbi"),
        layout<LumoBuildSearchFriend>("lmbResources/Ui_SearchFriend_Mini.lmbi"),
        layout<LumoBuildHeroAltar>("lmbResources/Ui_ShopLayer.lmbi"),
        layout<LumoBuildTollgateleft>("lmbResources/Ui_Tollgate_left.lmbi"),
        layout<LumoBuildTollgateleft>("lmbResources/Ui_Tollgate_left_Android.lmbi"),
        layout<LumoBuildTollgateright>("lmbResources/Ui_Tollgate_right.lmbi"),
        layout<LumoBuildTollgateright>("lmbResources/Ui_Tollgate_right_Andriod.lmbi"),
        layout<LumoBuildTopClanInfo>("lmbResources/Ui_TopClanInfo.lmbi"),
        layout<LumoBuildTopClans>("lmbResources/Ui_TopClans.lmbi"),
        layout<LumoBuildTopPlayers>("lmbResources/Ui_TopPlayers.lmbi"),
        layout<LumoBuildShopArmy>("lmbShopTabs/Army.lmbi"),
        layout<LumoBuildShopDecorations>("lmbShopTabs/Decorations.lmbi"),
        layout<LumoBuildShopDefenses>("lmbShopTabs/Defenses.lmbi"),
        layout<LumoBuildShopResources>("lmbShopTabs/Resources.lmbi"),
        layout<LumoBuildShopShield>("lmbShopTabs/Shield.lmbi"),
        layout<LumoBuildShopTreasure>("lmbShopTabs/Treasure.lmbi"),
        layout<LumoBuildTalkingWindow>("lmbResources/Ui_TalkingWindow480800.lmbi"),
    };
}

/// Layouts that the content table names, of popups that the game builds by hand.
constexpr const char* kUnreadLayouts[] = {"lmbBuildinfo/Ui_BuildClassInfo.lmbi",
                                          "lmbBuildinfo/Ui_DefenseClassInfo.lmbi",
                                          "lmbBuildinfo/Ui_HarvestClassInfo.lmbi", "lmbBuildinfo/Ui_MineClassInfo.lmbi",
                                          "lmbBuildupgrade/Ui_OilFieldUpGrade.lmbi"};

class Layouts : public PanelTest {};

// Reading a layout creates the panel and binds the names in the file to it. Two gaps are looked
// for: unknownNames collects names in the file that the panel does not offer, and emptyMembers
// lists members of the panel that the file left unset.
TEST_F(Layouts, EachBindsEveryNameThatItAndItsPanelUse) {
    for (const auto& [path, loader] : allLayouts()) {
        SCOPED_TRACE(path);
        std::vector<std::string> unknownNames;
        // The cast gives null both for a file that could not be read and for a root that is no
        // LayoutPanel, and the assertion ends the test before panel is used.
        auto* panel = dynamic_cast<LayoutPanel*>(readLayout(path, loader, &unknownNames));
        ASSERT_NE(panel, nullptr);
        EXPECT_THAT(unknownNames, IsEmpty());
        EXPECT_THAT(panel->emptyMembers(), IsEmpty());
    }
    // A member of the wrong class raises an alert, as the Example test shows. The check stands
    // after the loop, so a failure here does not carry the path that caused it.
    EXPECT_THAT(host.alerts, IsEmpty());
}

TEST_F(Layouts, ThoseThatNoPanelReadsAreWhole) {
    // These files have no panel class, so a bare LayoutRoot takes the panel's place and there are
    // no members to check.
    const LayoutLoader plain{"DelegatLayer", [] { return make<LayoutRoot>(); }};
    for (const char* path : kUnreadLayouts) {
        std::vector<std::string> unknownNames;
        EXPECT_NE(readLayout(path, plain, &unknownNames), nullptr) << path;
        EXPECT_THAT(unknownNames, IsEmpty()) << path;
    }
}

TEST_F(Layouts, TheTableLeavesNoneOut) {
    std::set<std::string> listed(std::begin(kUnreadLayouts), std::end(kUnreadLayouts));
    for (const Row& row : allLayouts()) listed.insert(row.path);
    for (const std::string& path : Files::list()) {
        // Reads as an implication: a file ending in .lmbi has to be listed, others do not matter.
        // The reverse, a listed path without a file, is caught by the two tests above, where the
        // read gives null.
        EXPECT_TRUE(!path.ends_with(".lmbi") || listed.contains(path)) << path;
    }
}

// Declared ahead because the loader takes Example as its template argument and Example in turn
// names the loader in its base class.
class Example;
struct ExampleLoader : LumoBuildLoaderInterface<Example> {};

// A minimal panel: runThisNode reads the layout, fills the bound members and hands its last
// argument to setUp.
class Example : public LumoBuilderInterface<Example, ExampleLoader> {
public:
    // Matches the class attribute of the Layout element in the text below.
    static constexpr char kLayoutClass[] = "Example";

    void setUp(int firstCount) { presses = firstCount; }
    void onPress() { ++presses; }
    // The strings are the names that the layout uses. OnOther is not among them, which makes it
    // the unknown selector of the test below.
    Bindings bindings() override {
        return {selector("OnPress", &Example::onPress), member("title", title), member("menu", menu)};
    }

    // The layout gives a plain Node for this name, which is no Label, so the member stays null and
    // is reported as empty.
    engine::Ref<Label> title;
    engine::Ref<Menu> menu;
    int presses = 0;
};

TEST_F(Layouts, AMemberOfTheWrongClassIsReportedAndAnUnknownSelectorDoesNothing) {
    Files::provide("test/example.xml", R"(<Layout class="Example"><Node member="title"/><Menu member="menu">
        <Item tag="0" normal="Retain_0.png" selector="OnPress" at="100 100"/>
        <Item tag="1" normal="Retain_0.png" selector="OnOther" at="400 100"/></Menu></Layout>)");
    Example* panel = scene().addChild(Example::runThisNode("test/example.xml", 10));
    ASSERT_NE(panel, nullptr);
    // The alert names this source file, so renaming the file means changing the check.
    EXPECT_THAT(host.alerts, ElementsAre(AllOf(HasSubstr("Assert error"), HasSubstr("LayoutsTest.cpp"))));
    EXPECT_THAT(panel->emptyMembers(), ElementsAre("title"));

    tap(panel->menu->child(0));
    tap(panel->menu->child(1));
    // setUp starts the count at 10 and the first item adds 1; the second item's tap finds no
    // handler.
    EXPECT_EQ(panel->presses, 11);

    EXPECT_EQ(Example::runThisNode("test/absent.xml", 0), nullptr);
    // The failed read leaves a record of the absent file, which is taken out here.
    EXPECT_THAT(Files::takeMissing(), Not(IsEmpty()));
}

}  // namespace
