/*
 * Runs the tutorial as a list of steps read from a property list and kept in reverse, so that the
 * last element is the current step. nextScript drops that step and runs the one before it. Some
 * steps go straight on, while others set a flag or put up a panel and wait for a tap, a troop
 * drop, a camera move or a delay to call nextScript. Outside the tutorial exctrueScript plays a
 * short script once for each name through runSoftScript. An empty list sends the tutorial home and
 * merely clears isSoftRunning for a short script.
 */
#include "tutorial/GameScript.h"

#include <algorithm>

#include "Engine.h"
#include "data/DataManager.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/resourceFunction.h"
#include "map/TileMapLayer.h"
#include "protocol/HttpProtocolTool.h"
#include "sprite/TileMapSprite.h"
#include "storage/KeyValueStore.h"
#include "storage/PropertyList.h"

using namespace engine;

namespace {

/// A step's "type".
enum class ScriptCommand {
    // These numbers are what the script files hold, so changing one here changes the meaning of
    // existing steps.
    Speak = 0,
    PointAtControl = 1,
    PointAtTarget = 3,
    PointAtDropZone = 4,
    Finish = 5,
    LookAtBase = 6,
    AskNickname = 7,
    LookAtTile = 8,
    Wait = 9,
    Report = 10,
    ResetTouch = 11,
    FreeMap = 12,
    FloatMessage = 13,
};

ScriptCommand commandOf(const Json& step) { return static_cast<ScriptCommand>(step["type"].asInt()); }

ArrowRecord arrowOf(const Json& step) {
    const Json& arrow = step["arrows_icon"];
    if (arrow.empty()) return {0, 0.5f, 0.5f};
    return {arrow["flipX"].asFloat(), arrow["x"].asFloat(), arrow["y"].asFloat(), arrow["head"].asFloat()};
}

TileMapLayer& map() { return *hub().getMap_layer(); }

void holdMapStill(bool allowDrops) {
    map().setisCouldTouchMap(false);
    map().setisCouldSendArmy(allowDrops);
}

}  // namespace

void GameScript::enterScript() {
    isScriptRunning = true;
    isSoftRunning = isCameraStep = isWaitArrowTap = isWaitTarget = false;
    targetSprite = nullptr;
    // Steps still in the list are carried on and not loaded again: the one that was current is
    // dropped and the next one runs.
    if (!steps_.empty()) return nextScript();

    loadScript("tutorial/tutorial_Android.plist");
    runScript();
}

void GameScript::cleanScript() {
    steps_.clear();
    isScriptRunning = true;
}

void GameScript::leaveScript() { hub().sendMsgChangeMap(GamePlace::Home); }

void GameScript::nextScript() {
    // A short script needs neither the map's locks nor the indicator removed, so it takes a path
    // of its own.
    if (!hub().getIstutoral()) {
        if (steps_.empty()) return;
        isCameraStep = false;
        steps_.pop_back();
        return runSoftScript();
    }

    // Cleared before the next step runs, because that step may set one of them for itself.
    isWaitTarget = isWaitDrop = isCameraStep = isWaitArrowTap = false;
    // Without a map the current step stays in the list, and enterScript can move on from it later.
    if (!hub().getMap_layer()) return;
    map().reSetTouch();
    map().setisCouldMoveSprite(false);
    panelHost().removeIndicatorLayer();
    // The list is empty while the last step waits for the server.
    if (!isScriptRunning || steps_.empty()) return;
    steps_.pop_back();
    runScript();
}

void GameScript::exctrueScript(const std::string& name, TileMapSprite* building) {
    // A short script does not start during the tutorial or while another still has steps, and in
    // that case it is not marked as seen.
    if (hub().getIstutoral() || !steps_.empty()) return;
    targetSprite = nullptr;
    isCameraStep = false;

    KeyValueStore& seen = KeyValueStore::shared();
    if (seen.getBool(name)) return;
    // Marked and written out before the first step, so that a script broken off halfway is not
    // shown again.
    seen.setBool(name, true);
    seen.flush();

    targetSprite = building;
    loadSoftScript("tutorial/" + name + ".plist");
    runSoftScript();
}

bool GameScript::reachTarget(TileMapSprite* building) {
    // nextScript clears isWaitTarget, so a second tap on the same building returns false and is
    // handled as an ordinary one.
    if (!hub().getIstutoral() || !isWaitTarget || building != targetSprite) return false;
    if (arrowSprite) arrowSprite->removeFromParent();
    nextScript();
    return true;
}

void GameScript::advanceWith(TileMapSprite* building) {
    if (!hub().getIstutoral()) return;
    targetSprite = building;
    nextScript();
}

void GameScript::onTroopDrop() {
    // In the tutorial nextScript clears the flag, so the first troop dropped moves the script on
    // and the following ones do not.
    if (isWaitDrop) nextScript();
}

void GameScript::onCameraMove() {
    if (isCameraStep) nextScript();
}

// Only ever called with no step pending.
void GameScript::loadScript(const std::string& path) {
    const Json script = readPropertyList(path);
    // Steps A, B, C of the file end up as C, B, A. The current step is then at the back, where
    // pop_back removes it without moving the others.
    const auto first = steps_.insert(steps_.end(), script.begin(), script.end());
    std::reverse(first, steps_.end());
}

