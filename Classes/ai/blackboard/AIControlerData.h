#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ai/blackboard/BlackboardRecords.h"
#include "data/GameTypes.h"
#include "sprite/SpriteListeners.h"

class SpriteModel;

/// The brain of one unit or defence under the blackboard AI. What it does is a short list of records, of which the
/// first always says "wait": walking records for those who need a path, air records for flyers and defences. A brain
/// uses one of the two lists, never both. It only watches the map objects it deals with, its own included.
///
/// A decision (`check…Status`) is true when it has chosen something. A walking attacker leaves its new record to the
/// blackboard to carry out; all others act at once. Each section names the source file of its bodies.
class AIControlerData : public TileMapSpriteBattleListenler {
public:
    using Type = ENUM_BBRECORD_TYPE;
    using Path = AStar::Path;
    using Nodes = std::vector<AStarNode>;

    /// The ticks that a brain with nothing to carry out waits before it decides.
    struct Delay {
        int limit = 0, counter = 0;

        /// Counts one; true once the time is up.
        bool tick() { return ++counter >= limit; }
    };
    Delay delay;

    // --- Life and records (AIControlerData.cpp) ---

    /// A brain that listens to the object and has no record yet.
    static AIControlerData* createWithSpriteModel(TileMapSprite* sprite);
    static AIControlerData* createSpriteModelForRecord(TileMapSprite* sprite);
    static AIControlerData* createSpriteModelForAirRecord(TileMapSprite* sprite);
    static AIControlerData* createWithDefenseArmy(TileMapSprite* sprite);

    /// Null after `cleanData`, or once the object has gone.
    TileMapSprite* getSelf() const { return self_; }
    const std::string& getSpriteModelName() const;
    const std::string& getSpriteModelType() const;
    const std::string& getSpriteModelTarget() const;
    /// The unit that a walking troop fights, if it does not fight a building.
    TileMapSprite* getAttackTarget() const { return attackTarget_; }
    bool getIsRunCommand() const { return isRunning_; }
    void setIsRunCommand(bool isRunning) { isRunning_ = isRunning; }
    int getCurrentIndex() const { return current_; }
    void setCurrentIndex(int index) { current_ = index; }
    Type getCurrentType() const;

    /// These append a record without making it current. The reference holds until the list changes again.
    BBRECORD& makeRecordWithType(stCPoint target, stCPoint goal, Type type, Path path = {});
    BBRECORD& makeRecordWithType(stCPoint target, Type type, Path path);
    BBRECORD& makeWaitRecord() { return makeRecordWithType({}, Type::Wait, {}); }
    BBRECORD& makeAttackRecord(stCPoint target) { return makeRecordWithType(target, Type::Attack, {}); }
    BBRECORD_AIR& makeRecordForAir(Type type, TileMapSprite* target);
    BBRECORD_AIR& makeWaitRecordForAir() { return makeRecordForAir(Type::Wait, nullptr); }
    /// These start carrying out the last record, which for `copyRecordToList` is the copy.
    BBRECORD& copyRecordToList(const BBRECORD& record);
    void updateRecord_CommandAndListIndex();
    void updateAirRecord_CommandAndListIndex();

    BBRECORD& getRecordWithIndex(int index) { return records_[index]; }
    /// The index of the first walking record of the highest type, or -1 without any.
    int checkWeight() const;
    /// Whether the brain waits.
    bool checkRecordIsInvalid() const { return current_ == 0; }
    /// Whether there is no air record to carry out; the brain then stops running.
    bool checkAirRecordIsInvalid();
    /// Whether the brain moves on or attacks that target cell, and that goal cell.
    bool checkRecord(stCPoint cell) const;
    bool checkRecordParent(stCPoint cell) const;

