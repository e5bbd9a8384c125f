#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ZornClipSprite.h"
#include "data/GameTypes.h"
#include "data/Records.h"
#include "protocol/HttpProtocolType.h"
#include "protocol/ReplyHandler.h"
#include "sprite/SpriteListeners.h"
#include "sprite/SpriteModel.h"

namespace engine {
class ProgressBar;
}
struct AStarNode;
class GameTimer;
class SpriteBackGround;
enum class PlateState;

/// Anything on the map: a building, wall, obstacle, decoration, troop, spell, hero or worker. It plays the clips of
/// its kind as its model dictates, and carries out what happens to it in town and in battle. What it does in town
/// takes effect at once and is then reported to the server. Each section names the source file of its bodies.
class TileMapSprite : public zorn::ZornClipSprite, public SpriteModelListener {
public:
    static constexpr char kBuildingClips[] = "Animation/building/";
    static constexpr char kArmyClips[] = "Animation/army/";

    // --- The object (TileMapSprite.cpp) ---

    /// An object without a model yet, whose clip files lie in that folder.
    static TileMapSprite* create(std::string clipFolder);
    explicit TileMapSprite(std::string clipFolder);
    ~TileMapSprite() override;

    const std::string& getFilePath() const { return filePath_; }
    void setFilePath(std::string folder) { filePath_ = std::move(folder); }
    float getDelta() const { return delta_; }
    void setDelta(float delta) { delta_ = delta; }
    void addTileMapRemoveListener(TileMapRemoveListenler* listener) { removeListener_ = listener; }
    TileMapRemoveListenler* getTileMapRemoveListener() const { return removeListener_; }

    SpriteModel* getSpriteModel() const { return model_; }
    const std::string& getSpriteModelType() const { return model_->type(); }
    const std::string& getSpriteModelName() const { return model_->name(); }
    const std::string& getSpriteModelAttackMode() const { return model_->getPropertyForStr("attack_mode"); }
    const std::string& getSpriteModelTarget() const { return model_->getPropertyForStr("prefer_target"); }
    /// An obstacle, a decoration or an item.
    bool isScenery() const;
    /// A troop, a worker or a hero.
    bool isFigure() const;
    /// An oil well or an iron mine.
    bool isProducer() const;
    /// Bought, and waiting for the player to confirm its place.
    bool isBeingPlaced() const { return model_->state() == "ready"; }
    bool isSelected() const;
    static std::string getStateByDirect(std::string_view /*state*/, std::string_view /*direction*/) { return "u"; }
    static int getSpriteMaxLv() { return 0; }

    /// The configuration at a path of keys: of the kind, and of its current, next and highest level.
    const engine::Json& getSpriteDataFromUserData(const auto&... keys) const {
        return descend(model_->getJSONNode(), keys...);
    }
    const engine::Json& getSpriteLvDataFromUserData(const auto&... keys) const {
        return descend(levelData(model_->level()), keys...);
    }
    const engine::Json& getSpriteNextLvDataFromUserData(const auto&... keys) const {
        return descend(levelData(model_->level() + 1), keys...);
    }
    const engine::Json& getSpriteMaxLvDataFromUserData(const auto&... keys) const {
        return descend(levelData(getSpriteDataFromUserData("max_level").asInt()), keys...);
    }
    int getSpriteMaxHp() const;

    /// Lower objects are drawn over higher ones.
    void reorder() { setZOrder(static_cast<int>(-position().y)); }
    /// After its destruction a troop goes, a hero stays, and a building's ruin moves under everything else.
    void removeSelf();
    void draw(engine::Renderer& renderer) override;

    /// The plate under the footprint; obstacles and loaded objects of one tile have none.
    SpriteBackGround* getSpriteBackGround() const { return plate_; }
    void setSpriteBackGround(SpriteBackGround* plate);
    /// Brings the plate under the object, in that state.
    void updateBackGround(PlateState state);

    // --- Following the model (TileMapSpriteView.cpp) ---

