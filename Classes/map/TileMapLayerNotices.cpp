// The heartbeat, and the news from the server that comes back with it.
#include "app/ShareClass.h"
#include "data/DataManager.h"
#include "economy/hero/HeroDateManager.h"
#include "economy/shop/resourceFunction.h"
#include "map/TileMapLayer.h"
#include "protocol/HttpProtocolTool.h"

using namespace engine;

namespace {

enum BroadcastCategory { kFloating = 0, kAnnouncement = 1 };

// A category other than these two shows nothing. For a floating message, its own "count" goes
// where showInvitation passes its seconds.
void showBroadcast(const Json& message) {
    const std::string content = message["content"].asString();
    const int category = message["category"].asInt();
    if (category == kAnnouncement) ShareClass::getInstance()->showsystemMessage("在线公告", content);
    if (category == kFloating) spending().showNolmalMassageLayer(content, kBlue, message["count"].asInt());
}

void showInvitation(const Json& text) {
    constexpr Color kOrange{255, 127, 0};
    constexpr int kSeconds = 10;
    spending().showNolmalMassageLayer(text.asString(), kOrange, kSeconds);
}

}  // namespace

// Sends the same request as the heartbeat but with no callback, so the news in its reply is not
// shown. The argument is ignored, and heartbeatTicks_ keeps running.
void sendData(const std::string&) { HttpProtocolTool::sendDataWithPost<HTTP_SEND_ATTACK_REFRESH>({}); }

void TileMapLayer::sendHeartbeat() {
    // Reset when sending, not when the reply comes, so a lost reply does not make tickHeartbeat
    // send again on the next tick.
    heartbeatTicks_ = 0;
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_ATTACK_REFRESH>({this, &TileMapLayer::call_breakHeart});
}

// Each kind of news is optional, and one reply may bring several. A reply whose "data" is no
// object is dropped whole.
void TileMapLayer::call_breakHeart(const Json& reply) {
    const Json& news = reply["data"];
    if (!news.isObject()) return;
    hub().refeshAchiTask(reply);
    if (news.has("message")) showBroadcast(news["message"]);
    if (news.has("invite")) showInvitations(news["invite"]);
    if (news.has("logged")) ShareClass::getInstance()->ShowReLoginGameMsg(news["logged"].asString());
    if (news.has("hero")) HeroDateManager::getInstance()->RefreshHeroList(news);
}

void TileMapLayer::showInvitations(const Json& invitations) {
    // A friend's or clan's invitation wraps its text in "message", while "notice" is a list of
    // bare texts.
    for (const char* sender : {"friend", "clan"})
        if (invitations.has(sender)) showInvitation(invitations[sender]["message"]);
    for (const Json& notice : invitations["notice"]) showInvitation(notice);

    // The texts appear everywhere, but the lists behind them are fetched again only at home. A
    // clan invitation alone refreshes just the inbox.
    if (hub().getGamePlace() != GamePlace::Home) return;
    if (invitations.has("friend") || invitations.has("notice")) requestFriends();
    requestInbox();
}

void TileMapLayer::requestFriends() { hub().requestServerData_firendList({this, &TileMapLayer::callback_firendlist}); }

void TileMapLayer::callback_firendlist(const Json& reply) {
    // A refused reply leaves the friends the hub already has untouched.
    if (isAccepted(reply)) hub().requestGetFirend(reply["data"]["friends"]);
}

void TileMapLayer::requestInbox() { hub().requestServerData_getInviteMessage({this, &TileMapLayer::callback_inbox}); }

void TileMapLayer::callback_inbox(const Json& reply) {
    if (isAccepted(reply)) hub().requestMessage(reply["data"]);
}
