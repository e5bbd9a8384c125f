// Claiming the rewards of main tasks, daily tasks and achievements. The game has credited what it showed already.
#include "play/Progress.h"
#include "play/Request.h"
#include "play/Wallet.h"

namespace server {
namespace {

constexpr char kNotClaimable[] = "现在还不能领取这个奖励";

Json claimMainTask(Request& request) {
    const Json task = mainTask(request.config, request.player);
    // The request must name the player's current main task; any other number is refused before
    // anything is credited.
    require(task["task_id"] == request.parameters.number("tid") && task["state"] == kClaimable, kNotClaimable);
    credit(request.config, request.player, task["gift"], task["num"]);
    ++request.player.progress.claimedMainTasks;
    return {};
}

void payGifts(Request& request, const Json& entries, const std::string& key) {
    // The key comes from the request, so contains() has to come first: reading a missing key of a
    // const Json is undefined.
    require(entries.contains(key) && entries[key]["state"] == kClaimable, kNotClaimable);
    for (const auto& [resource, amount] : entries[key]["gifts"]["common"].items()) {
        credit(request.config, request.player, resource, amount);
    }
}

Json claimDailyTask(Request& request) {
    const std::string& key = request.parameters.text("task_id");
    payGifts(request, dailyTasks(request.config, request.player), key);
    // Left to the caller by payGifts(), and done after it, so that a refused claim is not
    // recorded.
    request.player.progress.claimedTasks.push_back(key);
    // Built a second time, since the entries that payGifts() read predate the claim.
    return {{"task", {{key, dailyTasks(request.config, request.player)[key]}}}};
}

Json claimAchievement(Request& request) {
    const std::string& key = request.parameters.text("aid");
    payGifts(request, achievements(request.config, request.player), key);
    // A count for each achievement, not a list as for daily tasks, because one achievement can be
    // claimed tier after tier.
    ++request.player.progress.claimedTiers[key];
    const Json entries = achievements(request.config, request.player);
    return {{"award", {{key, entries[key]}}}, {"achievement", entries}};
}

}  // namespace

Methods taskMethods() {
    return {
        {"main_task.award", {claimMainTask, kReportsProgress}},
        {"task.award", {claimDailyTask}},
        {"achievement.award", {claimAchievement}},
    };
}

}  // namespace server
