// Daily tasks, main tasks and achievements. A module only tells what happened, with recordDeed(); every entry of
// data/goals.json names the deed, or the figure of the town, that it is measured by.
#pragma once

#include "config/Config.h"
#include "state/Player.h"

namespace server {

enum class Deed {
    Build,
    ClearObstacle,
    CollectOil,
    CollectIron,
    TrainTroop,
    MakeSpell,
    Research,
    SpendGems,
    Search,
    AttackFound,
    WinAttack,
    WinFully,
    DestroyBase,
    LootOil,
    LootIron,
    CastSpell,
    DropBomber,
    DefendBase,
    DonateTroop,
};

void recordDeed(Player& player, Deed deed, int amount = 1);

/// How far the player has got with a goal: a deed, "level:NAME", "count:NAME", "player_level", "cups", "friends" or
/// "mission_stars". Throws for any other.
std::int64_t measure(const Player& player, const std::string& goal);

/// The day's number; it changes at midnight in China, where the game is at home.
int dayOf(Seconds time);
/// Brings new daily tasks if the day has changed.
void startDay(Player& player, Seconds now);

/// The "state" of an entry.
enum GoalState { kAllClaimed = -1, kUnderWay = 0, kClaimable = 1 };

/// Today's tasks under the keys "1" to "3", as the game reads them.
Json dailyTasks(const Config& config, const Player& player);
/// The achievements under the keys "1" to "20", each at its first unclaimed tier.
Json achievements(const Config& config, const Player& player);
Json mainTask(const Config& config, const Player& player);
/// All three, as "task", "achievement" and "main_task".
Json progressReport(const Config& config, const Player& player);

}  // namespace server
