#pragma once

#include "core/Object.h"

class TileMapSprite;

/// Which side a fighting map object is on, and whether it moves.
enum class AITYPE { Attacker = 0, Defence = 1, Defender = 3 };

/// The battle AI's record of one fighting map object.
class AIControler : public engine::Object {
public:
    enum State { kSeeking = -1, kApproaching, kAttacking };

    AIControler(engine::Weak<TileMapSprite> object, AITYPE kind) : self(std::move(object)), type(kind) {}

    void dropTarget() {
        state = kSeeking;
        target = nullptr;
    }

    engine::Weak<TileMapSprite> self;
    engine::Weak<TileMapSprite> target;
    /// The building that it was heading for when a wall got in its way.
    engine::Weak<TileMapSprite> savedTarget;
    State state = kSeeking;
    AITYPE type;
};
