/*
 * Follows a research from the picker through the level-up card and the progress panel to the
 * finished level, checking texts, prices, pauses and the match with the server. The picker and the
 * progress panel work on the laboratory selected by open(), while the cards can also be opened
 * directly by index. A running research occupies the laboratory, so a test that starts several in
 * turn must finish each before the next.
 */
#include "Classes/support/UnitPanelTest.h"
#include "economy/research/UnitKind.h"
#include "sprite/SpriteModel.h"

using namespace engine;
using namespace testing;

namespace {

constexpr char kTank[] = "button_head_4.png", kSmoke[] = "magic_da_2.png";
constexpr char kPay[] = "research_start_0.png", kFinish[] = "research_finish_0.png";

class Research : public UnitPanelTest {
protected:
    Research() { logIn("spell-making"); }

    TileMapSprite* openPicker() { return open(kLaboratory, &LumoBuildLayer::addSelectUpgradeLayer); }
    void startResearch(const char* icon) {
        openPicker();
        tapPicture(icon);
        tapPicture(kPay);
    }

    static Node* widget(int panel, int tag) { return panelHost().popup(panel)->find({0, tag}); }
    /// The texts of a card's shown labels, in the order of their tags.
    static std::vector<std::string> cardTexts(int panel) {
        std::vector<std::string> texts;
        // Stops at the first tag that is not there, so a card's tags have to run on from 0 without
        // a gap. Pictures and hidden labels are passed over.
        for (int tag = 0; widget(panel, tag); ++tag) {
            auto* label = dynamic_cast<Label*>(widget(panel, tag));
            if (label && label->isVisible()) texts.push_back(label->text());
        }
        return texts;
    }
};

TEST_F(Research, TheCatalogueBearsWithWhatItHasNoEntryFor) {
    EXPECT_EQ(kTroopKinds.indexOf("airplane"), 8);
    // An unknown name gives 0, which is also the index of the first kind, so the result alone
    // cannot tell the two apart.
    EXPECT_EQ(kSpellKinds.indexOf("airplane"), 0);
    // Five unlocks count as 4, and a value that is not a list as none. In the same way level 6
    // below gets the badge of level 5.
    EXPECT_EQ(kSpellKinds.unlockedBy(Json::array({1, 2, 3, 4, 5})), 4);
    EXPECT_EQ(kSpellKinds.unlockedBy("skill_1"), 0);
    hub().setArmLv("skill_1", 6);
    EXPECT_EQ((UnitKind{&kSpellKinds, 0}.badgePicture()), "lv_5.png");
}

TEST_F(Research, ATroopsCardShowsItsFiguresAndInTheLaboratoryTheirGains) {
    constexpr int kCard = LumoBuildLayer::kTroopLevelUp;
    panelHost().addCorpsInfoLayer(3, true);
    EXPECT_THAT(cardTexts(kCard), ElementsAre("坦克(等级 1)", "伤害:  40", "血量: 450", "消耗:  200", "攻击目标:",
                                              "伤害类型:", "攻击类型:", "占用人口:", "训练时间:", "移动速度:", "防御",
                                              "单体", "地面", "5", "25s", "48"));
    EXPECT_EQ(widget(kCard, 4)->scaleX(), 0);
    panelHost().removeCorpsInfoLayer(false);

    // The flag false asks for the laboratory's form of the card, with each gain written after the
    // present figure, as in 40+10, and with the price and duration.
    panelHost().addCorpsInfoLayer(3, false);
    EXPECT_THAT(cardTexts(kCard),
                IsSupersetOf({"是否升级坦克到2级 ?", "伤害:  40+10", "血量: 450+100", "15m", "8000"}));
    EXPECT_FLOAT_EQ(widget(kCard, 4)->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(widget(kCard, 5)->scaleX(), 0.4f);
    panelHost().removeCorpsInfoLayer(false);

    panelHost().addCorpsInfoLayer(7, false);
    EXPECT_THAT(cardTexts(kCard), Contains("伤害:  30+7")) << "the healer's";
}

TEST_F(Research, ASpellsCardReadsTheModeKeysTheOtherWayRound) {
    startResearch(kSmoke);
    // This panel needs a research in progress, and it shows the gains together with the time left
    // and the price in gems.
    open(kLaboratory, &LumoBuildLayer::addQuickFinshLayer);
    EXPECT_THAT(cardTexts(LumoBuildLayer::kResearchInProgress),
                ElementsAre("快速完成烟雾弹到2级 ?", "伤害:  6+1", "消耗:  2500+900", "伤害类型:", "生产时间:",
                            "使用目标:", "地空", "1m:30s", "群体", "时间:", "1h:0m", "快速完成", "20"));
}

TEST_F(Research, ThePickerRefusesAKindAtItsTopLevelOrBeyondTheLaboratory) {
    hub().setArmLv("tank", 5);
    openPicker();
    // The tank is at its top level here, but the laboratory is too low as well, and that reason
    // wins. Only after its level is raised does the text for the top level appear.
    EXPECT_FALSE(shows("已满级")) << "the laboratory's level is asked about first";
    panelHost().removeSelectUpgradeLayer();

    objectAt(kLaboratory)->getSpriteModel()->setProperty("lv", "5");
    // One short of the price of 3000, which turns it red, while iron that exactly equals its price
    // counts as enough and stays white.
    hub().setOil(2999);
    hub().setIron(16000);
    openPicker();
    tapText("已满级");
    EXPECT_FALSE(isOpen(LumoBuildLayer::kTroopLevelUp));
    EXPECT_EQ(labelOf("3000")->color(), kRed);
    EXPECT_EQ(labelOf("16000")->color(), kWhite);
}

TEST_F(Research, TheMapStaysPausedUnderTheShortfallDialog) {
    hub().setOil(100);
    hub().setIron(100);
    for (const char* icon : {kTank, kSmoke}) {
        startResearch(icon);
        // The shortfall dialog must be the only popup, so the picker and the card have gone. Their
        // going must not resume the map while the dialog is open.
        EXPECT_EQ(panelHost().getPopupContainer()->childCount(), 1);
        ASSERT_TRUE(isOpen(LumoBuildLayer::kShortfall));
        EXPECT_FALSE(map().isTouchEnabled());

        tapPicture("button_exit_0.png");
        EXPECT_TRUE(map().isTouchEnabled());
        EXPECT_FALSE(objectAt(kLaboratory)->isLvUping());
    }
}

TEST_F(Research, FinishingCostsWhatIsLeftAtThePressAndNothingOnceItHasEnded) {
    const struct {
        const char* icon;
        const char* id;
        // Seconds to let pass with the panel open, and the gems then due. The tank takes 15
        // minutes, so after 890 seconds 10 are left and cost 1 gem. The engineer takes 3 minutes,
        // so after 190 the research has ended and nothing is charged.
        int wait, gems;
    } cases[] = {{kTank, "tank", 890, 1}, {"button_head_3.png", "engineer", 190, 0}};
    for (const auto& [icon, id, wait, gems] : cases) {
        const int before = hub().getGem();
        startResearch(icon);
        open(kLaboratory, &LumoBuildLayer::addQuickFinshLayer);
        game().skip(wait);
        tapPicture(kFinish);
        game().frame();
        EXPECT_EQ(before - hub().getGem(), gems) << id;
        EXPECT_EQ(hub().getArmyLv(id), 2) << id;
        EXPECT_TRUE(map().isTouchEnabled());
        // The level and the gems must agree on both sides, including when the research ran out
        // while its panel was open.
        EXPECT_EQ(differencesFromServer(), "");
    }
}

TEST_F(Research, TooFewGemsToFinishLeaveTheOfferOverAStillTownAndTheResearchRunning) {
    startResearch(kSmoke);
    open(kLaboratory, &LumoBuildLayer::addQuickFinshLayer);
    // Emptied after the panel has opened, so the check has to be made at the press.
    hub().setGem(0);
    tapPicture(kFinish);
    EXPECT_TRUE(shows("宝石不足"));
    EXPECT_FALSE(map().isTouchEnabled());
    EXPECT_TRUE(objectAt(kLaboratory)->isLvUping());
    EXPECT_EQ(hub().getArmyLv("skill_2"), 1);
}

TEST_F(Research, OnTheSmallScreenEachCardScalesOnlyWhatItsOwnRuleSays) {
    hub().setDevice_platform(kSmallScreenPlatform);
    hub().setAndroidscaleX(0.5f);
    hub().setAndroidscaleY(0.8f);
    const auto scaleOf = [](int panel, int tag) {
        return Vec2(widget(panel, tag)->scaleX(), widget(panel, tag)->scaleY());
    };

    panelHost().addCorpsInfoLayer(3, false);
    for (const int tag : {0, 1, 10, 21, 23, 24})
        EXPECT_EQ(scaleOf(LumoBuildLayer::kTroopLevelUp, tag), Vec2(0.5f, 0.8f)) << tag;
    panelHost().removeCorpsInfoLayer(false);
    panelHost().addMagicUpGrade(1, false);
    // The same screen factors apply, but the spell card leaves these widgets at their normal size,
    // unlike the troop card above.
    for (const int tag : {0, 1, 7, 14, 15}) EXPECT_EQ(scaleOf(LumoBuildLayer::kSpellLevelUp, tag), Vec2(1, 1)) << tag;
    panelHost().removeMagicUpGrade(false);

    for (const char* icon : {kTank, kSmoke}) {
        startResearch(icon);
        open(kLaboratory, &LumoBuildLayer::addQuickFinshLayer);
        // Compares addresses, which works because the loop takes its values from these same
        // constants.
        const bool troop = icon == kTank;
        // The troop's widget is scaled by the inverse of the screen factors, 1 / 0.5 = 2 and 1 /
        // 0.8 = 1.25. The spell's stays at 1.
        EXPECT_EQ(scaleOf(LumoBuildLayer::kResearchInProgress, troop ? 25 : 16), troop ? Vec2(2, 1.25f) : Vec2(1, 1));
        EXPECT_EQ(scaleOf(LumoBuildLayer::kResearchInProgress, 0), Vec2(1, 1));
        panelHost().removeQuickFinshLayer();
        // Ends the research at once, so that the laboratory is free for the next icon.
        objectAt(kLaboratory)->quicklvUpArmyAndMagic();
    }
    // Puts the platform back, so that the small-screen rules do not stay switched on in hub().
    hub().setDevice_platform(0);
}

TEST_F(Research, AResearchedLevelShowsInTheNextBattle) {
    startResearch("button_head_3.png");
    // One second more than the engineer's 3 minutes, so the research is over before the troop is
    // trained.
    game().skip(181);
    open(kBarracks, &LumoBuildLayer::addBarracksLayer);
    // Trains an engineer, speeds up the training so that it is ready at once, and goes on to the
    // attack.
    for (const char* button : {"button_head_3.png", "button_acceleration_0.png", "hud_attack_0.png"})
        tapPicture(button);
    game().tapOn(Screen::Kind::Picture, "level_0.png", 1);
    tapPicture("attack_button_0.png");
    ASSERT_TRUE(game().waitUntil([] { return Screen().showsPicture("fight_end_0.png"); }));
    game().wait(2);
    // Chooses the first card of the strip, which the tap on the map then drops.
    game().tap({54, 60});
    tapTile({4, 22});

    ASSERT_THAT(hub().armySpriteVector, SizeIs(1));
    // Read from the troop on the field, so the new level must have reached the battle and not just
    // the cards.
    EXPECT_EQ(hub().armySpriteVector.front()->getSpriteModel()->getPropertyForInt("damage"), 17);
}

}  // namespace
