/*
 * Joins the game to an embedded server that is created on first demand, and logs in by storing an
 * account before the launch.
 */
#include "headless/Sandbox.h"

#include "data/DataManager.h"
#include "headless/Failure.h"
#include "headless/Town.h"

LocalWorld& Sandbox::world() {
    if (world_) return *world_;
    useServer(world_.emplace(clock_, folder_.path()).server().address());
    // The world is looked up when the call runs; the early return above keeps this from being set
    // twice.
    game_.settleChatServerWith([this] { world_->server().settleChat(); });
    return *world_;
}

void Sandbox::logIn(const std::string& state) {
    // Installing the state creates the server if need be, and all of this precedes the launch so
    // that the game starts with it in place.
    town::rememberAccount(world().install(state));
    town::rememberHints();
    game_.launch();
    if (!town::await(game_)) fail("the town did not appear; the screen shows {}", Screen().toJson()["texts"].write());
    town::closeNotice(game_);
}

std::string Sandbox::differencesFromServer() {
    game_.frame();
    const auto player = world().server().summary(hub().getUID());
    if (!player) fail("the server does not know the player");
    return town::differences(town::gameFigures(), town::serverFigures(*player));
}
