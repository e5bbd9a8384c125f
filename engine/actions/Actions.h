#pragma once

#include <vector>

#include "actions/Action.h"
#include "core/Callback.h"
#include "core/Geometry.h"

namespace engine {

class SpriteFrame;

/// A straight move that ends exactly on its goal.
class MoveTo : public Action {
public:
    MoveTo(float duration, Vec2 goal) : Action(duration), goal_(goal) {}
    void update(float progress) override;

protected:
    void onStart() override;

private:
    Vec2 from_, goal_;
};

/// The stock actions. Times are in seconds, angles in degrees clockwise. A "to" action takes its starting value when it
/// starts. An action runs on one node at a time, so for several nodes build it once for each.
///
///     star->runAction(act::sequence({act::scaleTo(0.2f, 1.5f), act::call({this, &Panel::showLoot})}));
namespace act {

Action* delay(float duration);
/// Fires on an action step, never inside the call that starts it. The callback may take the node.
Action* call(Callback<void(Node*)> callback);
Action* show();
Action* hide();
Action* removeSelf();

Action* moveTo(float duration, Vec2 goal);
/// Adds its own steps, so it mixes with other movement of the node.
Action* moveBy(float duration, Vec2 offset);
/// A cubic curve from where the node is; all points are absolute.
Action* bezierTo(float duration, Vec2 control1, Vec2 control2, Vec2 goal);
Action* scaleTo(float duration, float scale);
Action* scaleTo(float duration, float scaleX, float scaleY);
Action* scaleBy(float duration, float factor);
Action* scaleBy(float duration, float factorX, float factorY);
/// By the shorter way round.
Action* rotateTo(float duration, float angle);
Action* rotateBy(float duration, float angle);
/// From opacity 0 to 255, and the other way.
Action* fadeIn(float duration);
Action* fadeOut(float duration);
Action* fadeTo(float duration, int opacity);
/// For a ProgressBar.
Action* progressTo(float duration, float percentage);
/// For a Sprite, which keeps the last frame.
Action* animate(const std::vector<SpriteFrame*>& frames, float frameDuration);
/// Turns the node about its vertical axis and leaves it so; at 180 degrees it is mirrored.
Action* turn(float duration, float fromAngle, float byAngle);
/// Curls the node and its children away like a page, over a grid; afterwards they draw normally.
Action* pageTurn(float duration, int columns, int rows);

// Null entries are skipped. One action may stand several times in a sequence.
Action* sequence(const std::vector<Action*>& steps);
Action* together(const std::vector<Action*>& actions);
Action* repeat(Action* action, int times);
Action* forever(Action* action);
/// A relative action followed by its reverse.
Action* thereAndBack(Action* action);

/// t^rate and t^(1 / rate).
Action* easeIn(Action* action, float rate);
Action* easeOut(Action* action, float rate);
Action* sineIn(Action* action);
Action* sineOut(Action* action);
Action* exponentialIn(Action* action);
Action* exponentialOut(Action* action);
Action* backInOut(Action* action);

}  // namespace act
}  // namespace engine
