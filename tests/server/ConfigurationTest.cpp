// The server checks single values as it starts (play/ConfigRules.cpp). These are the rules between the tables.
#include "Economy.h"
#include "GemPrices.h"
#include "ServerTest.h"

namespace {

// The order is part of the check: level n of the barracks must offer exactly the first n of these
// names, so a new troop belongs where its barracks level unlocks it.
const std::vector<std::string> kTroops = {"swordman", "rifleman",     "engineer",       "tank",    "bomber",
                                          "airship",  "flamethrower", "medicalballoon", "airplane"};
const std::vector<std::string> kSpells = {"skill_1", "skill_2", "skill_3", "skill_4"};
const char* const kBuildingTypes[] = {"base", "resources", "military", "defense", "wall"};

// Levels are keyed by their number written as text. A missing level makes at() throw, so a gap in
// a table fails the test instead of passing unseen.
const Json& level(const Json& kind, int number) { return kind.at(std::to_string(number)); }
int maxLevel(const Json& kind) { return kind.at("max_level"); }

class Configuration : public ServerTest {
protected:
    // The comma runs given("new") first and drops its result; data_ then takes the reply of the
    // call after it.
    Configuration() : data_((given("new"), call("config.get_config"))), base_(data_.at("base").at("base")) {}

    /// The most iron, and oil, that can be stored at a base level.
    int capacityAt(int baseLevel) const {
        const Json& store = data_.at("resources").at("iron_plant");
        // Climbs from level 1 while the next store level is open at this base level. If levels 1,
        // 2 and 3 asked for base levels 1, 2 and 4, base level 3 would stop at 2.
        int best = 1;
        while (best < maxLevel(store) && level(store, best + 1).at("base_level") <= baseLevel) ++best;
        const int stores = level(base_, baseLevel).at("can_place").at("resources").at("iron_plant");
        return rules::kBaseStorage + stores * level(store, best).at("max_store").get<int>();
    }

