// How a claimed reward is shown, in the lists of tasks, achievements and messages alike.
#pragma once

#include "core/Callback.h"
#include "core/Geometry.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

/// "+N" in the gems' font, which rises from `position` and goes.
void floatGems(engine::Node* parent, engine::Vec2 position, int gems);

/// Credits both and, if there is a row, lets them rise from it.
void payClaim(engine::Node* row, int exp, int gems);

/// Folds a row flat.
engine::Action* foldRow();

/// Folds a row flat, has it redrawn and unfolds it.
void flipRow(engine::Node* row, engine::Callback<void(engine::Node*)> redraw);