    /// These hand the sprite back, and send the brain back to waiting when it is null.
    TileMapSprite* checkSpriteIsInvalid(TileMapSprite* sprite);
    TileMapSprite* checkAirSpriteIsInvalid(TileMapSprite* sprite);
    TileMapSprite* getSpriteFromAstarM_N(stCPoint cell);

    /// Stops running and forgets the units it deals with; the records stay.
    void cheanupOtherData();
    /// These leave the wait record alone.
    void cheanupRecordData();
    void cheanupAirRecordData();
    void cleanupToWait();
    void cleanupToAirWait();
    void cleanupCurrentRecord();
    /// Waits, dropping only the current record.
    void changeToWait();
    void cleanDeadData();
    /// Leaves a brain without an object, records or delay.
    void cleanData();
    /// Gives up the target, and decides again after a short delay.
    void updateAttackStatus();

    // --- Attacks, and what all roles share (AIControlerDataAttack.cpp) ---

    /// True when the target is out of reach.
    bool checkForAttackArea(const TileMapSprite* target) const;
    void setAttackDirect(engine::Vec2 point);
    void attackWithSprite(TileMapSprite* target);
    void attackWithRecord(const BBRECORD& record);
    void setMoveCacheSprite(TileMapSprite* target);
    /// The first of the nearest, or -1 for an empty list.
    static int getNearestSubjectIndex(engine::Vec2 point, const SpriteList& sprites);
    /// The point at that distance from `from` on the line toward `toward`.
    static engine::Vec2 getAttackPoint(int length, engine::Vec2 from, engine::Vec2 toward);
    /// Of those buildings that have a place on the grid.
    static Nodes centreCellsOf(const SpriteList& buildings);

    // --- What walking troops and bombers go for (AIControlerDataChoice.cpp) ---

    bool checkStatus();
    bool checkForWaitStatus();
    bool checkForBomberWaitStatus();
    /// Turns a move that has come to its end into an attack.
    bool checkForMoveStatus();
    /// The defending unit that the troop turns on, or null.
    TileMapSprite* checkCommonAttackDefence() const;
    /// False when it has started the walk by itself.
    bool creatAiPathForDefence(TileMapSprite* defender);
    bool checkItHavaCachRecord(stCPoint cell);
    bool catchPrioritySubject(stCPoint cell);
    /// The buildings worth a search: those in sight, else the last few, else those of the nearest bucket.
    Nodes getObstacleList(const AStar& vision, stCPoint cell);
    static Nodes getObstacleFromVector(const SpriteList& buildings);
    static Nodes getObstacleFromSortMap(stCPoint cell);
    /// From the cells of a vision window to those of the grid.
    static void changeaiThreadFromObstacle(Nodes& nodes, int radius, stCPoint centre);
    /// The same cells without the traces of a search.
    static Nodes rebuildObstacleList(const Nodes& nodes);
    /// `chooser` picks the candidate that is cheapest to reach, and `planner` finds the way there.
    bool setPriorityRecord(const Nodes& candidates, AStar& chooser, AStar& planner, stCPoint start);
    /// The same for candidates in a vision window of that radius round `start`.
    bool setPriorityRecord(const Nodes& candidates, AStar& vision, AStar& planner, stCPoint start, int radius);
    bool findPriorityPath(const AStarNode& goal, AStar& planner, stCPoint start);
    bool getPriorityRecord(const Path& path, const AStar& planner, stCPoint start);

    // --- The walk and the final approach (AIControlerDataWalk.cpp) ---

    static constexpr engine::Vec2 kNoPoint{-1, -1};