    /// Binds the model, once. Its "lv" and "isclan" and the hero flag must be set before.
    void setSpriteModel(SpriteModel* model);
    /// Every write of "state" stops all actions of the object, so write the state first and schedule afterwards.
    void updateView(std::string_view key, const std::string& value) override;
    bool getisHero() const { return isHero_; }
    void setisHero(bool isHero) { isHero_ = isHero; }
    engine::ProgressBar* getHpBar() const { return hpBar_; }
    void setHpBar(engine::ProgressBar* bar);
    /// One healing step after a raid; a building that is whole again resumes its work.
    void relive();

    // --- Labels, badges and effects (TileMapSpriteMarks.cpp, TileMapSpriteEffects.cpp) ---

    /// The marks of the selection: name, level, range ring and move arrows.
    void showNameNode();
    void RemoveNameNode();
    /// A short swell in answer to a tap.
    void pulse();
    /// An arrow that points the player at the building for a few seconds.
    void showClickNode();
    void RemoveClickNode();
    /// Shows a node over the object in place of the one before.
    void addInfoNode(engine::Node* node);
    /// The "train" and "full" badges of barracks and camps.
    void updateWorkState(bool respectSelection);
    void onEnter() override;
    void onExit() override;
    void ShowHaveNewHeroTips(engine::Object* tips);
    void HideHaveNewHeroTips();
    void UpdateHeroAlterLevel();

    /// A statue's halo, and what it does for the base.
    void updateItemState();
    /// The lasting extras that go with the building's kind, level and work.
    void addExtEffect();
    /// The reward, the effect and the consequences of a finished level.
    void upgradeAnim();
    /// For the main base, whose level sets the price of searching for an opponent.
    void updateSearchPrice() const;
    void destroyAnim();
    void playPutdownEffect();
    void playClickEffect();
    void playDestroyEffect();

    // --- Collecting (TileMapSpriteCollection.cpp) ---

    /// The oil or iron made since the last collection.
    int getGainable() const;
    bool isGainable() const { return gainReady_ && model_->state() == "normal"; }
    void updateGainTime(int serverTime);
    /// Shows the collect badge.
    void doGain();
    void gainResource();
    void getResourceEffect(int count, ResourceType kind);
    /// Refunds part of the price of the work that is being cancelled.
    void getbackResource();

    // --- Building and upgrading (TileMapSpriteConstruction.cpp) ---

    /// Offers a new building: selects it and shows the confirm and cancel buttons.
    void readyBuilderBuild();
    /// The confirm button; once the price is paid, `startBuilderBuild` follows.
    void checkResource();
    void cancelBuiderBuild();
    void startBuilderBuild();
    void startTimer_BuilderCompleted(float remaining);
    void onCallback_BuildCompleted();
    void startBuilderUpgrade();
    void startTimer_UpgradeCompleted(float remaining);
    void onCallback_UpgradeCompleted();
    void quickDoneBuilder();
    /// Also cancels a clearing.
    void cancelBuilderBuildOrUpgrade();
    void callback_package_use(const engine::Json& reply);
    static void callback_confirm();

    // --- Countdowns and the server's record (TileMapSpriteJobs.cpp) ---

    /// Of a construction, an upgrade or a clearing; it hides the other one. Both exist at home only.
    GameTimer* getUpgradeTimer() const { return upgradeTimer_; }
    /// Of training or research.
    GameTimer* getTimer() const { return timer_; }
    void setUpgradeTimer(GameTimer* timer);
    void setTimer(GameTimer* timer);
    void setUpgradeTimerAndStart(GameTimer* timer);
    void setTimerAndStart(GameTimer* timer);
    void removeUpgradeTimer();
    void removeTimer();
    /// Takes over whatever the server's record says is running.
    void updateState();
    int getEnemyMaxResource() const { return model_->getServerJSonnode()["resource"].asInt(); }
    static void callback_normalOnHttpResponse(const engine::Json& reply);

    // --- Clearing (TileMapSpriteClearing.cpp) ---

    void cleanBlock();
    void continueCleanBlock(float seconds);
    void cleanBlockCompleted();
    void quicklyCleanBlock();
    void cleanDecor();

