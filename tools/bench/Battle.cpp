/*
 * Plays an attack from the first landing to the end of the fight and measures each frame. The
 * logged-in player's own map serves as the target. Troops land in equal portions over the first
 * ticks, then the spells follow, one per frame, and the battle runs until it is over or no troops
 * are left.
 */
#include "Benchmarks.h"
#include "FrameMeter.h"
#include "data/DataManager.h"
#include "headless/Battlefield.h"
#include "headless/Sandbox.h"

using namespace engine;

namespace {

/// One squad; the army is so many of these.
constexpr const char* kSquad[] = {"tank",     "swordman", "rifleman",       "swordman", "rifleman",
                                  "bomber",   "swordman", "flamethrower",   "rifleman", "engineer",
                                  "swordman", "rifleman", "airship",        "swordman", "engineer",
                                  "rifleman", "swordman", "medicalballoon", "rifleman", "airplane"};
constexpr struct {
    const char* name;
    Tile tile;
} kSpells[] = {{"skill_1", {22, 22}}, {"skill_2", {18, 18}}, {"skill_3", {3, 22}}, {"skill_4", {13, 22}}};
constexpr int kFramesPerTick = 6;
/// Every army is on the field after this many ticks.
constexpr int kLandingTicks = 50;

// Spreads the landings along four lines, at 8 to 37. The squad's length is a multiple of four, so
// without the added squad number each of its places would always land on the same side. Attacker 0
// lands at 3,8 and attacker 20, of the same kind, at 28,3.
Tile landingSpot(int attacker) {
    const int along = 8 + attacker * 7 % 30;
    const Tile sides[] = {{3, along}, {along, 3}, {43, along}, {along, 43}};
    return sides[(attacker + attacker / std::size(kSquad)) % std::size(sides)];
}

Json fight(Sandbox& sandbox, int attackers) {
    sandbox.logIn("maxed");
    Battlefield field;
    field.with("map", hub().getUserMapDataCache()["data"]["map"]);
    for (const char* troop : kSquad) field.supply(troop, attackers);
    for (const auto& spell : kSpells) field.supply(spell.name, 1);
    field.enter(sandbox.game());

    int dropped = 0;
    FrameMeter meter(sandbox.game());
    for (int tick = 1; tick <= kLandingTicks; ++tick) {
        meter.playFrame([&] {
            // Brings the total up to this tick's share: with 200 attackers, 4 after the first tick
            // and all 200 after the fiftieth. Dropping within the frame makes its cost part of the
            // measurement.
            for (; dropped < attackers * tick / kLandingTicks; ++dropped)
                Battlefield::drop(kSquad[dropped % std::size(kSquad)], landingSpot(dropped));
        });
        meter.playFrames(kFramesPerTick - 1);
    }
    for (const auto& spell : kSpells) meter.playFrame([&] { Battlefield::drop(spell.name, spell.tile); });
    while (hub().getIsFighting() && !hub().armySpriteVector.empty()) meter.playFrames(kFramesPerTick);
    return meter.results().set("destroyed_percent", hub().getRobPer()).set("seconds", hub().getbattleRate() / 10);
}

}  // namespace

Json benchmarkBattle(Sandbox& sandbox) { return fight(sandbox, 200); }

Json benchmarkBattle400(Sandbox& sandbox) { return fight(sandbox, 400); }
