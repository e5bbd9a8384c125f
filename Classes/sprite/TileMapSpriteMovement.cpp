#include <cmath>

#include "ai/AIManager.h"
#include "data/DataManager.h"
#include "sprite/MoveActions.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {
constexpr int kWalkAction = 9870;
}

float TileMapSprite::headFor(Vec2 goal) {
    stopActionByTag(kWalkAction);
    // Writing the state restarts the clip, so a unit that walks on in the same direction is left alone.
    std::string direction = DataManager::getDirectByPoint(position(), goal);
    if (model_->getPropertyForStr("direct") != direction || model_->state() != "move_") {
        model_->setProperty("direct", std::move(direction));
        setState("move_");
    }
    const int speed = model_->getPropertyForInt("move_speed");
    if (speed <= 0) return 0;
    // The squares are summed in single precision and the root taken in double, so that a walk takes as long as a
    // recorded battle expects.
    const Vec2 way = position() - goal;
    const float squared = way.x * way.x + way.y * way.y;
    return static_cast<float>(std::sqrt(double{squared}) / speed);
}

void TileMapSprite::sprite_move_to(Vec2 goal, Callback<void()> onArrival) {
    LmMoveTk1* walk = LmMoveTk1::create(headFor(goal), goal);
    walk->setSpriteModel(model_);
    runAction(act::sequence({walk, act::call(std::move(onArrival))}), kWalkAction);
}

void TileMapSprite::sprite_move_to(TileMapSprite* quarry, float length, Callback<void()> onArrival) {
    auto* chase =
        LmFollowToLenthTk1::create(headFor(quarry->position()), length, model_->getPropertyForFloat("move_speed"));
    chase->setSpriteModel(model_);
    chase->setTileMapSprite(quarry);
    chase->setCallfunc(std::move(onArrival));
    runAction(chase, kWalkAction);
}

void TileMapSprite::callback_move() {
    if (battleListenler_) battleListenler_->readyAttack(aiControler_);
}

void TileMapSprite::setMovedPathAndMoveByPath(std::vector<stCPoint> path) {
    setMovedPath(std::move(path));
    sprite_move_ByPath();
}

void TileMapSprite::sprite_move_ByPath() {
    if (movedPath_.empty()) {
        if (battleListenler_) battleListenler_->moveEnd(aiControler_);
        return;
    }
    const stCPoint cell = movedPath_.front();
    if (!AIManager::getInstance()->repairPoint(aiControler_, cell)) return;
    movedPath_.erase(movedPath_.begin());
    sprite_move_to(tiles::pointOfCell(cell) + model_->getPosGain(), {this, &TileMapSprite::sprite_move_ByPath});
}
