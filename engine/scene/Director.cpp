/*
 * Keeps the one stage of the program, with its sizes, its pause flag and its scenes, and runs the
 * frame on it. showScene only notes the request; `step` carries it out after tasks, actions and
 * timers, so a scene is not swapped while they run. `draw` then paints the running scene and the
 * overlay above it.
 */
#include "scene/Director.h"

#include <algorithm>

#include "actions/Action.h"
#include "core/MainThread.h"
#include "render/Renderer.h"

namespace engine {
namespace {

constexpr float kLongestFrame = 0.25f;

struct Stage {
    Size frame{800, 480}, design{800, 480};
    float frameInterval = 1.f / 60;
    bool paused = false, changePending = false;
    Ref<Scene> running, next;
    Node overlay;
};

Stage& stage() { return immortal<Stage>(); }

void changeScene() {
    if (Scene* old = stage().running) {
        old->onExit();
        old->cleanUp();
    }
    // Cleared before the new scene enters, so a showScene call from its onEnter stays pending for
    // the next step. A call from the old scene's onExit still replaces the scene about to enter.
    stage().changePending = false;
    stage().running = std::exchange(stage().next, nullptr);
    if (Scene* scene = stage().running) {
        scene->onEnter();
        scene->onEnterFinished();
    }
}

}  // namespace

Size windowSize() { return stage().design; }

namespace Director {

Size frameSize() { return stage().frame; }

// At least one pixel a side, because toDesignPoint divides by both.
void setFrameSize(Size pixels) { stage().frame = {std::max(pixels.width, 1.f), std::max(pixels.height, 1.f)}; }

void setDesignSize(Size points) { stage().design = points; }

Vec2 toDesignPoint(Vec2 pixel) {
    return windowSize().at(pixel.x / frameSize().width, 1 - pixel.y / frameSize().height);
}

float frameInterval() { return stage().frameInterval; }

void setFrameInterval(float seconds) { stage().frameInterval = seconds; }

Scene* runningScene() { return stage().running; }

// The flag decides rather than `next`, since null can itself be the scene asked for.
Scene* latestScene() { return stage().changePending ? stage().next : stage().running; }

void showScene(Scene* scene) {
    stage().next = scene;
    stage().changePending = true;
}

void end() {
    stage().next = nullptr;
    changeScene();
    // A pause must not outlast the scene, or `step` would do nothing for the next one.
    resume();
    Object::collectUnowned();
}

Node& overlay() {
    if (!stage().overlay.isRunning()) stage().overlay.onEnter();
    return stage().overlay;
}

void pause() { stage().paused = true; }

void resume() { stage().paused = false; }

bool isPaused() { return stage().paused; }

void step(float seconds) {
    if (isPaused()) return;
    seconds = std::clamp(seconds, 0.f, kLongestFrame);
    runPostedTasks();
    ActionRunner::stepAll(seconds);
    Timers::stepAll(seconds);
    if (stage().changePending) changeScene();
    Object::collectUnowned();
}

void draw(bool rasterise) {
    renderer().beginFrame(frameSize(), windowSize(), rasterise);
    renderer().setTransform({});
    if (Scene* scene = runningScene()) Node::drawChild(*scene, renderer());
    Node::drawChild(overlay(), renderer());
    renderer().endFrame();
}

Renderer& renderer() { return immortal<Renderer>(); }

}  // namespace Director
}  // namespace engine
