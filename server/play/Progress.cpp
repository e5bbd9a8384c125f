/*
 * Counts what a player does and turns the counts into the entries that the game shows.
 * recordDeed() feeds a lifetime count and a count for the day. Daily tasks read the day's count,
 * while achievements and main tasks go through measure(), which reads the lifetime count or a
 * figure of the player or his town. startDay() must run before deeds are recorded or tasks listed,
 * or they belong to the day last stored.
 */
#include "play/Progress.h"

#include <nlohmann/json.hpp>

#include "play/Town.h"

namespace server {
namespace {

constexpr int kTasksPerDay = 3, kTiers = 3;
// Added to the time before it is divided into days, so that the day turns at midnight eight hours
// ahead of UTC.
constexpr Seconds kTimeZone = 8 * kHour;

// In the order of Deed.
constexpr std::string_view kDeedNames[] = {
    "build",      "clear_obstacle", "collect_oil",  "collect_iron", "train_troop",  "make_spell",   "research",
    "spend_gems", "search",         "attack_found", "win_attack",   "win_fully",    "destroy_base", "loot_oil",
    "loot_iron",  "cast_spell",     "drop_bomber",  "defend_base",  "donate_troop",
};
// A deed added to the end of the enum without a name here fails to compile. The order is not
// checked: two names swapped would count each other's deeds.
static_assert(std::size(kDeedNames) == static_cast<std::size_t>(Deed::DonateTroop) + 1);

// A key that was never counted reads as 0 and is not inserted, so this works on a const player.
std::int64_t countOf(const auto& counts, const std::string& key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

/// The tutorial's level does not count.
int missionStars(const Player& player) {
    int stars = 0;
    for (std::size_t i = 1; i < player.missions.size(); ++i) stars += player.missions[i].stars;
    return stars;
}

// A claim outranks the points, so a goal that was paid out does not become claimable again.
GoalState stateOf(bool isClaimed, std::int64_t points, std::int64_t needed) {
    return isClaimed ? kAllClaimed : points >= needed ? kClaimable : kUnderWay;
}

/// What tasks and achievements have in common. A "{}" in the text stands for the points needed.
Json goalEntry(std::string text, bool isClaimed, std::int64_t points, std::int64_t needed, int gems, int exp) {
    // Only the first mark is replaced, and a text without one stays as it is.
    if (const auto mark = text.find("{}"); mark != text.npos) text.replace(mark, 2, std::to_string(needed));
    // Progress is capped at the goal: 12 points of 10 needed show as 10 of 10.
    Json entry{{"info", text},
               {"state", stateOf(isClaimed, points, needed)},
               {"cur_point", std::min(points, needed)},
               {"finish_point", needed}};
    entry["gifts"]["common"] = {{"gem", gems}, {"exp", exp}};
    return entry;
}

}  // namespace

// The amount goes into both counts under the deed's name, which is also the key that goals use.
// Renaming a deed would cut players off from what they have counted so far.
void recordDeed(Player& player, Deed deed, int amount) {
    const std::string name(kDeedNames[static_cast<int>(deed)]);
    player.progress.deeds[name] += amount;
    player.progress.deedsToday[name] += amount;
}

std::int64_t measure(const Player& player, const std::string& goal) {
    // Without a colon find() gives npos, and npos + 1 wraps to 0, so this is then the whole goal
    // and goes unused.
    const std::string building = goal.substr(goal.find(':') + 1);
    if (goal.starts_with("level:")) return highestLevel(player.town, building);
    if (goal.starts_with("count:")) return countFinished(player.town, building);
    if (goal == "player_level") return player.level;
    if (goal == "cups") return player.cups;
    if (goal == "friends") return std::ssize(player.friends);
    if (goal == "mission_stars") return missionStars(player);
    // Without this check a misspelt goal would read as a deed with 0 points and could not be
    // reached.
    if (std::ranges::count(kDeedNames, goal) == 0) throw std::runtime_error("unknown goal " + goal);
    return countOf(player.progress.deeds, goal);
}

// For example, 57600 is 16:00 UTC on the first day of the epoch; with the 28800 of the time zone
// it makes 86400, which is day 1.
int dayOf(Seconds time) { return static_cast<int>((time + kTimeZone) / kDay); }

void startDay(Player& player, Seconds now) {
    Progress& progress = player.progress;
    // On the same day nothing changes, so this may be called at every touch. The lifetime deeds
    // and the claimed tiers outlast the day.
    if (progress.day == dayOf(now)) return;
    progress.day = dayOf(now);
    progress.deedsToday.clear();
    progress.claimedTasks.clear();
}

Json dailyTasks(const Config& config, const Player& player) {
    const Json& pool = config.table("tasks");
    const Progress& progress = player.progress;
    Json tasks;
    for (int slot = 0; slot < kTasksPerDay; ++slot) {
        const std::string key = std::to_string(slot + 1);
        // Each day takes the next three tasks and wraps round at the end of the pool. With 20
        // tasks, day 7 starts at 21 % 20 and shows indexes 1, 2 and 3, and day 8 shows 4, 5 and 6.
        // The pool must not be empty.
        const std::size_t index = (progress.day * kTasksPerDay + slot) % pool.size();
        const Json& task = pool[index];
        // A claim is stored under the slot's key, not the task's index, which is why startDay()
        // has to clear the claims when the tasks change.
        tasks[key] =
            goalEntry(task.at("info"), std::ranges::count(progress.claimedTasks, key) > 0,
                      countOf(progress.deedsToday, task.at("goal")), task.at("points"), task.at("gem"), task.at("exp"));
        tasks[key].update({{"name", task.at("name")}, {"tid", index + 1}});
    }
    return tasks;
}

Json achievements(const Config& config, const Player& player) {
    const Json& rewards = config.table("achievement_rewards");
    Json entries = Json::object();
    for (const Json& achievement : config.table("achievements")) {
        // The key is the place in the table counted from 1, and claimed tiers are stored under it.
        // Reordering the table would hand a player's claims to other achievements.
        const std::string key = std::to_string(entries.size() + 1);
        const auto claimed = countOf(player.progress.claimedTiers, key);
        // With all three tiers claimed the index stays at 2, so the last tier is still shown, now
        // as claimed.
        const auto tier = std::min<std::size_t>(claimed, kTiers - 1);
        const Json& text = achievement.at("info");
        entries[key] = goalEntry(text.is_array() ? text.at(tier) : text, claimed >= kTiers,
                                 measure(player, achievement.at("goal")), achievement.at("points").at(tier),
                                 rewards.at("gem").at(tier), rewards.at("exp").at(tier));
        entries[key]["stars"] = claimed;
    }
    return entries;
}

Json mainTask(const Config& config, const Player& player) {
    const Json& chain = config.table("main_tasks");
    const std::size_t claimed = player.progress.claimedMainTasks;
    // After the last task the game still needs a whole entry in order to hide its button.
    Json task = chain.at(std::min(claimed, chain.size() - 1));
    // With 5 tasks and 5 claimed, the entry at index 4 is shown again as claimed, with task_id 6.
    task["state"] = stateOf(claimed >= chain.size(), measure(player, task.at("goal")), task.at("points"));
    task["task_id"] = claimed + 1;
    task["guide"] = 0;
    return task;
}

Json progressReport(const Config& config, const Player& player) {
    return {{"task", dailyTasks(config, player)},
            {"achievement", achievements(config, player)},
            {"main_task", mainTask(config, player)}};
}

}  // namespace server
