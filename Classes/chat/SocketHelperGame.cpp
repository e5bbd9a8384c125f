/*
 * Fills the chat login from the player's and the device's data, and takes received frames only
 * while the player is at home.
 */
#include "chat/SocketHelper.h"

#include "app/ShareClass.h"
#include "data/DataManager.h"

void SocketHelper::registAndConnetctSocket(const std::string& host, int port) {
    const std::string& channelId = ShareClass::getInstance()->deviceInfo().channelId;
    connect(host, port, {hub().getGID(), hub().getNick_name(), hub().getClanId(), channelId});
}

void SocketHelper::recvMsgData() {
    if (hub().getGamePlace() == GamePlace::Home) decodeFrame();
}