    // --- The occupancy grid (TileMapSpriteOccupancy.cpp) ---

    void addMapData();
    void removeMapData();
    /// Moves the object's cells from its saved position to where it stands; `moveBuilder` also tells the server.
    void updateMapData();
    void moveBuilder();

    // --- Training queues (TileMapSpriteTraining.cpp) ---

    using Queue = std::vector<struct_TrainingSomeType>;

    /// One entry for each name; the first is in production.
    const Queue& getTrainingArmy() const { return armyQueue_; }
    const Queue& getTrainingMagic() const { return magicQueue_; }
    /// The housing space of the queued troops, and the number of queued spells.
    int getTrainingArmyNum() const;
    int getTrainingMagicNum() const;
    float getTrainingArmyNeedTime() const { return timeToFinish(armyQueue_); }
    float getTrainingMagicNeedTime() const { return timeToFinish(magicQueue_); }
    /// The unit that is in production or waits for room; its name is empty when there is none.
    const struct_TrainingSomeType& getWaitingEntry() const { return waitingEntry_; }
    bool hasWaitingEntry() const { return !waitingEntry_.name.empty(); }
    void setTrainingListener(TrainingListenler listener) { trainingListener_ = std::move(listener); }
    /// A camp's housing space.
    int getCampMaxArmyLimit() const { return getSpriteLvDataFromUserData("max_housing_space").asInt(); }

    /// Queues a unit that has been paid for. Troops reach the server with the next `sendTrainingDataToServer`.
    void trainingArmy(const std::string& name);
    void trainingMagic(const std::string& name);
    void sendTrainingDataToServer();
    void continueTrainingArmy(const std::string& name);
    void continueTrainingMagic(const std::string& name);
    void startTrainingArmy(struct_TrainingSomeType entry);
    void startTrainingMagic(struct_TrainingSomeType entry);
    bool checkHumSpace(const struct_TrainingSomeType& entry);
    void callback_trainingFinishArmy();
    void callback_trainingFinishMagic();
    void quicktrainingArmy();
    void quicktrainingMagic();
    /// Takes one unit of "soldiers" or "special" out of its queue and refunds part of its price.
    void cancelTraining(std::string category, std::string name);

    // --- Research (TileMapSpriteResearch.cpp) ---

    bool isLvUping() const { return !research_.name.empty(); }
    /// "null" while nothing is researched.
    std::string getLvUpArmyAndMagic_Type() const { return isLvUping() ? research_.category : "null"; }
    std::string getLvUpArmyAndMagic_Name() const { return isLvUping() ? research_.name : "null"; }
    void lvUpArmyAndMagic(const std::string& category, const std::string& id);
    void startLvUpArmyAndMagic(const std::string& category, const std::string& id);
    void callback_lvUpFinish();
    void quicklvUpArmyAndMagic();

    // --- Walking (TileMapSpriteMovement.cpp) ---

    void sprite_move_to(engine::Vec2 goal, engine::Callback<void()> onArrival);
    /// Chases another object until it is within `length` pixels.
    void sprite_move_to(TileMapSprite* quarry, float length, engine::Callback<void()> onArrival);
    /// Walks straight there and reports `readyAttack`.
    void sprite_move_toAttack(engine::Vec2 goal) { sprite_move_to(goal, {this, &TileMapSprite::callback_move}); }
    void callback_move();
    /// A path is a list of half-tile cells; at its end the unit reports `moveEnd`.
    void setMovedPath(std::vector<stCPoint> path) { movedPath_ = std::move(path); }
    const std::vector<stCPoint>& getMovedPath() const { return movedPath_; }
    void setMovedPathAndMoveByPath(std::vector<stCPoint> path);
    void sprite_move_ByPath();
    /// The blackboard AI's two orders, which map objects do not act on.
    void setMovedPathAndMoveByPath(const std::vector<AStarNode>&) {}
    void lockAttackTarget(TileMapSprite*) {}
    /// Has no effect either.
    void sprite_move_to(engine::Vec2, bool, const engine::Callback<void()>&) {}

    // --- Fighting (TileMapSpriteAttack.cpp) ---

