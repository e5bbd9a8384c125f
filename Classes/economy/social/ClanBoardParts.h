#pragma once

// What the clan board and the simpler notice board have in common.

#include "Engine.h"
#include "json/Json.h"

namespace clanBoard {

inline constexpr int kTouchPriority = 10;

/// Adds the board out of sight on the left, `hidden` times its width, with the handle that closes it.
engine::Sprite* addBoard(engine::Node* layer, const char* picture, float hidden, engine::MenuItem::Handler onClose);
/// Slides it out and then has the panel host remove its layer, with `callBackremove`.
void slideOut(engine::Node* board, float seconds);
void callBackremove();

/// A row of the feed, with the poster's level on it.
engine::Sprite* createRow(const engine::Json& record);
inline bool isTroopRequest(const engine::Json& record) { return record["category"].asString() == "soldier_request"; }

/// Where a troop kind stands on a panel: five in the upper line, which is at `top`, and four below.
inline engine::Vec2 troopPlace(const engine::Node* panel, int kind, float top) {
    return panel->size().at(0.13f + 0.19f * (kind % 5), top - 0.4f * (kind / 5));
}

}  // namespace clanBoard
