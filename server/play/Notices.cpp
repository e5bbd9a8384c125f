#include "play/Notices.h"

namespace server {
namespace {

constexpr std::size_t kMostNotices = 6, kMostRewards = 100;

/// The reward that those past the bound gather in. No player has the id, and the game collects a reward by its id and
/// kind, and adds the gems that its row shows.
constexpr char kGatheredId[] = "0", kGatheredText[] = "更多玩家使用了您的邀请码";

bool isGathered(const Message& message) { return message.type == "reward" && message.id == kGatheredId; }

}  // namespace

void notify(Player& player, const std::string& kind, const std::string& text) {
    player.notices.push_back({kind, text});
    keepNewest(player.notices, kMostNotices, [](const Notice&) { return true; });
}

void leaveReward(Player& player, Message reward) {
    std::vector<Message>& inbox = player.inbox.edit();
    const auto isOwn = [](const Message& each) { return each.type == "reward" && !isGathered(each); };
    if (static_cast<std::size_t>(std::ranges::count_if(inbox, isOwn)) < kMostRewards) {
        inbox.push_back(std::move(reward));
        return;
    }
    // Past the bound it joins the gathered one, so that no row that the game already shows changes under it.
    const auto gathered = std::ranges::find_if(inbox, isGathered);
    if (gathered == inbox.end()) {
        reward.id = kGatheredId;
        reward.text = kGatheredText;
        inbox.push_back(std::move(reward));
        return;
    }
    gathered->gems += reward.gems;
    gathered->time = std::max(gathered->time, reward.time);
}

}  // namespace server
