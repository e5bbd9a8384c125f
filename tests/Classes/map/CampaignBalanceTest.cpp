/*
 * Plays campaign levels from 0 to 50 with an army built for the base level in force, and expects
 * at least one star from each. For a level, starsIn enters the mission first, because armyFor
 * depends on the base level the hub then reports, drops the troops one by one and steps the battle
 * until it ends.
 */
#include "Classes/support/TownTest.h"
#include "headless/Battlefield.h"

using namespace engine;

namespace {

/// Fights campaign levels with the full camps and the research of a player whose base matches the level's.
class CampaignBalance : public TownTest {
protected:
    void enterMission(int index) {
        hub().setMissionIndex(index);
        hub().sendMsgChangeMap(GamePlace::Mission);
        game().frame();
        // ASSERT_TRUE can leave just a function that returns void, which is why entering is a
        // helper of its own.
        ASSERT_TRUE(game().waitUntil([] { return hub().getMap_layer() && hub().getMap_layer()->isRunning(); }));
    }

    /// In the order of dropping.
    static std::vector<std::string> armyFor(int baseLevel) {
        // Both tables are indexed by base level less one, so the level has to lie between 1 and 8.
        constexpr int kHousing[] = {20, 30, 70, 80, 120, 150, 200, 240};
        constexpr int kResearch[] = {1, 1, 1, 2, 3, 3, 4, 5};
        const struct {
            const char* name;
            int fromBaseLevel, percent;
        } kMix[] = {
            {"tank", 3, 30}, {"bomber", 3, 8}, {"flamethrower", 5, 20}, {"rifleman", 2, 25}, {"swordman", 1, 100}};

        hub().armyVector.clear();
        hub().magicVector.clear();
        std::vector<std::string> army;
        int room = kHousing[baseLevel - 1];
        for (const auto& [name, fromBaseLevel, percent] : kMix) {
            if (baseLevel < fromBaseLevel) continue;
            const int size = hub().getSpritePropertyInt("soldiers", name, "housing_space");
            // The share is taken of the full camps but limited by the room left. At base level 5
            // the tanks may fill 120 * 30 / 100 = 36 places; swordman comes last with 100 percent
            // and takes what remains. Division rounds down, so a few places can stay empty.
            const int count = std::min(room, kHousing[baseLevel - 1] * percent / 100) / size;
            room -= count * size;
            hub().setArmCount(name, count);
            hub().setArmLv(name, kResearch[baseLevel - 1]);
            army.insert(army.end(), count, name);
        }
        return army;
    }

    int starsIn(int index) {
        enterMission(index);
        int dropped = 0;
        for (const std::string& troop : armyFor(hub().getBaseLv())) {
            // Steps of 5 modulo 14 spread the drops over n 16 to 29: 16, 21, 26, 17 and so on,
            // with a tile used again after 14 troops.
            Battlefield::drop(troop, {3, 16 + dropped++ * 5 % 14});
            game().step(0.1f);
        }
        // As long as a raid may last.
        for (int frame = 0; frame < 3600 && hub().getIsFighting() && !hub().armySpriteVector.empty(); ++frame)
            game().step(0.05f);
        return hub().getBattleStar();
    }
};

TEST_F(CampaignBalance, AnArmyOfTheLevelsTimeWinsIt) {
    logIn("maxed");
    for (int index = 0; index <= 50; index += 10) EXPECT_GE(starsIn(index), 1) << index;
}

}  // namespace
