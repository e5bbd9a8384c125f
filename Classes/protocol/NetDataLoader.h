#pragma once

#include <string>

#include "core/Object.h"
#include "json/Json.h"

class CMyMessageBox;

/// Fetches all that the map needs for the hub's game place, as a chain of requests in which each reply sends the next.
///
/// It reports to the loading screen with "login_progress" notifications, whose node is the progress named by its
/// text; every chain ends with 0.8. A chain that breaks off leaves the loader busy until a reload replaces it.
class NetDataLoader : public engine::Object {
public:
    static NetDataLoader* create() { return engine::make<NetDataLoader>(); }

    /// Starts the chain of the game place, unless one is running.
    void loginServer();
    float getLoadingProgress() const { return progress_; }
    void notifyMsg(float progress, const std::string& text);

    /// Tells the player that his account has been disabled.
    void showActiveBox();
    /// Counts the given seconds down in a box while the player's base is under attack, then reloads.
    void setAttackSeconds(int seconds) { attackSeconds_ = seconds; }
    void showAttackBox();
    void callBack_AttackBox();

private:
    void downloadUserHomeDataFromServer();
    void downloadFriendHomeDataFromServer();
    void downloadEnemyHomeDataFormServer();
    void downloadMissonDataFormServer();
    void downloadBattlerecordDataFormServer();
    void downloadExtInfo();

    void onHttpRequestUserLoginCompleted(const engine::Json& reply);
    void onHttpRequestMapDataCompleted(const engine::Json& reply);
    void onHttpRequestBuildCfgCompleted(const engine::Json& reply);
    void onHttpRequestExtInfoCompleted(const engine::Json& reply);
    void onHttpRequestEnemyInfoCompleted(const engine::Json& reply);
    /// The data of a replay, and the battle log.
    void onHttpRequestBattleRecordCompleted(const engine::Json& reply);
    void onHttpRequestBattlerecordCompleted(const engine::Json& reply);

    void finish();

    float progress_ = 0;
    bool busy_ = false;
    engine::Weak<CMyMessageBox> attackBox_;
    int attackSeconds_ = 0;
};
