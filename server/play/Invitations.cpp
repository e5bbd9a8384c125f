#include "play/Invitations.h"
#include "play/Notices.h"

namespace server {
namespace {

/// Invitations of one kind that wait for one player. Anyone may send him one, and a stranger has accounts by the
/// hundred, so those from one network take a few places and the rest stay for everyone else. A player answers them one
/// by one, and a hundred is more than he reads.
constexpr std::size_t kMostWaiting = 100, kMostFromOneNetwork = 5;

bool isFrom(const Message& message, const std::string& kind, const std::string& senderId) {
    return message.type == kind && message.id == senderId;
}

/// Refuses an invitation for which the receiver has no place left.
void checkRoomFor(const Request& request, const Player& receiver, const std::string& kind) {
    std::size_t waiting = 0, fromNetwork = 0;
    for (const Message& each : *receiver.inbox) {
        if (each.type != kind) continue;
        ++waiting;
        // One saved before networks were kept counts toward the whole only.
        if (each.network && !each.network->empty() && *each.network == request.network) ++fromNetwork;
    }
    require(fromNetwork < kMostFromOneNetwork, "这个网络发给对方的邀请太多了，请等待对方回复");
    require(waiting < kMostWaiting, "对方收到的邀请已达上限，请稍后再试");
}

}  // namespace

void sendInvitation(const Request& request, Player& receiver, const std::string& kind, const std::string& text) {
    const Player& sender = request.player;
    const auto isThis = [&](const Message& each) { return isFrom(each, kind, sender.id); };
    require(std::ranges::none_of(*receiver.inbox, isThis), "已经发送过了，请等待对方回复");
    checkRoomFor(request, receiver, kind);
    receiver.inbox.edit().push_back(
        {.type = kind, .id = sender.id, .text = text, .time = request.now, .network = request.network});
    notify(receiver, kind, sender.nickname + text);
}

bool takeInvitation(Player& player, const std::string& kind, const std::string& senderId) {
    const auto isThis = [&](const Message& each) { return isFrom(each, kind, senderId); };
    // Looked for first, so that a request that takes nothing leaves the inbox shared.
    return std::ranges::any_of(*player.inbox, isThis) && std::erase_if(player.inbox.edit(), isThis) > 0;
}

}  // namespace server
