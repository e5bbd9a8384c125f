#pragma once

#include "json/Json.h"
#include "server/Server.h"
#include "sprite/TileGeometry.h"

class HeadlessGame;

/// What scripts, tests and benchmarks know of the game beyond its screen. What cannot be done throws a Failure.
namespace town {

/// Leaves an account in the open stores, as an earlier login would have.
void rememberAccount(const server::Credentials& account);
/// Marks the hints that show once on each device as seen.
void rememberHints();

/// Whether the player's own town is on the screen.
bool isShown();
/// Plays until it is; false if it does not come.
bool await(HeadlessGame& game);
/// Closes the notice board that greets each login, if it is open, and does without the sign-in that would follow.
void closeNotice(HeadlessGame& game);

/// Where the middle of a tile is in the window.
engine::Vec2 windowPoint(Tile tile);
/// The same, after dragging the map if the tile is out of view or under a button.
engine::Vec2 reach(HeadlessGame& game, Tile tile);
/// Where to let go of a building that was grabbed in the middle of a tile. The middle of the other tile would put its
/// corner exactly between four tiles.
engine::Vec2 dropPoint(Tile tile);
void drag(HeadlessGame& game, Tile from, Tile to);

/// What the game and the server must agree on, each as an object of named numbers.
engine::Json gameFigures();
engine::Json serverFigures(const server::PlayerSummary& player);
/// A line for each figure that differs; empty when they agree.
std::string differences(const engine::Json& inGame, const engine::Json& onServer);

}  // namespace town
