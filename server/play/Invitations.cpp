#include "play/Invitations.h"

namespace server {

void sendInvitation(const Request& request, Player& receiver, const std::string& kind, const std::string& text) {
    const Player& sender = request.player;
    require(!takeInvitation(receiver, kind, sender.id), "已经发送过了，请等待对方回复");
    receiver.inbox.push_back({kind, sender.id, text, request.now});
    receiver.notices.push_back({kind, sender.nickname + text});
}

bool takeInvitation(Player& player, const std::string& kind, const std::string& senderId) {
    return std::erase_if(player.inbox, [&](const Message& each) { return each.type == kind && each.id == senderId; }) >
           0;
}

}  // namespace server
