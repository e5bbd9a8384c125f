#include "play/Notices.h"

namespace server {
namespace {

constexpr std::size_t kMostNotices = 6, kMostRewards = 100;

/// The reward that the oldest past the bound gather in. No player has the id, and the game collects a reward by its id
/// and kind, and adds the gems that its row shows.
constexpr char kGatheredId[] = "0", kGatheredText[] = "更多玩家使用了您的邀请码";

bool isReward(const Message& message) { return message.type == "reward"; }

/// Gathers the oldest reward that is not the gathered one in it; it takes the oldest's place if there is none yet.
void gatherOldest(std::vector<Message>& inbox) {
    const auto isGathered = [](const Message& each) { return isReward(each) && each.id == kGatheredId; };
    const auto gathered = std::ranges::find_if(inbox, isGathered);
    const auto oldest =
        std::ranges::find_if(inbox, [&](const Message& each) { return isReward(each) && !isGathered(each); });
    if (gathered == inbox.end()) {
        oldest->id = kGatheredId;
        oldest->text = kGatheredText;
        oldest->network.reset();
        return;
    }
    gathered->gems += oldest->gems;
    gathered->time = std::max(gathered->time, oldest->time);
    inbox.erase(oldest);
}

}  // namespace

void notify(Player& player, const std::string& kind, const std::string& text) {
    player.notices.push_back({kind, text});
    keepNewest(player.notices, kMostNotices, [](const Notice&) { return true; });
}

void leaveReward(Player& player, Message reward) {
    std::vector<Message>& inbox = player.inbox.edit();
    inbox.push_back(std::move(reward));
    while (static_cast<std::size_t>(std::ranges::count_if(inbox, isReward)) > kMostRewards) gatherOldest(inbox);
}

}  // namespace server
