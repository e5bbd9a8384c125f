/*
 * Passes events between the game's data and its screens. Named notifications go to observers
 * through post, which wraps a Json payload in an MSGObject, while uiCallbackMap_ holds callbacks
 * that run once by name. The methods that open another map first store whom or what it is about
 * and then post "changemap".
 */
#include "data/DataManager.h"

#include "core/Notifications.h"
#include "data/MSGObject.h"

using namespace engine;

namespace {

constexpr char kBuildingKey[] = "tile_map_sprite_pointer";

void post(std::string_view name, Json payload) { Notifications::post(name, MSGObject::create(std::move(payload))); }

}  // namespace

void DataManager::registerNotification(Callback<void(Object*)> observer, std::string_view name) {
    // The target has to be noted before the observer is moved away in the next line.
    notificationVector_.push_back({observer.target(), std::string(name)});
    Notifications::observe(name, std::move(observer));
}

void DataManager::removeAllNotification() {
    for (const struct_notification& notification : notificationVector_) {
        // The list does not keep targets alive, so some may be gone by now; those are skipped.
        if (!notification.target.expired()) Notifications::remove(notification.target, notification.name);
    }
    notificationVector_.clear();
}

void DataManager::registerUIcallback(Callback<void()> callback, std::string_view name) {
    // A second callback under the same name replaces the first, which then never runs.
    uiCallbackMap_[std::string(name)] = std::move(callback);
}

void DataManager::runUIcallback(std::string_view name) {
    const auto entry = uiCallbackMap_.find(name);
    // The entry is taken out of the map before the call, so the callback runs once and stays alive
    // while it does. It may register itself again under the same name or even clear the map.
    if (entry != uiCallbackMap_.end()) uiCallbackMap_.extract(entry).mapped()();
}

void DataManager::notifyUserData() { post("update_user_data", Json::object()); }

void DataManager::sendMsgChangeMap(GamePlace place) { post("changemap", Json::object({{"changemap", place}})); }

// The address is safe to pass: observers are called inside the post, and nothing is freed in mid-frame.
void DataManager::sendMsgPopBuilderMenu(TileMapSprite* building) {
    post("builder_menu", Json::object({{kBuildingKey, reinterpret_cast<intptr_t>(building)}}));
}

TileMapSprite* DataManager::builderMenuTarget(Object* payload) {
    // Reverses the casts of sendMsgPopBuilderMenu; key and integer width must match on both sides.
    return reinterpret_cast<TileMapSprite*>(static_cast<intptr_t>(MSGObject::nodeOf(payload)[kBuildingKey].asInt64()));
}

void DataManager::sendMsgArmy(const std::string& type, const std::string& name) {
    post("army", Json::object({{"type", type}, {"name", name}}));
}

void DataManager::sendMsgBuild(const std::string& type, const std::string& name) {
    post("build", Json::object({{"type", type}, {"name", name}}));
}

void DataManager::sendMsgCreateClan(const Json& clan) { post("create_clan", clan); }

void DataManager::vistFirendMap(std::string friendUid) {
    // The visit's HUD shows the player's own stock, which has changed since the login stated it.
    if (gamePlace_ == GamePlace::Home) {
        // Copied only when leaving home, so going on from one friend to the next keeps the values
        // taken at the start.
        selfOil_ = oil_;
        selfIron_ = iron_;
        selfMaxOil_ = getMax_oil();
        selfMaxIron_ = getMax_iron();
    }
    // Stored before the post, because observers may read it while the post is still running.
    setVistFirendUid(std::move(friendUid));
    sendMsgChangeMap(GamePlace::Friend);
}

void DataManager::revenge(std::string attackerUid, int recordIndex) {
    setRevengeID(std::move(attackerUid));
    setRevengeIndex(std::to_string(recordIndex));
    sendMsgChangeMap(GamePlace::Revenge);
}

void DataManager::battleRecordVideo(int recordIndex) {
    setbattleRecordIndex(recordIndex);
    sendMsgChangeMap(GamePlace::Replay);
}
