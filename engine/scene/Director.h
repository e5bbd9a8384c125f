#pragma once

#include "scene/Layer.h"

namespace engine {

/// What a host starts, and tells when it goes to the background and comes back.
class Application {
public:
    virtual ~Application() = default;
    virtual bool onLaunch() = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
};

/// The window's size in design points.
Size windowSize();

/// Runs the frames and holds the running scene.
namespace Director {

/// The drawing surface in pixels.
Size frameSize();
void setFrameSize(Size pixels);
/// The design size is stretched to the surface, each axis on its own. 800 by 480 until set.
void setDesignSize(Size points);
/// From surface pixels counted from the top left, as hosts get them.
Vec2 toDesignPoint(Vec2 pixel);

/// How often the host should call step() and draw().
float frameInterval();
void setFrameInterval(float seconds);

/// Null before the first frame.
Scene* runningScene();
/// The scene that is about to replace the running one, or else the running one.
Scene* latestScene();
/// The swap comes later in the frame, or in the next one; of several scenes the last wins.
void showScene(Scene* scene);
/// Ends the running scene and frees it at once. Never from inside a frame.
void end();

/// What a host shows above every scene. It is always running, and a change of scene leaves it alone.
Node& overlay();

/// While paused, step() does nothing and the time is not caught up afterwards.
void pause();
void resume();
bool isPaused();

/// One frame of the game: posted tasks (HTTP replies among them), actions, scheduled calls, a pending change of scene,
/// and then the freeing of what nobody owns. A long frame counts as a quarter of a second.
void step(float seconds);
/// Draws the running scene; see Renderer::beginFrame.
void draw(bool rasterise = true);
Renderer& renderer();

}  // namespace Director
}  // namespace engine
