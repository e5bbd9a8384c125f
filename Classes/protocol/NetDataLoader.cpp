/*
 * Loads the data of the next scene as a chain of requests in which each reply handler starts the
 * next step. loginServer() chooses the chain by game place: the player's own town and a friend's
 * begin with a login and then fetch the map, while opponents, missions and replays need a single
 * request. The handlers of the chain pass their reply through usable() first, which breaks off
 * with an error box. finish() ends a chain by clearing busy_ and posting the last progress
 * message.
 */
#include "protocol/NetDataLoader.h"

#include <fmt/core.h>

#include "actions/Actions.h"
#include "app/ShareClass.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "data/MSGObject.h"
#include "dialog/CMyMessageBox.h"
#include "economy/hero/HeroDateManager.h"
#include "protocol/HttpProtocolTool.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

/// The "return_code" of a good login whose player has not finished the tutorial.
constexpr int kNewAccount = 1;

/// Whether the chain can go on with this reply. If not, the box comes up whose OK reloads the game.
bool usable(const Json& reply, int alsoAccepted = 0) {
    // An accepted code is not enough: "data" must be an object too, since the handlers go on to
    // read its members. The login passes kNewAccount as a second good code.
    if ((isAccepted(reply) || reply["return_code"].asInt() == alsoAccepted) && reply["data"].isObject()) return true;
    // Requests still under way are forgotten first, so that a late reply cannot carry on the chain
    // behind the box.
    HttpProtocolTool::getInstance()->cleanAllConnect();
    ShareClass::getInstance()->showNetErrorMessage(GAME_ERROR::Other, true);
    return false;
}

CMyMessageBox* showCheckInfoBox(const std::string& text, const std::string& title, Callback<void()> onOk = {}) {
    return CMyMessageBox::show(CMyMessageBox::kOk, text, title, std::move(onOk));
}

void readGoals(const Json& data) {
    // Both lists are emptied before filling, or a second load would double their entries.
    hub().taskVector.clear();
    for (const Json& entry : data["task"]) DataManager::gettask(hub().taskVector.emplace_back(), entry);

    const Json& achievements = data["achievement"];
    hub().achievementVector.clear();
    // Achievements are an object with the keys "1", "2" and so on, without gaps. Counting keeps
    // them in numeric order, where sorting by text would put "10" before "2".
    for (int number = 1; number <= achievements.size(); ++number) {
        DataManager::getAchievement(hub().achievementVector.emplace_back(), achievements[std::to_string(number)]);
    }
}

void readOpposingBase(const Json& reply) {
    hub().setUserMapDataCache(reply);
    hub().dumpEnemyBasicInfo(reply["data"]["user_data"]);
}

}  // namespace

void NetDataLoader::loginServer() {
    // A second call during a running chain is ignored; finish() opens the way again.
    if (busy_) return;
    busy_ = true;
    hub().dumpUID();
    progress_ = 0;
    if (hub().getGamePlace() != GamePlace::Home) notifyMsg(0, "正在连接服务器");

    switch (hub().getGamePlace()) {
        case GamePlace::Home: return downloadUserHomeDataFromServer();
        case GamePlace::Friend: return downloadFriendHomeDataFromServer();
        case GamePlace::Search:
        case GamePlace::Revenge: return downloadEnemyHomeDataFormServer();
        case GamePlace::Mission: return downloadMissonDataFormServer();
        case GamePlace::Replay: return downloadBattlerecordDataFormServer();
    }
}

// Progress moves in fixed steps: 0.5 after the login, 0.6 after the map and 0.8 at the end. Chains
// of a single request go straight to 0.8.
void NetDataLoader::notifyMsg(float progress, const std::string& text) {
    progress_ = progress;
    Notifications::post("login_progress", MSGObject::create(Json(text, progress)));
}

void NetDataLoader::finish() {
    // Cleared before the message goes out, so that a listener may start the next load at once.
    busy_ = false;
    notifyMsg(0.8f, "读取数据");
}

void NetDataLoader::downloadUserHomeDataFromServer() {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_USER_LOGIN>({this, &NetDataLoader::onHttpRequestUserLoginCompleted});
}

// Shares the login handler, which tells the two cases apart by the game place.
void NetDataLoader::downloadFriendHomeDataFromServer() {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_GET_FRIEND_INFO>(
        {this, &NetDataLoader::onHttpRequestUserLoginCompleted}, hub().getVistFirendUid());
}

void NetDataLoader::downloadEnemyHomeDataFormServer() {
    // Without an id the server picks the opponent.
    const std::string opponent = hub().getGamePlace() == GamePlace::Revenge ? hub().getRevengeID() : "";
    HttpProtocolTool::receiveDataWithPost<HTTP_SEND_GET_ATTACK_INFO>(
        {this, &NetDataLoader::onHttpRequestEnemyInfoCompleted}, opponent);
}

void NetDataLoader::downloadMissonDataFormServer() {
    HttpProtocolTool::receiveDataWithPost<HTTP_SEND_GET_MISSION_INFO>(
        {this, &NetDataLoader::onHttpRequestEnemyInfoCompleted}, std::to_string(hub().getMissionIndex()));
}

void NetDataLoader::downloadBattlerecordDataFormServer() {
    HttpProtocolTool::receiveDataWithPost<HTTP_SEND_VIEW_VIDEO>(
        {this, &NetDataLoader::onHttpRequestBattleRecordCompleted}, std::to_string(hub().getbattleRecordIndex()), "");
}

