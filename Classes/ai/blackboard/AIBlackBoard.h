#pragma once

#include <string>
#include <vector>

#include "ai/blackboard/AIControl.h"
#include "ai/blackboard/AIPerceive.h"
#include "ai/blackboard/BlackboardRecords.h"
#include "core/Timers.h"
#include "data/Singleton.h"

/// The hub of the second battle AI, in which every unit and defence has a brain of its own. It keeps the brains by
/// role and lets them think 50 times a second, and it holds what they share: an index of the buildings and a cache of
/// planned walks.
///
/// Battles are run by AIManager, and nothing in the game creates the blackboard. Take care before changing that: its
/// creation reseeds the game's chance, and its rules are not those that recorded battles were fought by. Its user must
///  - call `DataManager::setAstarCollision` once the base is laid out, and register every unit and defence;
///  - report each death to `SpriteModel::updateAttackStatus`, and to `SoldierSpriteDead` or `BuildSpriteDead`;
///  - walk units along their paths, and call their brain's `moveEnd` and `cureOver`.
class AIBlackBoard : public engine::Object, public Singleton<AIBlackBoard> {
public:
    using Brains = std::vector<engine::Ref<AIControlerData>>;
    using Bucket = std::vector<engine::Weak<TileMapSprite>>;

    AIBlackBoard();

    // --- Starting and stopping. It is made stopped: no tick runs, and no walk, flight, attack or cure starts. ---

    void battlebegain() { m_lock = false; }
    void openTimer() { m_lock = false; }
    void battleOver() { m_lock = true; }
    /// Stops, halts the walking troops, forgets everyone and has the battle reported, once.
    void closeTimer();
    bool getLock() const { return m_lock; }
    bool getm_lock() const { return m_lock; }
    void stopAllAIAction();
    void cleanData();

    // --- Thinking ---

    /// The tick.
    void updateStatus();
    /// Lets a walking attacker decide if its time has come, and carries out what it decides.
    void checkOnceStatusForAction(AIControlerData* brain);
    static int checkWeight(const AIControlerData* brain);
    /// A decision delay of 1 to 15 ticks, so that a crowd does not search for paths all at once.
    static int getRandTime();
    /// A wall has fallen at that point; troops at other walls nearby look for the breach.
    void cleanupAttackWall(engine::Vec2 breach);

    // --- Brains ---

    /// Any attacker. The first one of a running battle starts the blackboard.
    void addSpriteForAI(TileMapSprite* unit);
    void addSpriteForSoldier(TileMapSprite* unit);
    void addBomberAttackForAI(TileMapSprite* unit);
    void addAirAttackForAI(TileMapSprite* unit);
    void addDoctorForAI(TileMapSprite* unit);
    void addDefenseForAI(TileMapSprite* defence);
    void addSpriteForDefenseArmy(TileMapSprite* unit);
    const Brains& getDefenceArmyArray() const { return defendingUnits_; }
    const Brains& getAiDoctorArray() const { return doctors_; }
    const Brains& getAiAirAttackArray() const { return airAttackers_; }

    /// Any unit's death ends the battle once the attacker has nothing left to drop, even while others fight on.
    void SoldierSpriteDead(TileMapSprite* unit);
    void BuildSpriteDead(TileMapSprite* building);
    bool defenseBuildSpriteDead(TileMapSprite* building);
    static bool removeSpriteFromVector(TileMapSprite* unit, Brains& brains);

    // --- The buildings, in buckets of 8 by 8 cells; see `DataManager::getIndexFromObstacle` ---

    void addObstacleToVector(TileMapSprite* building, int bucket);
    void deleteObstacleWithSprite(const TileMapSprite* building, int bucket);
    void deleteObstacleWithSprite(const TileMapSprite* building);
    /// Drops the building that was centred on the cell.
    void reCheckInvalidWithMN(stCPoint cell);
    const std::vector<Bucket>& getObstacleVector() const { return buckets_; }
    /// The centre cells of all buildings in the nearest bucket that has any.
    std::vector<AStarNode> getObstacleFromSortMap(stCPoint cell);

    // --- The cache of planned walks, which keeps each for about half a second ---

    void AddCachPath(stCPoint start, stCPoint target, std::string unitName, BBRECORD record);
    /// The index of the oldest entry that fits, or -1.
    int checkForPathCach(stCPoint start, std::string_view unitName) const;
    const BBRECORD& getCachRecord(int index) const { return pathCache_[index].record; }
    void deleteCachPath(stCPoint target);
    void deleteCacheIndexPath(int index) { pathCache_.erase(pathCache_.begin() + index); }
    void updateCachPath();

    /// Set while a walking attacker is asked for its decision.
    static inline bool m_seachPathflag = false;

private:
    void initData();
    Brains* listFor(const TileMapSprite* unit);

    bool m_lock = true;
    AIPerceive perception_;
    AIControl control_;
    std::vector<Bucket> buckets_;
    Brains soldiers_, airAttackers_, defences_, doctors_, bombers_, defendingUnits_;
    std::vector<BBRECORDCACH> pathCache_;
    engine::Timers timers_;
};
