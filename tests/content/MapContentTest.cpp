// Walks the configuration and the content table and looks in the package for all that they imply for the map, and
// for the sheets, pictures and layouts that the table names for the panels.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "ParticleSystemManager.h"
#include "config/Config.h"
#include "config/DefaultFolder.h"
#include "data/GameConstants.h"
#include "storage/Files.h"
#include "storage/PropertyList.h"
#include "storage/Xml.h"

namespace {

using namespace engine;
using Names = std::set<std::string>;

// Endings of the names that exist once for each of eight directions, as in "stand_ru".
constexpr const char* kWays[] = {"u", "ru", "r", "rd", "d", "ld", "l", "lu"};

const server::Config& config() {
    // Loaded on the first call and then shared by all tests of the program.
    static const server::Config config(server::defaultConfigFolder());
    return config;
}

// Returns the names as a set, so a name listed twice counts once; the comparison with the number
// of levels relies on this.
Names framesOf(const std::string& sheet) {
    const Json list = readPropertyList(sheet);
    Names frames;
    for (const Json& frame : list["frames"]) frames.insert(frame.name());
    return frames;
}

/// In any sheet of the package: the game finds a frame in whichever sheet holds it.
void expectFrame(const std::string& name) {
    // Reads every property list of the package, but only once, on the first check; later calls
    // just look the name up.
    static const Names all = [] {
        Names frames;
        for (const std::string& path : Files::list()) {
            if (path.ends_with(".plist")) frames.merge(framesOf(path));
        }
        return frames;
    }();
    EXPECT_TRUE(all.contains(name)) << "no frame " << name;
}

void expectFile(const std::string& path) { EXPECT_TRUE(Files::exists(path)) << "no file " << path; }

/// Each of `wanted` must have frames, and each frame pictures from the clip file's own sheet.
void expectAnimations(const std::string& name, Names wanted) {
    // The name is relative to the Animation folder and has no ending.
    const std::string path = "Animation/" + name + ".xml";
    const auto root = XmlElement::parseFile(path);
    // Ends only this helper when the file cannot be parsed, so the calling test goes on to its
    // next clip file.
    ASSERT_TRUE(root) << path;
    // The sheet's path is written relative to the clip file, so it has to be resolved against it
    // first.
    const Names pictures = framesOf(Files::relativePath(root->child("plists")->children.at(0).text, path));
    const auto& frames = root->child("frames")->children;
    for (const XmlElement& frame : frames) {
        EXPECT_FALSE(frame.children.empty()) << path;
        for (const XmlElement& sprite : frame.children)
            EXPECT_TRUE(pictures.contains(sprite.child("texture")->text)) << path;
    }
    for (const XmlElement& action : root->child("actions")->children) {
        // An action without an id has no frame to show, so its name stays in the set and is
        // reported as missing. The set is the helper's own copy, so erasing does not affect the
        // caller.
        if (action.child("id")) wanted.erase(action.child("name")->text);
    }
    // Comparing with an empty set makes a failure print the names that are left.
    EXPECT_EQ(wanted, Names()) << "are missing from " << path;
}

// The last number is included if the steps hit it: 0 to 359 by 30 gives 0, 30 and so on up to 330,
// which is 12 names.
Names numbered(const std::string& pattern, int first, int last, int step = 1) {
    Names names;
    for (int n = first; n <= last; n += step) names.insert(fmt::format(fmt::runtime(pattern), n));
    return names;
}

// Lists the actions that a kind's clip file must have. Anything that is not a building needs only
// "normal_lv1". Walls have a picture per level and way of joining, turrets one per angle, and
// other buildings one per level. A cannon needs 28 names: "normal_lv1", "destroyed", two for
// building, and 12 angles each for "normal" and "atk".
Names buildingAnimations(const server::Kind& kind) {
    // The degrees between two neighbouring pictures of a turret: 20 gives 18 angles and 30 gives
    // 12.
    const std::map<std::string, int> turretSteps = {
        {"machine_gun", 20}, {"fire_tower", 20}, {"cannon", 30}, {"antiaircraft_gun", 30}};
    Names names{"normal_lv1"};
    if (!kind.isBuilding()) return names;
    names.insert("destroyed");
    if (kind.name == "wall") {
        for (std::string join : {"only", "left", "right", "all"})
            names.merge(numbered("normal_lv{}_" + join, 1, kind.maxLevel));
    } else if (const auto turret = turretSteps.find(kind.name); turret != turretSteps.end()) {
        // Turret names stop at level 1 whatever the highest level of the kind is.
        names.merge(numbered("building_lv{}", 0, 1));
        for (std::string state : {"normal", "atk"}) names.merge(numbered(state + "_lv1_{}", 0, 359, turret->second));
    } else {
        // Starts at 0, unlike the finished states below, which start at level 1.
        names.merge(numbered("building_lv{}", 0, kind.maxLevel));
        names.merge(numbered("normal_lv{}", 1, kind.maxLevel));
        if (kind.type == "defense") names.merge(numbered("atk_lv{}", 1, kind.maxLevel));
    }
    return names;
}

Names unitAnimations(bool hero) {
    Names names{"wait_ld"};
    for (std::string way : kWays) {
        // Heroes have a death for each direction, other units a single "die", which the set keeps
        // once although it is inserted eight times. That makes 33 names for a hero and 26 for any
        // other unit.
        names.insert({"stand_" + way, "move_" + way, "atk_" + way, hero ? "die_" + way : "die"});
    }
    return names;
}

TEST(MapContent, WhateverStandsOnTheMapHasItsClipsNameAndPlates) {
    int checked = 0;
    for (const server::Kind& kind : config().kinds()) {
        // A kind that takes up no space does not stand on the map and needs none of this.
        if (kind.space == 0) continue;
        ++checked;
        expectAnimations("building/" + kind.name, buildingAnimations(kind));
        expectFrame(kind.name + ".png");
        for (const char* theme : GameConstants::LandThemeTextures) {
            // A plate is named by theme and size, so a kind with space 3 needs one ending in
            // "_3.png" for every theme. Size 1 is not asked for.
            if (kind.space > 1) expectFile(fmt::format("{}_{}.png", theme, kind.space));
        }
        if (!kind.isBuilding()) continue;
        // The sheets of these two kinds are not named after the kind itself.
        const std::string sheet = kind.name == "wall" ? "Wall" : kind.name == "hero_altar" ? "hero" : kind.name;
        // Exactly one picture per level: a surplus frame fails just as a missing one does.
        EXPECT_EQ(std::ssize(framesOf("Public_pictures/Build_" + sheet + ".plist")), kind.maxLevel) << kind.name;
    }
    // Keeps the test from passing because the configuration yielded few or no kinds with space.
    EXPECT_GT(checked, std::ssize(GameConstants::BuildingCodes));
}

TEST(MapContent, EveryUnitHasItsClipsAndPictures) {
    expectAnimations("army/super_tank", unitAnimations(false));
    for (const server::Kind& kind : config().kinds()) {
        if (kind.type == "soldiers") expectAnimations("army/" + kind.name, unitAnimations(false));
        if (kind.isTroop()) expectFrame(kind.name + ".png");
        if (kind.type != "hero") continue;
        // A hero's clip file is named by its "resource" text and the pictures by its "Model_ID",
        // not by the kind's name.
        expectAnimations("army/" + kind.text("resource"), unitAnimations(true));
        for (const char* stem : {"heropictures", "heroupgrade", "hreofight"}) {
            expectFrame(fmt::format("{}_{}.png", stem, kind.number("Model_ID")));
        }
    }
    // Takes any number of tables, which may differ in length, and checks each entry on its own, so
    // one run reports every missing name.
    const auto expectFrames = [](const auto&... tables) { (std::ranges::for_each(tables, expectFrame), ...); };
    using namespace GameConstants;
    expectFrames(CPictures, CcPictures, CccPictures, MmPictures, ButtonPictures, SpellIconsTiny, SpellIconsSmall,
                 SpellIconsLarge, LevelBadgePictures);
}

TEST(ContentTable, EverySheetPictureAndLayoutThatItNamesIsThere) {
    using namespace GameConstants;
    for (const char* file :
         {ShopPicturesSheet, NewUnlockerSheet, PublicPicturesSheet, BarracksGroupSheet, BuildGroupSheet,
          RetainPicturesSheet, ArticledragSheet, SceneSheet, ChatSheet, CheckSheet, EmoticonSheet, UpgradeLayouts[0]}) {
        expectFile(file);
    }
    std::ranges::for_each(BuildInfoLayouts, expectFile);
    for (const char* frame : {ArticleNumericalPicture,  ArticleNumerical1Picture,
                              ArticleNumerical0Picture, HitpointsPicture,
                              DamagePerSecondPicture,   FarmersPicture,
                              Capacity1Picture,         OilXPicture,
                              Capacity0Picture,         SteelXPicture,
                              TroopCapacityPicture,     SpellCapacityPicture,
                              UpgradeTimePicture,       ExitButton0Picture,
                              ExitButton1Picture,       UpgradeButton0Picture,
                              UpgradeButton1Picture,    UpgradeButton2Picture,
                              Background1Picture,       CtPicture}) {
        expectFrame(frame);
    }
    const auto expectFrames = [](const auto&... tables) { (std::ranges::for_each(tables, expectFrame), ...); };
    expectFrames(ShopTabPictures, AchievementIcons, ReduceButtonPictures, SpeedUpButtonPictures, SocialButtonPictures,
                 ClanTabButtonPictures);
}

TEST(MapContent, EveryShopItemHasItsPicture) {
    for (const server::Json& tab : config().forGame().at("shop")) {
        // The name is used as it stands, with no ending added. An item without "pic" makes at()
        // throw, which fails the test.
        for (const server::Json& item : tab) expectFrame(item.at("pic"));
    }
}

TEST(MapContent, EveryThemeHasItsHalves) {
    for (std::string half : {"_left", "_right"}) {
        for (const char* theme : GameConstants::MapThemeTextures320) expectFile(theme + half + ".jpg");
        for (const char* theme : GameConstants::MapThemeTextures) {
            // The second ending follows the half directly, as in "_left480320.jpg".
            for (const char* ending : {".jpg", "480320.jpg"}) expectFile(theme + half + ending);
        }
    }
}

TEST(MapContent, BattlesHaveTheirShotsAndMarks) {
    expectAnimations("bullet/cannon_bullet", {"cannon_bullet"});
    expectAnimations("effect/die", {"die"});
    expectAnimations("effect/skill_4_effect", {"attack"});
    expectAnimations("effect/effect_attack", numbered("effect_{}", 0, 3));
    // The same clip file is checked twice, for seven oil actions here and four steel actions
    // below.
    expectAnimations("effect/effect_resources", numbered("effect_oil_{}", 0, 6));
    expectAnimations("effect/effect_resources", numbered("effect_steel_{}", 0, 3));
    // These are single pictures and not clips, so it is enough that the file exists.
    for (std::string name : {"bullet/rifleman_bullet", "bullet/hero_arrow", "bullet/skill_1_bullet",
                             "bullet/skill_2_bullet", "bullet/skill_4_bullet", "army/airship_bomb", "effect/grave"}) {
        expectFile("Animation/" + name + ".png");
    }
    expectFile("Common/ally_tower.png");
    std::ranges::for_each(numbered("def_lv/{}.png", 1, 10), expectFile);
    std::ranges::for_each(numbered("Animation/effect/attack_{}.plist", 1, 4), expectFile);
}

TEST(MapContent, ObjectsHaveTheirMarksBadgesAndNumbers) {
    for (std::string frame :
         {"jc_2", "Ui_Right_0", "Ui_Right_1", "Ui_Wrong_0", "Ui_Wrong_1", "line_hp_0", "line_hp_1", "line_hp_2"}) {
        expectFrame(frame + ".png");
    }
    for (std::string file :
         {"arrows_0", "arrows_1", "buildMsgUI/train", "buildMsgUI/full", "buildMsgUI/hero_in", "buildMsgUI/hero_lv",
          "buildMsgUI/hero_skill", "buildMsgUI/oil_ready", "buildMsgUI/iron_ready", "Common/levelup_star"}) {
        expectFile(file + ".png");
    }
    // The level under a name, and the numbers that float up from the map.
    const struct {
        const char* font;
        // The characters that the font must be able to draw; the space in the first entry is one
        // of them.
        std::string_view letters;
    } fonts[] = {{"ztxiao2_0", "Level 0123456789"},
                 {"z1", "-0123456789"},
                 {"z2", "-0123456789"},
                 {"z3", "-0123456789"},
                 {"z4", "-0123456789"}};
    for (const auto& [font, letters] : fonts) {
        // A missing font reads as empty text, so the test goes on and reports each of its letters.
        const std::string description = Files::read(fmt::format("fonts/{}.fnt", font)).value_or("");
        for (const char letter : letters) {
            // The space after the number ends the code: "0" is 48, and without the space a search
            // for 4 would also find 48.
            EXPECT_NE(description.find(fmt::format("glyph code={} ", int(letter))), std::string::npos)
                << font << " '" << letter << "'";
        }
    }
}

TEST(MapContent, EveryEffectIsThere) {
    Names names{"fanwei",   "fanweipao",  "tieguan",         "base",          "barracks",      "barracks2",
                "bingying", "bingying2",  "jixiezha",        "zhangai",       "baoshi",        "yanjiu",
                "penhuo",   "dianta",     "dianji",          "relly",         "ljx_relly",     "ljx_relly_bao",
                "fushi",    "fushiqiang", "changjing_guang", "changjing_huo", "changjing_xue", "changjing_hai"};
    for (std::string withGround : {"guanghuangong", "guanghuanbao", "guanghuanjin", "shengji", "shengjiqiang",
                                   "jianzhuzha", "ls_relly", "hebao", "zhiyu", "jiaxue"}) {
        // These effects come in pairs, the effect itself and a second one ending in "_di".
        names.insert({withGround, withGround + "_di"});
    }
    // For these only the "_di" form is asked for, once per direction. With the 24 single names,
    // the 20 from the pairs and the 5 numbered ones that makes 57.
    for (std::string way : kWays) names.insert("bfx_relly_" + way + "_di");
    names.merge(numbered("yanwu_{}", 1, 5));

    ParticleSystemManager effects;
    // Has to run before the lookups, which search the definitions loaded here.
    effects.LoadParticleSystems();
    for (const std::string& name : names) EXPECT_TRUE(effects.FindDefinition(name)) << name;
}

TEST(MapContent, EverySoundIsThere) {
    for (std::string music : {"main_background", "fighting_background"}) expectFile("Audio/music/" + music + ".ogg");
    const auto expectSound = [](const std::string& name) { expectFile("Audio/sfx/" + name + ".ogg"); };
    std::ranges::for_each(GameConstants::TownEffectNames, expectSound);
    std::ranges::for_each(GameConstants::BattleEffectNames, expectSound);
    for (const server::Kind& kind : config().kinds()) {
        // Defense buildings need only the sound of an attack, while troops also need one for being
        // destroyed.
        if (kind.isTroop() || kind.type == "defense") expectSound(kind.name + "_attack");
        if (kind.isTroop()) expectSound(kind.name + "_destroy");
    }
}

}  // namespace
