#include "play/Notices.h"

namespace server {
namespace {

constexpr std::size_t kMostNotices = 6, kMostRewards = 100;

}  // namespace

void notify(Player& player, const std::string& kind, const std::string& text) {
    player.notices.push_back({kind, text});
    keepNewest(player.notices, kMostNotices, [](const Notice&) { return true; });
}

void leaveReward(Player& player, Message reward) {
    std::vector<Message>& inbox = player.inbox.edit();
    inbox.push_back(std::move(reward));
    keepNewest(inbox, kMostRewards, [](const Message& each) { return each.type == "reward"; });
}

}  // namespace server