    // Must stay declared above base_, which refers into it: members are initialised in the order
    // of their declaration.
    const Json data_;
    const Json& base_;
};

TEST_F(Configuration, EveryLevelCanBeReached) {
    for (const char* type : kBuildingTypes) {
        for (const auto& [name, kind] : data_.at(type).items()) {
            EXPECT_GE(level(kind, 0).at("hitpoints"), 100) << name;
            for (int n = 1; n <= maxLevel(kind); ++n) {
                // The base is paid for from the storage of the level before it, so its level 5
                // must fit what base level 4 holds. Level 1 has none before it and is measured
                // against base level 1. Other buildings name the base level they need.
                const int baseLevel = name == "base" ? std::max(1, n - 1) : level(kind, n).at("base_level").get<int>();
                EXPECT_LE(level(kind, n).at("build_cost"), capacityAt(baseLevel)) << name << " " << n;
                EXPECT_TRUE(level(kind, n).at("gifts").at("common").at("exp").is_number());
            }
        }
    }
    const Json& laboratory = data_.at("military").at("laboratory");
    for (const auto& [type, names] : {std::pair("soldiers", kTroops), std::pair("special", kSpells)}) {
        for (const std::string& name : names) {
            const Json& kind = data_.at(type).at(name);
            for (int n = 1; n <= maxLevel(kind); ++n) {
                EXPECT_LE(level(kind, n).at("laboratory_level"), maxLevel(laboratory)) << name;
                // Upgrades of troops and spells are measured against the highest base level, not
                // the level at which they open.
                EXPECT_LE(level(kind, n).at("upgrade_cost"), capacityAt(maxLevel(base_))) << name;
            }
            // The last two levels must ask for the same laboratory level.
            EXPECT_EQ(level(kind, maxLevel(kind)).at("laboratory_level"),
                      level(kind, maxLevel(kind) - 1).at("laboratory_level"));
        }
    }
}

TEST_F(Configuration, TheShopAgreesWithTheBaseLevels) {
    for (const char* tab : {"resources", "army", "defenses"}) {
        for (const Json& item : data_.at("shop").at(tab)) {
            const std::string type = item.at("type"), name = item.at("name");
            // The builder's table is under "worker" and is looked at after the loop.
            if (name == "builder") continue;
            int before = 0;
            for (int n = 1; n <= maxLevel(base_); ++n) {
                const int allowed = level(base_, n).at("can_place").at(type).at(name);
                // The first base level that allows a building must be the one its own level 1 asks
                // for, and no later level may take it away.
                EXPECT_EQ(allowed > 0, level(data_.at(type).at(name), 1).at("base_level") <= n) << name << " " << n;
                // add_building holds the increase over the level before, and a missing name counts
                // as 0. Allowed counts of 1, 1 and 3 need entries of 1, 0 and 2. The hero_altar
                // must never show an increase.
                EXPECT_EQ(level(base_, n).at("add_building").value(name, 0),
                          name == "hero_altar" ? 0 : allowed - before);
                before = allowed;
            }
        }
    }
    EXPECT_EQ(level(data_.at("worker").at("builder"), 1).at("build_cost").size(), 5u);
    for (const auto& [name, shield] : data_.at("shield").items())
        EXPECT_EQ(shield.at("protect_time"), rules::shieldSeconds(name));
}

TEST_F(Configuration, BarracksAndFactoryUnlockTheirKindsInOrder) {
    const Json& military = data_.at("military");
    for (const auto& [name, kinds] : {std::pair("barracks", kTroops), std::pair("special_house", kSpells)}) {
        // Stops the test here on a mismatch, since the loop below looks up one building level for
        // each kind.
        ASSERT_EQ(maxLevel(military.at(name)), std::ssize(kinds));
        for (int n = 1; n <= std::ssize(kinds); ++n) {
            // The whole list is compared, order included: barracks level 3 must give swordman,
            // rifleman, engineer.
            EXPECT_EQ(level(military.at(name), n).at("can_produce"),
                      Json(std::vector(kinds.begin(), kinds.begin() + n)));
        }
    }
    for (int n = 1; n <= std::ssize(kSpells); ++n) {
        EXPECT_EQ(level(military.at("special_house"), n).at("max_num"), n);
        EXPECT_EQ(data_.at("special").at(kSpells[n - 1]).at("cancel"), military.at("special_house").at("cancel"));
    }
}

TEST_F(Configuration, HeroesAndTheDecoyHaveATableAtEveryLevel) {
    // Hero keys must come out as 100, 101, 102 and so on, with no gap.
    int id = 100;
    for (const auto& [key, hero] : data_.at("hero").items()) {
        EXPECT_EQ(key, std::to_string(id++));
        // A hero's skill needs a table at the hero's own highest level.
        EXPECT_TRUE(
            level(data_.at("hero_skill").at(hero.at("Skill").get<std::string>()), maxLevel(hero)).contains("Time"));
        const Json& altar = data_.at("military").at("hero_altar");
        EXPECT_EQ(level(altar, maxLevel(altar)).at("hero_level_cap"), maxLevel(hero));
    }
    // Each level n of skill_3 needs a tank table at level 30 + n, so level 1 looks up tank level
    // 31.
    for (int n = 1; n <= maxLevel(data_.at("special").at("skill_3")); ++n) {
        EXPECT_GT(level(data_.at("soldiers").at("tank"), 30 + n).at("hitpoints"), 0);
    }
    EXPECT_GT(level(data_.at("user_level"), 99).at("exp"), 0);
}

TEST(GemPrices, FollowTheirBands) {
    // The pairs sit on both sides of a step or a band's edge. A price can fall as an edge is
    // crossed: 86400 seconds cost 260 gems, 86401 cost 256.
    const std::pair<float, int> times[] = {{0, 1},       {245, 1},     {246, 2},      {3600, 20},    {3601, 21},
                                           {86400, 260}, {86401, 256}, {259200, 525}, {259201, 506}, {604800, 967}};
    for (const auto& [seconds, gems] : times) EXPECT_EQ(getGamfromTime(seconds), gems) << seconds;
    // The same for amounts: 1016874 costs 609 and 1016875 costs 605. All these whole numbers are
    // small enough for a float to hold exactly.
    const std::pair<float, int> amounts[] = {{0, 1},      {211, 1},     {212, 2},       {888, 5},       {9774, 25},
                                             {50000, 69}, {99550, 125}, {1016874, 609}, {1016875, 605}, {2000000, 867}};
    for (const auto& [amount, gems] : amounts) EXPECT_EQ(getGamfromRes(amount), gems) << amount;
}

}  // namespace