    /// What the battle AI takes the object for when it looks for a target.
    enum TargetClass { kNoTarget = 0, kOtherTarget = 1, kDefenceTarget = 3, kResourceTarget = 5, kWallTarget = 8 };

    int getAIATTACK() const { return targetClass_; }
    void setAIATTACK(int targetClass) { targetClass_ = targetClass; }
    AIControler* getAIControler() const { return aiControler_; }
    void setAIControler(AIControler* controler) { aiControler_ = controler; }
    void addBattleListenler(NewBattleListenler* listener) { battleListenler_ = listener; }
    void addTileMapBattleListenler(TileMapSpriteBattleListenler* listener) { tileMapBattleListenler_ = listener; }
    TileMapSpriteBattleListenler* getTileMapBattleListenler() const { return tileMapBattleListenler_; }
    /// Null once the target has gone.
    TileMapSprite* getTarget() const { return target_; }
    void setTarget(TileMapSprite* target) { target_ = target; }
    bool isDead() const { return !isAlive_; }
    bool isCanAttack() const { return !isScenery(); }

    int getAttackGain() const;

    /// Stops whatever the object does and strikes after half its attack period, and then again after each hit.
    void attack(TileMapSprite* target);
    void callbackAtk();
    void continueAttack();
    /// Lands one hit on the object's own target.
    void attacked();
    /// Takes a hit. True when the object is destroyed.
    bool attacked(int damage);
    void beAttackAnim(const TileMapSprite* attacker);
    void playAttackEffect();

    // --- Weapons (TileMapSpriteWeapons.cpp) ---

    void shotBullet();
    void towmodeGunFire();
    /// These two turn a turret to its target and then fire; they also serve the flame tower and the anti-air gun.
    void machine_gun();
    void cannon();
    void airship();
    void bomber();
    /// Lifts a point to where the target is drawn, if it flies.
    static void targetOffsetPoint(const TileMapSprite* target, engine::Vec2& point);

    // --- Healing and hero skills (TileMapSpriteSkills.cpp) ---

    /// Heals the ground units around the target in pulses, until it is whole or out of range.
    void cure(TileMapSprite* target);
    /// May arm the hero's skill; `HeroSkill` adds an armed skill's bonus to a hit.
    void HeroSkillCast();
    void HeroSkill(int& damage);
    void playerAcidAttackAnim();
    void buildWall() {}
    void callback_bomber() {}

    /// Set when the map registers the object.
    bool isWall = false, isUnit = false, isGround = false;

private:
    static constexpr int kPulseAction = 12345, kBadgeAction = 12346;

    static const engine::Json& descend(const engine::Json& start, const auto&... keys) {
        const engine::Json* node = &start;
        ((node = &(*node)[keys]), ...);
        return *node;
    }
    const engine::Json& levelData(int level) const { return model_->getJSONNode()[std::to_string(level)]; }
    /// Where bars, badges and labels stand above the object.
    float overhead() const { return model_->getPropertyForInt("hp_height"); }
    void setState(const char* state) { model_->setProperty("state", state); }
    void deselect();
    void leaveMap() { removeListener_->removeBuildSprite(this, true); }
    void drawFootprint(engine::Renderer& renderer) const;

    void chooseClipFile();
    std::string firstAnimation();
    std::string buildingAnimation();
    engine::Action* animation(const std::string& name) const;
    void loopAnimation(const std::string& name);
    void showState();
    bool showFigureState();
    void addHpBar();
    void showHitpoints();
    static void callback_hpBar(engine::Node* bar) { bar->setVisible(false); }
    void copyCombatValues();

    void showRangeRing();
    void showMoveArrows();
    const char* workBadge() const;
    void keepWorkingEffect(const char* effect, engine::Vec2 where = {});
    void addRifleman();
    void removeRifleman();
    void addLevelBadge();
    void grantExperience(const engine::Json& gifts);
    void destroyTroop();
    void destroyBuilding();
    // The ends of effects: the first two remove the effect, the third the object, and the last both.
    static void callback_destroy(engine::Node* effect) { effect->removeFromParent(); }
    static void removeEffectSprite(engine::Node* effect) { effect->removeFromParent(); }
    void callback_destroy_particle() { removeSelf(); }
    void callback_destroyAntDelete(engine::Node* effect);