    void moveWithRecord(BBRECORD& record);
    /// These shorten the path to where the target comes into reach; true when nothing is left to walk.
    bool checkAttackAreaMoveRoad(BBRECORD& record);
    bool checkAttackAreaMoveRoadForRecord(BBRECORD& record);
    void moveEnd() override;
    void onArmyPathEnd();
    /// The last stretch to a building, in a straight line.
    void moveToAttack();
    void onMoveToAttackEnd() { isRunning_ = false; }
    /// At the end of a walk to a unit: the attack target, and a defending bomber's prey.
    void moveToAttackDefence();
    void moveToDefenceAttack();
    static bool checkPointForMove(engine::Vec2 point);
    /// `to` when the line is free, else `kNoPoint`.
    static engine::Vec2 getPosWithTwoPoint(engine::Vec2 from, engine::Vec2 to);
    /// The last of the thirds of the line before an obstacle, or `kNoPoint` when not even the first is free.
    static engine::Vec2 getEndPosWithTwoPoint(engine::Vec2 from, engine::Vec2 to);

    // --- The attacker's flyers (AIControlerDataAir.cpp) ---

    bool checkAirShipStatus();
    bool checkForAirShipWaitStatus();
    TileMapSprite* checkAirPlaneAttackDefence() const;
    /// Ends the battle when no building is left.
    TileMapSprite* getSubjectForAirPlane() const;
    void AirShipAttack();
    bool checkDoctorStatus();
    bool checkForDoctorWaitStatus();
    void DoctorAction();
    void cureOver(TileMapSprite* curer) override;
    void resetDoctorDelayTime();

    // --- The defending side (AIControlerDataDefence.cpp) ---

    bool checkDefenseStatus() { return checkForDefenseStatus(); }
    bool checkForDefenseStatus();
    bool checkDefenseArmyStatus();
    bool AIDefenseSoldierForAI();
    bool AIDefenseBomberForAI();
    bool AIDefenseAirShipForAI();
    bool AIDefenseDoctorForAI();
    void checkDefenceAreaMoveRoad(BBRECORD& record) const;
    void onMoveToDefenseAir();
    void onMoveToDefenseDoctor();

private:
    using Filter = std::function<bool(const TileMapSprite*)>;

    static bool isStopped();
    static bool isWounded(const TileMapSprite* sprite);
    static stCPoint cellUnder(const TileMapSprite* sprite);
    static bool isNearer(const AStarNode& node, engine::Vec2 point, int reach);
    SpriteModel* model() const;
    int range() const;
    float distanceTo(const TileMapSprite* other) const;
    bool isNextTo(const TileMapSprite* other) const;
    bool isOfPreferredType(const TileMapSprite* object) const;
    TileMapSprite* nearestAmong(SpriteList sprites, const Filter& accepts = {}) const;
    TileMapSprite* inSight(TileMapSprite* unit) const;

    BBRECORD& currentRecord() { return records_[current_]; }
    /// Asks to be told when the target falls.
    void joinAttackersOf(const TileMapSprite* target);
    void lockFirstTarget(TileMapSprite* target);
    void lockFirstTargetAt(stCPoint cell);

    /// Without the cell that the unit stands on.
    Path stepsTo(const TileMapSprite* unit) const;
    bool startAttackOnDefender(TileMapSprite* defender);
    bool startWalkToWall(Path path);
    int plannedReachOf(const TileMapSprite* building) const;
    engine::Vec2 findStandAt(const TileMapSprite* building) const;

    void startAirRecord(Type type, TileMapSprite* target);
    /// Faces the current air record's target and makes the record an attack. Null when the brain has to wait instead.
    TileMapSprite* arriveForAirAttack();
    /// These are false while the blackboard is stopped.
    bool follow(TileMapSprite* target, void (AIControlerData::*onArrival)());
    bool flyIntoRangeOf(const TileMapSprite* target, void (AIControlerData::*onArrival)());
    bool chase(TileMapSprite* unit);

    bool isRunning_ = false;
    std::vector<BBRECORD> records_;
    std::vector<BBRECORD_AIR> airRecords_;
    int current_ = 0;
    engine::Weak<TileMapSprite> self_;
    /// The unit's walk leads to its prey.
    bool isDefendingMove_ = false;
    engine::Weak<TileMapSprite> attackTarget_, prey_;
};
