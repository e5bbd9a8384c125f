/*
 * Sends the player's requests to the game server through HttpProtocolTool::sendDataWithPost, where
 * the template argument picks the request and the texts after the handler are its parameters.
 * Replies are not read here but go to the handler the caller passes in. A few methods also act at
 * once, without waiting for an answer: joining or leaving a clan informs the chat, a shop purchase
 * credits its goods, and a new background is applied to the map.
 */
#include "data/DataManager.h"

#include "Economy.h"
#include "chat/SocketHelper.h"
#include "economy/host/LumoBuildLayer.h"
#include "map/TileMapLayer.h"
#include "protocol/HttpProtocolTool.h"

using namespace engine;

namespace {

/// The clan's chat channel is changed at once, before the game server has answered.
void tellChat(SocketHelper::LegionAction action, std::string_view clanId) {
    // Without a chat connection the change is dropped, and nothing is kept here to be sent later.
    if (SocketHelper* chat = SocketHelper::getInstance(); chat->isConnected()) chat->joinLegion(action, clanId);
}

}  // namespace

// Claims the award of one achievement. The number travels as decimal text, so 7 is sent as "7".
void DataManager::requestServerData_achievement(const ReplyHandler& onReply, int achievementId) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_AWARD>(onReply, std::to_string(achievementId));
}

void DataManager::requestServerData_playerRank(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_ATTACK_RANK>(onReply);
}

// The flag comes before the name. All three texts have the same type, so a call with two of them
// swapped still compiles.
void DataManager::requestServerData_createClan(const ReplyHandler& onReply, std::string_view flag,
                                               std::string_view name, std::string_view desc) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_CREATE>(onReply, flag, name, desc);
}

// The request goes out first, then the chat moves to the channel of the same clan. The handler
// plays no part in the chat change.
void DataManager::requestServerData_JoinClan(const ReplyHandler& onReply, std::string_view clanId,
                                             std::string_view inviteId) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_JOIN>(onReply, clanId, inviteId);
    tellChat(SocketHelper::kJoinLegion, clanId);
}

void DataManager::requestServerData_LeaveClan(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_LEAVE>(onReply);
    // The request names no clan, but the chat has to be told which one is left. This must
    // therefore run while clanId_ still holds the old clan.
    tellChat(SocketHelper::kLeaveLegion, clanId_);
}

void DataManager::requestServerData_askArmy(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_ASK_SOLDIER>(onReply);
}

// Both arguments are passed on unchanged, the receiving member first and then the soldier.
void DataManager::requestServerData_sendArmy(const ReplyHandler& onReply, std::string_view member,
                                             std::string_view soldier) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_SEND_SOLDIER>(onReply, member, soldier);
}

void DataManager::requestServerData_clanRank(const ReplyHandler& onReply, std::string_view clanId) {
    // With kNoClan nothing is sent and the handler is dropped. A caller must not wait for a reply
    // in that case, for example behind a loading screen.
    if (clanId != kNoClan) HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_INFO>(onReply, clanId);
}

void DataManager::requestServerData_clanRecord(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_REFRESH>(onReply);
}

void DataManager::requestServerData_recommendClan(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_RANDOM>(onReply);
}

void DataManager::requestServerData_SearchClan(const ReplyHandler& onReply, std::string_view name) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_SEARCH>(onReply, name);
}

void DataManager::requestServerData_TopclanRank(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_RANK>(onReply);
}

// Grants a member admin rights in the clan; requestServerData_delClanPermission is the counterpart
// that takes them away.
void DataManager::requestServerData_addClanPermission(const ReplyHandler& onReply, std::string_view member) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_ADD_ADMIN>(onReply, member);
}

void DataManager::requestServerData_delClanPermission(const ReplyHandler& onReply, std::string_view member) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_REMOVE_ADMIN>(onReply, member);
}

// Removes the member from the clan altogether, not just the admin rights.
void DataManager::requestServerData_delClanMembers(const ReplyHandler& onReply, std::string_view member) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_REMOVE_MEMBER>(onReply, member);
}

// Unlike the creation of a clan, an edit carries no name, so just the flag and the description can
// change this way.
void DataManager::requestServerData_editClan(const ReplyHandler& onReply, std::string_view flag,
                                             std::string_view desc) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_EDIT>(onReply, flag, desc);
}

void DataManager::requestServerData_BattleRecord(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_ATTACK_RECORD>(onReply);
}

void DataManager::requestServerData_eableRevenge(const ReplyHandler& onReply, std::string_view attackerUid) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_ATTACK_REVENGE>(onReply, attackerUid);
}

void DataManager::requestServerData_inviteJoinClan(const ReplyHandler& onReply, std::string_view inviteId) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CLAN_INVITE>(onReply, inviteId);
}

void DataManager::requestServerData_refuseJoin(const ReplyHandler& onReply, std::string_view inviteId) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_REFUSE_INVITE>(onReply, inviteId);
}

void DataManager::requestServerData_firendList(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_GET_FRIEND>(onReply, "", "");
}

