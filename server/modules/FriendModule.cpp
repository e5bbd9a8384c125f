// Friends, and visits to any player's base.
#include "core/Request.h"
#include "play/Residents.h"
#include "play/Views.h"

namespace server {
namespace {

Json friendRows(const Request& request) {
    Json rows = Json::array();
    for (const std::string& id : request.player.friends)
        rows.push_back(playerRow(request.world, request.findPlayer(id)));
    return rows;
}

Json listFriends(Request& request) { return {{"friends", friendRows(request)}}; }

Json visit(Request& request) {
    return playerBlock(request, furnished(request, request.findPlayer(request.parameters.text("fid"))));
}

}  // namespace

Methods friendMethods() {
    return {
        {"friend.get", {listFriends}},
        {"friend.get_friend_info", {visit}},
    };
}

}  // namespace server
