#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Object.h"
#include "data/Singleton.h"
#include "json/Json.h"

namespace engine {
class Node;
}

class TileMapSprite;
struct ArrowRecord;

/// Runs the tutorial: the main script that a new account plays first, and the soft scripts, short hints that run once
/// on a device when a feature is first opened. A step runs and then waits; whoever sees the awaited event calls
/// `nextScript`. While the main script runs, controls ask the gate before they act. Reach it with `tutorial()`.
class GameScript : public engine::Object, public Singleton<GameScript> {
public:
    /// The groups of controls that an arrow step can point at, as "shiledType" numbers them.
    enum GateGroup { kHudButtons = 0, kShopChooser = 1, kActionMenu = 5 };
    /// The seconds that the tutorial's oil well counts as having run when it is finished: enough to be full.
    static constexpr int kHeadStart = 100000;

    /// Starts the main script or, in a later scene, goes on with its next step.
    void enterScript();
    /// Has the main script start from its beginning.
    void cleanScript();
    void leaveScript();
    /// Finishes the current step and runs the next. Harmless when no script runs.
    void nextScript();
    /// Starts the soft script of that name, unless it has run on this device or another script is under way.
    void exctrueScript(const std::string& name, TileMapSprite* building = nullptr);

    // --- The gate: `if (tutorial().blocksIndex(row)) return;` ---

    bool pointsAt(GateGroup group) const { return isScriptRunning && shiledType == group; }
    /// For a control that the script knows by its index alone: a tab, a row, a shop item.
    bool blocksIndex(int index) const { return isScriptRunning && index != shiledIndex; }
    bool blocksClose() const { return blocksIndex(-1); }
    /// For a group that is free while the script points elsewhere.
    bool blocksIn(GateGroup group, int index) const { return pointsAt(group) && index != shiledIndex; }
    /// The HUD is dead while the script points elsewhere.
    bool blocksHudButton(int tag) const { return isScriptRunning && (shiledType != kHudButtons || tag != shiledIndex); }

    // --- Advance points; each does nothing unless the main script waits for it ---

    /// A building has been tapped or collected from. True when that was the awaited event.
    bool reachTarget(TileMapSprite* building);
    /// Work on a building has begun or been finished with gems; the next steps point at that building.
    void advanceWith(TileMapSprite* building);
    void onTroopDrop();
    void onCameraMove();

    /// The main script runs, and with it the gate.
    bool isScriptRunning = false;
    bool isSoftRunning = false;

    // What the last arrow step set. These stay in force until the next one.
    int shiledType = 0;
    int shiledIndex = 0;
    float moveScreen = 0;     ///< how far the shop's list is shifted left, in window widths
    engine::Vec2 buildpoint;  ///< the tile, m and n, on which a bought building is put down

    bool isCameraStep = false;
    bool isWaitArrowTap = false;
    bool isWaitDrop = false;
    bool isWaitTarget = false;

    engine::Weak<engine::Node> arrowSprite;
    engine::Weak<TileMapSprite> targetSprite;
    /// The main base, which the map stores here when it loads the town during the tutorial.
    engine::Weak<TileMapSprite> savedSprite;

private:
    /// An arrow at a control bounces further than one over the ground where troops are to be dropped.
    enum class IndicatorMode { Control = 0, DropZone = 1 };

    void loadScript(const std::string& path);
    void loadSoftScript(const std::string& path);
    void runScript();
    void runSoftScript();
    /// The steps that both kinds of script run alike.
    void runCommonStep(const engine::Json& step);
    void pointAtControl(const engine::Json& step);
    void pointAtTarget();
    void pointAtDropZone(const engine::Json& step);
    void lookAtTarget();
    void lookAtTile(const engine::Json& step);
    void wait(float seconds);
    void createIndicat(const ArrowRecord& arrow, IndicatorMode mode);
    void finish();
    void callback_finshScript();

    /// What is still to do, last step first, so that the current one is at the back.
    std::vector<engine::Json> steps_;
};

inline GameScript& tutorial() { return *GameScript::getInstance(); }
