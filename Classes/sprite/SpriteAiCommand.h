#pragma once

#include "core/Geometry.h"
#include "core/Object.h"

class TileMapSprite;

/// Only loitering, turning, working and dying have a behaviour.
enum class SpriteAiType {
    FreeInCamp,
    MoveToPoint,
    MoveToObject,
    Search,
    Attack = 5,
    Dead = 7,
    TurretStandBy,
    Worker,
    Frog
};

/// Names an idle behaviour and, where it needs one, the camp or the building that it happens at.
struct SpriteAiCommand {
    using Target = engine::Weak<TileMapSprite>;

    SpriteAiType type = SpriteAiType::FreeInCamp;
    Target target;
    engine::Vec2 toMovePoint;

    static SpriteAiCommand create(SpriteAiType type) { return {type}; }
    static SpriteAiCommand createFreeInCamp(Target camp) { return {SpriteAiType::FreeInCamp, camp}; }
    static SpriteAiCommand createMoveCommand(engine::Vec2 point) { return {SpriteAiType::MoveToPoint, {}, point}; }
    static SpriteAiCommand createMoveCommand(Target object) { return {SpriteAiType::MoveToObject, object}; }
    static SpriteAiCommand createSearchTypeCommand() { return {SpriteAiType::Search}; }
    static SpriteAiCommand createAttackCommand(const Target&) { return {SpriteAiType::Attack}; }
    static SpriteAiCommand createWorker(Target building) { return {SpriteAiType::Worker, building}; }
    static SpriteAiCommand createFrog(Target object) { return {SpriteAiType::Frog, object}; }
};
