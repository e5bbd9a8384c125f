/*
 * Sets up small battlefields and checks who takes how much damage, and when. A test describes the
 * field and its supply, enters the battle, drops units and lets game time pass. Dummies serve as
 * victims or are told directly whom to attack, so their behaviour does not blur the count, while
 * units dropped normally act for themselves. The turning of turrets is tested apart, as a plain
 * calculation without a battle.
 */
#include "Classes/support/BattleTest.h"
#include "sprite/Turrets.h"

using namespace engine;
using namespace testing;

namespace {

class Fighting : public BattleTest {};

TEST(Turrets, TurnTheShortWay) {
    const struct {
        int angle, goal, step, next;
    } cases[] = {{340, 0, 20, 0}, {0, 330, 30, 330}, {0, 180, 20, 20}, {180, 0, 20, 160}, {40, 240, 20, 20}};
    for (const auto& c : cases) EXPECT_EQ(turnedToward(c.angle, c.goal, c.step), c.next) << c.angle << " " << c.goal;
}

TEST_F(Fighting, TheFirstHitComesAfterHalfAPeriodAndAPreferredTargetTakesMore) {
    field.add("iron_plant", {20, 20}).add("barracks", {20, 24}).supply("engineer", 1);
    enter();
    const auto engineer = dropDummy("engineer", {18, 22});
    const int damage = get(engineer, "damage");
    for (const auto& [corner, blow] : {std::pair{Tile{20, 20}, 2 * damage}, {Tile{20, 24}, damage}}) {
        engineer->attack(objectAt(corner));
        // The checks fall at 0.45, 0.9, 1.35 and 1.8 seconds. Hits at 0.5 and 1.5 give 0, 1, 1 and
        // 2, whereas a first hit after a full period would still be absent at 0.9.
        for (const int hits : {0, 1, 1, 2}) {
            game().wait(0.45);
            EXPECT_EQ(damageTo(objectAt(corner)), hits * blow);
        }
    }
}

TEST_F(Fighting, LootFollowsTheHitPointsAndStarsTheDestruction) {
    field.add("oil_field", {10, 10}, 1, Json::object({{"resource", 1000}})).add("base", {20, 20});
    field.add("iron_plant", {30, 30}).add("wall", {5, 5});
    enter();
    map().callback_ReadybattleCountdown();
    TileMapSprite* well = objectAt({10, 10});
    // With a known amount of hit points, a blow of a quarter yields a quarter of the loot, 250 of
    // 1000.
    makeTough(well);
    EXPECT_FALSE(well->attacked(kTough / 4));
    EXPECT_EQ(hub().getRobOil(), 250);
    EXPECT_TRUE(well->attacked(kTough));
    // A ruin can be hit again, but the loot stays at 1000 and the share at 33.
    EXPECT_TRUE(well->attacked(kTough));
    objectAt({5, 5})->attacked(kTough);
    // One of three buildings is 33 percent with the fraction dropped. The wall has fallen as well
    // but does not count towards the share.
    EXPECT_THAT((std::tuple{hub().getRobOil(), hub().getRobPer(), hub().getBattleStar()}), FieldsAre(1000, 33, 0));

    objectAt({20, 20})->attacked(kTough);
    // The base brings another 1000 oil, and its fall at 66 percent gives two stars at once; the
    // third comes with 100 percent.
    EXPECT_THAT((std::tuple{hub().getRobOil(), hub().getRobPer(), hub().getBattleStar()}), FieldsAre(2000, 66, 2));
    objectAt({30, 30})->attacked(kTough);
    EXPECT_THAT((std::tuple{hub().getRobIron(), hub().getRobPer(), hub().getBattleStar()}), FieldsAre(2000, 100, 3));
    // Three buildings and the wall, with the well listed once in spite of its extra blow.
    EXPECT_EQ(hub().attackedSpriteVector.size(), 4u);
}

TEST_F(Fighting, EveryDefenceHitsAtItsOwnRate) {
    const struct {
        const char *defence, *victim;
        float seconds;
        int hits;
    } cases[] = {
        {"machine_gun", "tank", 1.8f, 4}, {"twomode_gun", "airship", 1.5f, 1},      {"cannon", "tank", 4.2f, 1},
        {"fire_tower", "tank", 1.6f, 2},  {"antiaircraft_gun", "airship", 1.5f, 1}, {"x_tower", "tank", 2.5f, 1}};
    for (const auto& c : cases) {
        // A new field for each case, because add only extends the existing one and the earlier
        // defences would shoot as well.
        field = Battlefield().add(c.defence, {20, 20}).supply(c.victim, 1);
        enter();
        const auto victim = dropDummy(c.victim, {16, 21});
        game().wait(c.seconds);
        // Damage is counted in multiples of the weapon's own value, so a change of its strength
        // does not break the test, but a change of its rate does.
        EXPECT_EQ(damageTo(victim), c.hits * get(objectAt({20, 20}), "damage")) << c.defence;
    }
}

TEST_F(Fighting, ACannonSparesWhatIsTooNearAndItsShellOutlivesIt) {
    field.add("cannon", {20, 20}).add("barracks", {40, 40}).supply("tank", 2);
    enter();
    const auto near = dropDummy("tank", {18, 21});
    game().wait(8);
    // Eight seconds would be enough for a shot, as the cannon reaches its first hit within 4.2
    // seconds at a longer distance.
    EXPECT_EQ(damageTo(near), 0);

    for (const bool battleEnds : {false, true}) {
        enter();
        TileMapSprite* cannon = objectAt({20, 20});
        const auto hit = dropDummy("tank", {14, 21}), beside = dropDummy("tank", {13, 21});
        for (TileMapSprite* tank : hub().armySpriteVector) set(tank, "move_speed", 1);
        ASSERT_TRUE(game().waitUntil([&] { return cannon->getSpriteModel()->state() == "atk"; }));
        // Both branches of the conditional must be void, hence the cast. They act as soon as the
        // cannon is seen attacking, while its shell has still to land.
        battleEnds ? hub().callbackBattleOver() : static_cast<void>(cannon->attacked(kTough));
        game().wait(10);
        // A shell in flight still strikes when its cannon is destroyed, but does no harm once the
        // battle is over.
        const int damage = battleEnds ? 0 : get(cannon, "damage");
        EXPECT_EQ(damageTo(hit), damage);
        // One tile beside the target is already outside the blast.
        EXPECT_EQ(damageTo(beside), 0);
    }
}

TEST_F(Fighting, ABomberStrikesOnceAndDies) {
    field.add("wall", {20, 20}, 5).add("barracks", {40, 40}).supply("bomber", 2);
    enter();
    const auto bomber = drop("bomber", {16, 20});
    ASSERT_TRUE(falls(bomber));
    // Against a wall the bomber's damage counts twenty times, and the wall is of a level that is
    // still there to be measured.
    EXPECT_EQ(damageTo(objectAt({20, 20})), 20 * get(bomber, "damage"));
    EXPECT_THAT(hub().armySpriteVector, IsEmpty());
}

TEST_F(Fighting, ABalloonHealsThoseAroundItsTargetUpToTheirMaximum) {
    field.add("barracks", {40, 40}).supply("tank", 3).supply("medicalballoon", 1);
    enter();
    const auto target = dropDummy("tank", {10, 10}), beside = dropDummy("tank", {11, 10});
    const auto away = dropDummy("tank", {14, 10});
    for (TileMapSprite* tank : {target.get(), beside.get(), away.get()}) tank->attacked(50);
    const auto balloon = drop("medicalballoon", {8, 10});
    game().wait(2);
    EXPECT_NE(balloon->displayedFrame(), nullptr) << "dropped within reach, it has never moved";
    // Of 50 points lost, 30 are healed after two seconds. The same amount again would exceed the
    // maximum, so the 0 below shows that healing stops there.
    EXPECT_EQ(damageTo(target), 20);
    game().wait(3);
    // The neighbour one tile away is healed along with the target; the tank four tiles away keeps
    // its loss.
    EXPECT_THAT((std::tuple{damageTo(target), damageTo(beside), damageTo(away)}), FieldsAre(0, 0, 50));
}

TEST_F(Fighting, AHerosSkillAddsToOneHitOrLastsItsTime) {
    field.add("hero_altar", {20, 20}).supply("tank", 1);
    field.with("other_heros", *Json::parse(R"([{"id": "100", "level": 1}, {"id": "101", "level": 1}])"));
    enter();
    dropDummy("tank", {16, 20});
    game().wait(0.2);
    ASSERT_EQ(hub().clanArmySpriteVector.size(), 2u);
    TileMapSprite *blade = hub().clanArmySpriteVector[0], *hammer = hub().clanArmySpriteVector[1];
    hammer->attacked(1);
    // Blows against the defending heroes do not enter the list of what was attacked.
    EXPECT_THAT(hub().attackedSpriteVector, IsEmpty());
    // Ends the fighting, so that no hit but those made through bonusOf can use up a skill.
    hub().callbackBattleOver();

    // HeroSkill adds to the damage passed by reference, so starting from 0 returns the bonus
    // alone.
    const auto bonusOf = [](TileMapSprite* hero) {
        int damage = 0;
        hero->HeroSkill(damage);
        return damage;
    };
    // A cast does not have to succeed, so it is repeated until the hero's flag is set.
    for (TileMapSprite* hero : {blade, hammer})
        while (!get(hero, "HERO_SKILL_CAST")) hero->HeroSkillCast();
    EXPECT_EQ(bonusOf(blade), 40);
    EXPECT_EQ(bonusOf(blade), 0);
    game().wait(4);
    EXPECT_EQ(bonusOf(hammer), 30);
    game().wait(3);
    // After seven seconds the time is up, but that is noticed during a hit: this one still gets
    // the bonus and the next gets none.
    EXPECT_EQ(bonusOf(hammer), 30);
    EXPECT_EQ(bonusOf(hammer), 0);
}

}  // namespace
