#include "play/Request.h"

#include "play/Town.h"

namespace server {

Building& Request::addressedObject() {
    Building* object = objectAt(player.town, parameters.number("x"), parameters.number("y"));
    require(object, "这个位置没有建筑");
    return *object;
}

void Request::showAttackToSender() {
    player.attack.value().shownTo = peerAddress;
    attackShown = true;
}

bool Request::maySendResult() const {
    // An attack saved before the address was kept may be closed from anywhere.
    const std::string& shownTo = player.attack.value().shownTo;
    return shownTo.empty() || shownTo == peerAddress || provedSinceShown;
}

const OpenAttack& Request::attackShownToSender() const {
    require(player.attack && maySendResult(), "没有正在进行的战斗");
    return *player.attack;
}

}  // namespace server