void NetDataLoader::downloadExtInfo() {
    HttpProtocolTool::receiveDataWithPost<HTTP_SEND_GET_EXT_INFO>(
        {this, &NetDataLoader::onHttpRequestExtInfoCompleted});
}

void NetDataLoader::onHttpRequestUserLoginCompleted(const Json& reply) {
    if (!usable(reply, kNewAccount)) return;
    const Json& data = reply["data"];
    ShareClass::getInstance()->NoteTime();
    // A reply without the server's time leaves the clock as it is.
    if (reply.has("server_now")) hub().proofreadServerTime(reply["server_now"].asInt64());
    hub().dumpUserBasicInfo(data);
    // Lets go of the box of an earlier wait, so that the next showAttackBox() makes a new one.
    attackBox_ = nullptr;
    // A blocked account stops here: the map is not requested. A reply without "active" counts as
    // active.
    if (data.has("active") && data["active"].asInt() != 1) return showActiveBox();

    // The code alone does not make a new player, because a visit to a friend runs through this
    // handler too; the tutorial starts only in the player's own town.
    const bool isNew = reply["return_code"].asInt() == kNewAccount && hub().getGamePlace() == GamePlace::Home;
    hub().setGameStatus(isNew ? GameStatus::NewPlayer : GameStatus::Playing);
    hub().setIstutoral(isNew);
    if (isNew) tutorial().cleanScript();

    notifyMsg(0.5f, "登录服务器");
    const std::string owner = hub().getGamePlace() == GamePlace::Friend ? hub().getVistFirendUid() : "";
    HttpProtocolTool::receiveDataWithPost<HTTP_RECEIVE_GET_MAP>({this, &NetDataLoader::onHttpRequestMapDataCompleted},
                                                                owner);
}

void NetDataLoader::onHttpRequestMapDataCompleted(const Json& reply) {
    if (!usable(reply)) return;
    hub().setUserMapDataCache(reply);
    notifyMsg(0.6f, "加载地图");

    // The first login also needs the building configuration, whose handler goes on to
    // downloadExtInfo(). Later loads of the player's own town go there directly, and a friend's
    // town is complete with its map.
    if (hub().getIsFirstLogin()) {
        HttpProtocolTool::receiveDataWithPost<HTTP_RECEIVE_POST_BUILDER_CFG>(
            {this, &NetDataLoader::onHttpRequestBuildCfgCompleted});
        hub().loadFirstData();
        // Runs beside the chain: finish() does not wait for these records.
        hub().requestServerData_BattleRecord({this, &NetDataLoader::onHttpRequestBattlerecordCompleted});
    } else if (hub().getGamePlace() == GamePlace::Home) {
        downloadExtInfo();
    } else {
        finish();
    }
}

void NetDataLoader::onHttpRequestBuildCfgCompleted(const Json& reply) {
    if (!usable(reply)) return;
    hub().setBuilderCfg(reply);
    downloadExtInfo();

    // The same reply also holds the hero tables, so no further request is needed for them.
    HeroDateManager* heroes = HeroDateManager::GetInstance();
    heroes->AnalyzeHeroInfoData(reply);
    heroes->AnalyzeHeroSkillInfoData(reply);
    heroes->AnalyzeHeroHelpfulData(reply);
    heroes->AnalyzeHeroAltarData(reply);
}

// Not a link of the chain, so it neither checks the code with usable() nor calls finish().
void NetDataLoader::onHttpRequestBattlerecordCompleted(const Json& reply) { hub().requestBattleRecord(reply["data"]); }

void NetDataLoader::onHttpRequestExtInfoCompleted(const Json& reply) {
    if (!usable(reply)) return;
    hub().setMissionDataCache(reply["data"]["mission"]);
    hub().refeshMainTask(reply);
    readGoals(reply["data"]);
    // Comes last, because it announces the load as done and the caches above must be filled by
    // then.
    finish();
}

// Serves searches, revenge attacks and missions alike. They also bring the player's own heroes up
// to date, which a replay does not.
void NetDataLoader::onHttpRequestEnemyInfoCompleted(const Json& reply) {
    if (!usable(reply)) return;
    readOpposingBase(reply);
    HeroDateManager::GetInstance()->RefreshHeroList(reply["data"]["self_storage"]);
    finish();
}

void NetDataLoader::onHttpRequestBattleRecordCompleted(const Json& reply) {
    if (!usable(reply)) return;
    readOpposingBase(reply);
    finish();
}

// Unlike the attack box, this one is given no action for its OK button.
void NetDataLoader::showActiveBox() {
    showCheckInfoBox(fmt::format("您的账号存在异常！请去官方论坛联系客服。，您的数字id为{}", hub().getSequence_id()),
                     "警告！！");
}

// Calls itself once a second through an action on the box. The first call creates the box and the
// later ones only replace its text.
void NetDataLoader::showAttackBox() {
    const std::string title = "警报！！";
    const std::string text = "您的基地可能正遭受到攻击，请稍等" + GameTimer::getTimeToString(attackSeconds_) + "...";
    if (attackBox_) {
        attackBox_->showMessage(text, title);
    } else {
        attackBox_ = showCheckInfoBox(text, title, {this, &NetDataLoader::callBack_AttackBox});
    }

    // The value is shown before it is tested and lowered. Starting from 2, the box shows 2, 1 and
    // 0, and the call that shows 0 reloads the game, just as the OK button does.
    if (attackSeconds_-- <= 0) return callBack_AttackBox();
    attackBox_->runAction(act::sequence({act::delay(1), act::call({this, &NetDataLoader::showAttackBox})}));
}

void NetDataLoader::callBack_AttackBox() { ShareClass::getInstance()->reloadGame(); }