// Posts the daily award request for the given task, whatever the method's name suggests. The task
// is identified by its text key, the kind kept in struct_task::key, and not by the numeric tid.
void DataManager::requestServerData_refuseGetTask(const ReplyHandler& onReply, std::string_view taskKey) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_DAILY_AWARD>(onReply, taskKey);
}

// Just asks the server about the name. The player's own nickName_ is left alone until setNick_name
// is called.
void DataManager::requestServerData_checkName(const ReplyHandler& onReply, std::string_view nickname) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CHECK_NICKNAME>(onReply, nickname);
}

void DataManager::requestServerData_checkClanNameAndInfo(const ReplyHandler& onReply, std::string_view name,
                                                         std::string_view desc) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_CHECK_CLAN>(onReply, name, desc);
}

void DataManager::requestServerData_addFirend(const ReplyHandler& onReply, std::string_view fid) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_SEND_INVITE>(onReply, fid);
}

// Accepting and declining share this request. The answer is passed on as text, so the caller has
// to supply it in the form the server expects.
void DataManager::requestServerData_responseFirend(const ReplyHandler& onReply, std::string_view fid,
                                                   std::string_view accept) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_ACCEPT_INVITE>(onReply, fid, accept);
}

void DataManager::requestServerData_delFirend(const ReplyHandler& onReply, std::string_view fid) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_DEL_FRIEND>(onReply, fid);
}

// The search goes by sequence id, the value a profile carries as "sequence_id", and not by the
// uid.
void DataManager::requestServerData_searchFirend(const ReplyHandler& onReply, std::string_view sequenceId) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_FIND_FRIEND>(onReply, sequenceId);
}

void DataManager::requestServerData_recomendFirend(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_RECOMMEND_FRIEND>(onReply);
}

void DataManager::requestServerData_getInviteMessage(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_GET_INVITE>(onReply);
}

void DataManager::requestServerData_codeAward(const ReplyHandler& onReply, std::string_view code) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_SPREAD_CODE_AWARD>(onReply, code);
}

void DataManager::requestServerData_codeAward_inbox(const ReplyHandler& onReply, std::string_view fid,
                                                    std::string_view type) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_SPREAD_CODE_AWARD_INDEX>(onReply, fid, type);
}

// Posts the award request for the current main task. The id comes from mainTask, so refeshMainTask
// must have stored a task before this is called.
void DataManager::requestServerData_getMainTask(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_MAIN_TASK_AWARD>(onReply, std::to_string(mainTask.task_id));
}

// Asks for the sign-in information; signing in itself is the job of requestServerData_Sign.
void DataManager::requestServerData_DailySign(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_SIGN_INFO>(onReply);
}

void DataManager::requestServerData_Sign(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_SIGN_IN>(onReply);
}

void DataManager::requestServerData_RemedySign(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_SIGN_RENEW>(onReply);
}

void DataManager::requestServerData_package_goods(const ReplyHandler& onReply) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_PACKAGE_GOODS>(onReply);
}

void DataManager::requestServerData_package_dispose(const ReplyHandler& onReply, std::string_view type,
                                                    std::string_view gid) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_PACKAGE_DISPOSE>(onReply, type, gid);
}

// The purchase is posted with an empty handler and the goods are credited straight away. Goods
// other than oil, iron and protection are posted too, but change nothing locally.
void DataManager::requestServerData_ShopBuy(const Json& item) {
    const std::string id = item["buyID"].asString();
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_SHOP_BUY>({}, item["buyType"].asString(), id);

    const std::string goods = item["resouceName"].asString();
    if (goods == "oil") {
        // AddOil stops at the storage capacity: 900 in stock, room for 1000 and a pack of 500 end
        // at 1000. AddIron does the same for iron.
        AddOil(item["resouce"].asInt());
        playEffect("collect_oil");
    } else if (goods == "iron") {
        AddIron(item["resouce"].asInt());
        playEffect("collect_steel");
    } else if (goods == "protect") {
        // The length of the shield follows from the item's id, not from its "resouce" amount. It
        // is added to the seconds left, so 600 remaining and a shield of 3600 give 4200.
        protectTime_ += rules::shieldSeconds(id);
        panelHost().SetPropter();
    }
}

// Choosing the theme already in use sends nothing to the server, yet the local state and the map
// are still set again.
void DataManager::changeBackGround(int theme) {
    if (theme != nowUseBackground_) {
        // Themes count from 0 here and from 1 in the request, so theme 0 is sent as "scene1".
        HttpProtocolTool::sendDataWithPost<HTTP_SEND_SCENE_UPDATE>({}, "scene" + std::to_string(theme + 1));
    }
    // The old theme is switched off before the new one is switched on. In the reverse order,
    // choosing the current theme again would leave it marked as unused.
    sceneStateMap[nowUseBackground_] = 0;
    nowUseBackground_ = theme;
    sceneStateMap[theme] = 1;
    // There may be no map at this moment; the choice is then just remembered in nowUseBackground_.
    if (mapLayer_) mapLayer_->changeBackground(theme, true);
}