    void collect();
    /// Gems are never paid back.
    static void credit(ResourceType type, int amount);

    int nextLevelPrice() const;
    float buildTime() const { return getSpriteNextLvDataFromUserData("build_time").asFloat(); }
    void startConstruction();
    void offerNextWall();
    void raiseLevel();
    void finishClearing();

    /// Sends a request about this object; defined in BuildingRequests.h.
    template <HttpProtocolType Type>
    void report(const auto&... parameters) const;
    void startWorkerJob(WorkerCommand command, float total, float remaining, engine::Callback<void()> onDone);
    GameTimer* startProduction(float seconds, engine::Callback<void()> onDone);
    void showCountdown(GameTimer* timer);
    void removeCountdown(engine::Weak<GameTimer>& slot);
    void resumeWorkerJob();
    void resumeQueue(Queue& queue, const char* recordKey, const char* category);
    void catchUpProduction();

    void enqueue(Queue& queue, const std::string& category, const std::string& name);
    void startHead(const Queue& queue);
    float timeToFinish(const Queue& queue) const;
    void dropQueue(Queue& queue);

    int gridCell() const;
    /// Turns the unit toward a point, sets it walking and gives the seconds that the way takes.
    float headFor(engine::Vec2 goal);

    float attackPeriod() const;
    void scheduleHit(float seconds);
    void useWeapon();
    void useHeroWeapon();
    void giveUpLoot(float shareLeft);
    void fall();

    engine::Vec2 aimPoint() const;
    engine::Vec2 riderOffset() const;
    int turretAngle() const { return model_->getPropertyForInt("machinegunrotation"); }
    /// True when the turret points there; else it turns one step and tries again shortly.
    bool turnTurretTo(int goal, void (TileMapSprite::*tryAgain)());
    void launch(engine::Node* projectile, engine::Vec2 muzzle, float speed);
    void shootArrow(engine::Vec2 muzzle);
    void throwFlame(engine::Vec2 muzzle);
    void lobShell();
    void chargeXTower();
    void callback_shotBullet(engine::Node* bullet);
    void callback_cannon(engine::Node* shell);
    void callback_airship(engine::Node* bomb);
    void callback_xTower();

    void callbackCure();
    void continueCure();
    void reportCureOver();

    engine::Ref<SpriteModel> model_;
    std::string filePath_;
    std::string clipFile_;
    TileMapRemoveListenler* removeListener_ = nullptr;
    engine::Weak<SpriteBackGround> plate_;
    float delta_ = 0;
    bool isHero_ = false;

    // Children that stay for the object's life, each holding one kind of mark.
    engine::Node* infoNode_;
    engine::Node* nameNode_;
    engine::Node* hpBarNode_;
    engine::Node* badgeNode_;
    engine::Node* timerNode_;
    engine::Node* rangeNode_;
    engine::Node* clickNode_;
    engine::Weak<engine::ProgressBar> hpBar_;
    engine::Weak<engine::Node> extEffect_, levelBadge_;
    engine::Weak<zorn::ZornClipSprite> twomodeGunNode_;

    engine::Weak<GameTimer> timer_, upgradeTimer_;
    int gainTime_ = 0;
    bool gainReady_ = false;
    Queue armyQueue_, magicQueue_;
    /// Troops that are queued but not yet reported.
    struct_TrainingSomeType pendingArmy_;
    struct_TrainingSomeType waitingEntry_, research_;
    TrainingListenler trainingListener_;

    std::vector<stCPoint> movedPath_;
    int targetClass_ = kNoTarget;
    bool isAlive_ = true;
    AIControler* aiControler_ = nullptr;
    NewBattleListenler* battleListenler_ = nullptr;
    engine::Weak<TileMapSpriteBattleListenler> tileMapBattleListenler_;
    engine::Weak<TileMapSprite> target_;
};
