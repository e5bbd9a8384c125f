// Friend requests and clan invitations, which wait in the inbox until they are answered.
#pragma once

#include "play/Request.h"

namespace server {

/// `kind` is "friend" or "clan". The receiver also hears of it with the next heartbeat. Refuses a repeated one, and one
/// for which the receiver has no place: of each kind a hundred wait at most, five of them from the sender's network.
void sendInvitation(const Request& request, Player& receiver, const std::string& kind, const std::string& text);

/// Takes it out of the player's inbox; false if it is not there.
bool takeInvitation(Player& player, const std::string& kind, const std::string& senderId);

}  // namespace server
