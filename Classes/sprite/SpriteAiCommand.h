/*
 * Carries an idle order as a type with an optional target and point. The static makers fill in
 * what the type takes, and SpriteAiControler reads the type to choose a behaviour and the target
 * to find the camp.
 */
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
    // The explicit values leave gaps in the numbering, and the types after Dead count on from 8.
    Attack = 5,
    Dead = 7,
    TurretStandBy,
    Worker,
    Frog
};

/// Names an idle behaviour and, where it needs one, the camp or the building that it happens at.
class SpriteAiCommand {
public:
    using Target = engine::Weak<TileMapSprite>;

    // Not explicit, so the makers can return a braced list. The defaults mean that a controller
    // without an order loiters, but with no camp to walk in.
    SpriteAiCommand(SpriteAiType type = SpriteAiType::FreeInCamp, Target target = {}, engine::Vec2 point = {})
        : type_(type), target_(std::move(target)), toMovePoint_(point) {}

    static SpriteAiCommand create(SpriteAiType type) { return {type}; }
    static SpriteAiCommand createFreeInCamp(Target camp) { return {SpriteAiType::FreeInCamp, camp}; }
    static SpriteAiCommand createMoveCommand(engine::Vec2 point) { return {SpriteAiType::MoveToPoint, {}, point}; }
    // The argument picks the overload: a point gives MoveToPoint, an object MoveToObject.
    static SpriteAiCommand createMoveCommand(Target object) { return {SpriteAiType::MoveToObject, object}; }
    static SpriteAiCommand createSearchTypeCommand() { return {SpriteAiType::Search}; }
    static SpriteAiCommand createAttackCommand(const Target&) { return {SpriteAiType::Attack}; }
    static SpriteAiCommand createWorker(Target building) { return {SpriteAiType::Worker, building}; }
    static SpriteAiCommand createFrog(Target object) { return {SpriteAiType::Frog, object}; }

    SpriteAiType getSpriteAiType() const { return type_; }
    void setSpriteAiType(SpriteAiType type) { type_ = type; }
    // Changes the type alone; the target and the point stay as they were.
    void updateCommand(SpriteAiType type) { setSpriteAiType(type); }
    engine::Vec2 gettoMovePoint() const { return toMovePoint_; }
    void settoMovePoint(engine::Vec2 point) { toMovePoint_ = point; }
    const Target& getTarget() const { return target_; }
    void setTarget(Target target) { target_ = std::move(target); }

private:
    SpriteAiType type_;
    // Weak, so an order doesn't keep its object alive, and the target must be tested before use.
    Target target_;
    engine::Vec2 toMovePoint_;
};