void GameScript::loadSoftScript(const std::string& path) {
    steps_.clear();
    loadScript(path);
    isSoftRunning = true;
}

void GameScript::runScript() {
    if (steps_.empty()) return leaveScript();

    // A copy, as several steps go straight on to the next and so drop their own record.
    const Json step = steps_.back();
    switch (commandOf(step)) {
        case ScriptCommand::Speak: runCommonStep(step); return map().setTouchEnabled(false);
        case ScriptCommand::PointAtTarget: return pointAtTarget();
        case ScriptCommand::PointAtDropZone: return pointAtDropZone(step);
        case ScriptCommand::Finish: return finish();
        case ScriptCommand::LookAtBase: hub().setTouchSprite(nullptr); return runCommonStep(step);
        case ScriptCommand::AskNickname: panelHost().createName(); return map().setTouchEnabled(false);
        case ScriptCommand::LookAtTile: return lookAtTile(step);
        case ScriptCommand::Wait: return wait(step["delay_time"].asInt());
        case ScriptCommand::FreeMap:
            // The map is opened to touches, and the step then waits in the same way as ResetTouch.
            map().setTouchEnabled(true);
            map().setisCouldTouchMap(true);
            [[fallthrough]];
        case ScriptCommand::ResetTouch: isWaitArrowTap = true; return map().reSetTouch();
        default: return runCommonStep(step);
    }
}

void GameScript::runSoftScript() {
    if (steps_.empty()) {
        isSoftRunning = false;
        return;
    }

    const Json step = steps_.back();
    // Here a step that points at a target does not wait for a tap. The building is marked, the
    // camera moves to it and lookAtTarget goes on to the next step.
    if (commandOf(step) != ScriptCommand::PointAtTarget) return runCommonStep(step);
    if (targetSprite) targetSprite->showClickNode();
    lookAtTarget();
}

void GameScript::runCommonStep(const Json& step) {
    switch (commandOf(step)) {
        case ScriptCommand::Speak:
            return panelHost().addDialogLayer(step["dialogType"].asInt(), step["info"].asString());
        case ScriptCommand::PointAtControl: return pointAtControl(step);
        case ScriptCommand::LookAtBase: targetSprite = savedSprite; return lookAtTarget();
        case ScriptCommand::Report:
            HttpProtocolTool::sendDataWithPost<HTTP_SEND_TUTORIAL>({}, step["note"].asInt());
            // Goes on without waiting for an answer to the report.
            return nextScript();
        case ScriptCommand::FloatMessage:
            spending().showNolmalMassageLayer(step["info"].asString(), kRed, step["time"].asInt());
            return nextScript();
        // A type without a case here leaves the step current until something else calls
        // nextScript.
        default: return;
    }
}

void GameScript::pointAtControl(const Json& step) {
    shiledType = step["shiledType"].asInt();
    shiledIndex = step["shiledIndex"].asInt();
    moveScreen = step["moveScreen"].asFloat();
    buildpoint = {step["buildpointX"].asInt(), step["buildpointY"].asInt()};
    isWaitArrowTap = true;
    createIndicat(arrowOf(step), IndicatorMode::Control);
    map().setTouchEnabled(false);
    holdMapStill(false);
}

void GameScript::pointAtTarget() {
    // Makes reachTarget accept a tap on this building, which removes the arrow and moves the
    // script on.
    isWaitTarget = true;
    if (!targetSprite) return;

    arrowSprite = targetSprite->addAt(Sprite::create("jc_2.png"), {0, 140}, 1000);
    arrowSprite->runAction(act::forever(act::thereAndBack(act::moveBy(0.3f, {0, 20}))));
    map().setisCouldTouchSprite(true);
    map().setisCouldTouchMap(false);
    map().setTouchEnabled(true);
}

void GameScript::pointAtDropZone(const Json& step) {
    createIndicat(arrowOf(step), IndicatorMode::DropZone);
    holdMapStill(true);
    isWaitDrop = true;
    map().setTouchEnabled(true);
}

void GameScript::lookAtTarget() {
    // A building that is missing or no longer on the map is not looked at, but the script still
    // goes on and does not get stuck.
    if (targetSprite && targetSprite->parent()) map().moveCamra(0.5f, targetSprite->position());
    nextScript();
}

// The map moves the script on as soon as the camera starts.
void GameScript::lookAtTile(const Json& step) {
    // Set before the camera moves, because onCameraMove ignores a move that comes without this
    // flag.
    isCameraStep = true;
    holdMapStill(false);
    map().moveCamra(step["time"].asInt(), tiles::pointOf({step["x"].asInt(), step["y"].asInt()}));
}

// The map runs the delay, so that it ends with the scene.
void GameScript::wait(float seconds) {
    holdMapStill(true);
    map().runAction(act::sequence({act::delay(seconds), act::call({this, &GameScript::nextScript})}));
}

void GameScript::createIndicat(const ArrowRecord& arrow, IndicatorMode mode) {
    panelHost().addIndicatorLayer(arrow, mode == IndicatorMode::DropZone);
}

void GameScript::finish() {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_USER_REGISTER>({this, &GameScript::callback_finshScript},
                                                                hub().getNick_name());
    // With the list empty, a call of nextScript during the wait returns early, and leaving is left
    // to callback_finshScript.
    steps_.clear();
}

// Whatever the server says: a refusal has already met the network check.
void GameScript::callback_finshScript() { leaveScript(); }
