#pragma once

#include "core/Callback.h"

// How a map object reports to the map, the battle AI and the production panels.

class AIControler;
class TileMapSprite;

/// The map layer, which is told when an object leaves it.
class TileMapRemoveListenler {
public:
    /// The object no longer counts; with `remove` it also gives up its tiles and leaves the screen.
    virtual void removeBuildSprite(TileMapSprite* sprite, bool remove) = 0;
    virtual void removeArmySprite(TileMapSprite* sprite) = 0;

protected:
    ~TileMapRemoveListenler() = default;
};

/// The battle AI, which gets its own record of a unit back with each report.
class NewBattleListenler {
public:
    virtual void attackOver(AIControler* controler) = 0;
    virtual void cureOver(AIControler* controler) = 0;
    /// The path has been walked to its end.
    virtual void moveEnd(AIControler* controler) = 0;
    virtual void destroyArmy(TileMapSprite* sprite) = 0;
    virtual void destroyDefence(TileMapSprite* sprite) = 0;
    /// A straight walk to the attacking position has ended.
    virtual void readyAttack(AIControler* controler) = 0;

protected:
    ~NewBattleListenler() = default;
};

/// The blackboard AI's record of one unit.
class TileMapSpriteBattleListenler : public engine::Object {
public:
    virtual void cureOver(TileMapSprite* sprite) = 0;
    virtual void moveEnd() = 0;
};

/// The open production panel's `trainingCompleted`, called after every change of the building's queue.
using TrainingListenler = engine::Callback<void()>;
