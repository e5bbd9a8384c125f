/*
 * Keeps the one running application and passes the host's calls on to it. The background flag
 * pairs the calls, so that repeated ones of the same kind reach the application once.
 */
#include "app/Launch.h"

#include <memory>

#include "app/GameApplication.h"
#include "core/Notifications.h"
#include "data/Singleton.h"

using namespace engine;

namespace {

struct Launched {
    std::unique_ptr<GameApplication> application;
    bool inBackground = false;
};

Launched& launched() { return immortal<Launched>(); }

}  // namespace

void launchGame(int width, int height) {
    if (launched().application) return;
    Director::setFrameSize({width, height});
    launched().application = std::make_unique<GameApplication>();
    launched().application->onLaunch();
}

void sendGameToBackground() {
    // The flag is touched only if an application exists; exchange returns its old value, so only
    // the first call gets through.
    if (launched().application && !std::exchange(launched().inBackground, true)) launched().application->onBackground();
}

void bringGameToForeground() {
    if (std::exchange(launched().inBackground, false)) launched().application->onForeground();
}

void shutDownGame() {
    Notifications::removeAll();
    Director::end();
    destroySingletons();
    Object::collectUnowned();
    // Destroys the application and clears the flag, which lets launchGame start afresh.
    launched() = {};
}
