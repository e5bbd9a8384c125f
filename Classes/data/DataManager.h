#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Callback.h"
#include "core/Geometry.h"
#include "core/Object.h"
#include "data/GameTypes.h"
#include "data/Records.h"
#include "data/Singleton.h"
#include "json/Json.h"
#include "protocol/ReplyHandler.h"
#include "sprite/TileGeometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class AStar;
class CSortMap;
class FightLayer;
class GameTimer;
class NetDataLoader;
class SpriteModel;
class TileMapLayer;
struct AStarNode;

/// A worker and the job he is on. Everything but `house` is empty while he is idle.
struct struct_worker {
    engine::Weak<TileMapSprite> building;
    WorkerCommand command = WorkerCommand::Idle;
    engine::Weak<engine::Node> figure;
    engine::Weak<GameTimer> timer;
    engine::Weak<TileMapSprite> house;
};

/// The state of the running game: who the player is and what he owns, the base on the map, the battle, and the
/// lists that the screens show, with the rules, request senders and reply parsers that work on them. Reach it with
/// `hub()`. Each section below names the source file that holds its bodies.
///
/// The hub outlives every scene and owns no node: what it knows of a scene empties itself when that scene goes.
class DataManager : public Singleton<DataManager> {
public:
    DataManager();
    ~DataManager();

    // --- Session (DataManager.cpp) ---

    /// Makes a fresh loader if the next login is the first since a start or reload.
    void initData();
    void loadFirstData();
    NetDataLoader* getNetDataLoader() const { return netDataLoader_; }
    int getDevice_platform() const { return devicePlatform_; }
    void setDevice_platform(int value) { devicePlatform_ = value; }
    bool isTablet() const { return devicePlatform_ == 1 || devicePlatform_ == 2; }
    float getAndroidscaleX() const { return androidscaleX_; }
    void setAndroidscaleX(float value) { androidscaleX_ = value; }
    float getAndroidscaleY() const { return androidscaleY_; }
    void setAndroidscaleY(float value) { androidscaleY_ = value; }
    GameStatus getGameStatus() const { return gameStatus_; }
    void setGameStatus(GameStatus value) { gameStatus_ = value; }
    GamePlace getGamePlace() const { return gamePlace_; }
    void setGamePlace(GamePlace value) { gamePlace_ = value; }
    bool getIsFirstLogin() const { return isFirstLogin_; }
    void setIsFirstLogin(bool value) { isFirstLogin_ = value; }
    bool getIstutoral() const { return istutoral_; }
    void setIstutoral(bool value) { istutoral_ = value; }
    /// The heartbeat interval in map ticks.
    int getbreakHeartRate() const { return breakHeartRate_; }
    void setbreakHeartRate(int value) { breakHeartRate_ = value; }

    /// The server's clock in seconds since the epoch.
    int getServerTime() const;
    void proofreadServerTime(int64_t serverTime);
    /// Turns a server time into the seconds left until then; true when it is due.
    bool getBuildLastTimeFormServer(long& endTime) const;

    // --- Scenes and screens (DataManager.cpp; scene changes and the carrier panel in app/) ---

    void changeScene(engine::Scene* scene);
    /// Back to the login. During an attack on a searched opponent or a mission it only ends the battle.
    void reloadGame();
    /// Stops every action and empties the texture cache.
    void releaseMemerry();
    void cleanLumoBuildLayer();
    void UpdatePlayInfo();
    void openNoticeLayer();
    /// The pop-in of a panel container that has just received its first panel.
    void openUINode(engine::Node* node);
    void closeUINode(engine::Node*) {}
    void createTB_UI(engine::Node* parent);
    void ShowTB_UI();
    void HideTB_UI();
    void removeTB_UI(engine::Node* parent);
    engine::Scene* getScene() const { return scene_.get(); }
    void setScene(engine::Weak<engine::Scene> object) { scene_ = std::move(object); }
    /// The notice board has been shown.
    bool getIsShowNotes() const { return isShowNotes_; }
    void setIsShowNotes(bool value) { isShowNotes_ = value; }
    bool getIsDailySign() const { return isDailySign_; }
    void setIsDailySign(bool value) { isDailySign_ = value; }
    /// The sign-in prompt of this run is still due.
    bool getisLandedDailySign() const { return isLandedDailySign_; }
    void setisLandedDailySign(bool value) { isLandedDailySign_ = value; }
    bool getisReceiveDailySginDate() const { return isReceiveDailySginDate_; }
    void setisReceiveDailySginDate(bool value) { isReceiveDailySginDate_ = value; }
    bool getisTalkingShaking() const { return isTalkingShaking_; }
    void setisTalkingShaking(bool value) { isTalkingShaking_ = value; }
    const std::string& getshopingReward() const { return shopingReward_; }
    void setshopingReward(std::string text) { shopingReward_ = std::move(text); }
    /// What is being placed comes from the inventory.
    bool getIsPackageUseBuild() const { return isPackageUseBuild_; }
    void setIsPackageUseBuild(bool value) { isPackageUseBuild_ = value; }
    bool getIsPackageUseBuildDecor() const { return isPackageUseBuildDecor_; }
    void setIsPackageUseBuildDecor(bool value) { isPackageUseBuildDecor_ = value; }
    /// The tab on which the inventory opens next.
    const std::string& getPackageType() const { return packageType_; }
    void setPackageType(std::string text) { packageType_ = std::move(text); }

    // --- Notifications and changes of place (DataManagerNotifications.cpp) ---

    /// Observes `name` until the next `removeAllNotification`, or until the observer's target has gone.
    void registerNotification(engine::Callback<void(engine::Object*)> observer, std::string_view name);
    void removeAllNotification();
    /// A callback that `runUIcallback` runs once.
    void registerUIcallback(engine::Callback<void()> callback, std::string_view name);
    void runUIcallback(std::string_view name);

    void sendMsgChangeMap(GamePlace place);
    /// Opens the action menu over a building, or closes it for null.
    void sendMsgPopBuilderMenu(TileMapSprite* building);
    /// The building that the payload of a "builder_menu" notification names.
    static TileMapSprite* builderMenuTarget(engine::Object* payload);
    void sendMsgArmy(const std::string& type, const std::string& name);
    void sendMsgBuild(const std::string& type, const std::string& name);
    void sendMsgCreateClan(const engine::Json& clan);

    void vistFirendMap(std::string friendUid);
    void revenge(std::string attackerUid, int recordIndex);
    void battleRecordVideo(int recordIndex);

    // --- The player (DataManagerResources.cpp); the setters without a body here post "update_user_data" ---

    /// The account name that every request carries.
    const std::string& getUID() const { return uid_; }
    /// The id by which the server's lists and the chat name the player.
    const std::string& getGID() const { return gid_; }
    void setGID(std::string text) { gid_ = std::move(text); }
    /// The public number that others type into the friend search.
    int getSequence_id() const { return sequenceId_; }
    void setSequence_id(int value) { sequenceId_ = value; }
    const std::string& getspread_code() const { return spreadCode_; }
    void setspread_code(std::string text) { spreadCode_ = std::move(text); }
    const std::string& getNick_name() const { return nickName_; }
    void setNick_name(std::string name);
    int getCup() const { return cup_; }
    void setCup(int value) { cup_ = value; }
    /// Seconds of shield left.
    int getProtect_time() const { return protectTime_; }
    void setProtect_time(int value) { protectTime_ = value; }
    int getSkillBook() const { return skillBook_; }
    void setSkillBook(int value) { skillBook_ = value; }
    void AddSkillPoint(int books) { skillBook_ += books; }

    int getLevel() const { return level_ < kMaxLevel ? level_ : kMaxLevel; }
    void setLevel(int level);
    void levelUp();
    /// Experience within the current level.
    int getExp() const { return exp_; }
    void setExp(int exp);
    void addExp(int amount);
    int getLvUpExp();

    /// Oil and iron are the friend's during a visit; the player's own are then SelfOil and SelfIron.
    int getOil() const { return oil_; }
    int getIron() const { return iron_; }
    int getGem() const { return gem_; }
    void setOil(int amount);
    void setIron(int amount);
    void setGem(int amount);
    void AddOil(int amount);
    void AddIron(int amount);
    void AddGem(int amount);
    void ReduceGem(int amount);
    /// The capacity of the base on the map, which in a battle is the enemy's.
    int getMax_oil() const;
    int getMax_iron() const;
    int getSelfOil() const { return selfOil_; }
    int getSelfIron() const { return selfIron_; }
    int getSelfMaxOil() const { return selfMaxOil_; }
    int getSelfMaxIron() const { return selfMaxIron_; }
    void setMax_oil(int capacity);
    void setMax_iron(int capacity);

    /// Spreads the stock over the main base and the storages, which show how full they are.
    void allotResource();
    void costGemBuyResource(int amount, ResourceType type, ReplyHandler onReply = {});
    void quicklyFinishByGold(QuicklyFinishUseGold job, int gems, TileMapSprite* building);
    void checkGainOilSoftScript();
    void checkGainIronSoftScript();
    void showTouchTip(TIPS tip);
    bool checkStatue_gear() const;

    // --- The player's clan ---

    const std::string& getClanId() const { return clanId_; }
    void setClanId(std::string text) { clanId_ = std::move(text); }
    /// A ClanRole.
    int getClan_auth() const { return clanAuth_; }
    void setClan_auth(int value) { clanAuth_ = value; }
    int getClanFlag() const { return clanFlag_; }
    void setClanFlag(int value) { clanFlag_ = value; }
    /// The server time from which clan troops may be asked for again, and the seconds until then.
    long getclan_request() const { return clanRequest_; }
    void setclan_request(long value) { clanRequest_ = value; }
    int getClan_request_time() const { return static_cast<int>(clanRequest_ - getServerTime()); }

    // --- Workers (DataManagerWorkers.cpp) ---

    std::vector<struct_worker> workerVector;
    int getMax_worker() const { return maxWorker_; }
    int getBusy_worker() const { return busyWorker_; }
    void setMax_worker(int count);
    void setBusy_worker(int count);
    /// True when no worker is free.
    bool checkWorker() const { return busyWorker_ >= maxWorker_; }
    /// The first idle worker, else the one who finishes soonest.
    unsigned getNotRealBusyWorkerIndex() const;
    /// 0 when a worker has taken the job, 1 when none is free.
    int setWorkerWork(TileMapSprite* building, WorkerCommand command, GameTimer* timer);
    void releaseWorker(TileMapSprite* building);
    void releaseWorker();
    void addWoker(const struct_worker& worker = {});
    void refeshWorkerHouseState();
    /// Hands the device one reminder for each job that will end while the player is away from home.
    void sendPush();

    // --- Troops, spells and heroes in stock (DataManagerStock.cpp) ---

    std::vector<struct_TrainingSomeType> armyVector, magicVector, attackHeroVector;
    std::map<std::string, int> armyLvMap;
    int getArmCount(const std::string& name) const;
    void increaseArmCount(const std::string& name);
    /// Adds `count` troops to those in stock.
    void setArmCount(const std::string& name, int count);
    void reduceArmCount(const std::string& name);
    int getMagicCount(const std::string& name) const;
    void increaseMagicCount(const std::string& name);
    void setMagicCount(const std::string& name, int count);
    void increaseClanArmCount(const std::string& name);
    int getArmyLv(const std::string& name) { return armyLvMap[name]; }
    void setArmLv(const std::string& name, int level) { armyLvMap[name] = level; }
    int getAllArmySpace() const { return allArmySpace_; }
    int getAllMagicSpace() const { return allMagicSpace_; }
    int getAllClanArmySpace() const { return allClanArmySpace_; }
    int getAllCampSpace() const;
    int getArmyNum() const { return armyNum_; }
    void setArmyNum(int value) { armyNum_ = value; }
    int getArmyMaxNum() const { return armyMaxNum_; }
    void setArmyMaxNum(int value) { armyMaxNum_ = value; }
    int getBarracksCurrentMaxLv() const;
    int getSpecial_houseCurrentMaxLv() const;
    /// Restarts the barracks that were waiting for room in the camps.
    void allBarracksTraining();
    /// Takes a donated troop out of its camp and out of the stock.
    void requestSendArmy(TileMapSprite* troop);
    void InitAttackHeroDate();

    // --- The base on the map (DataManagerMap.cpp) ---

    /// Every object that is not a unit; of those, all but obstacles and decorations; and the buildings that count
    /// for the destruction percentage.
    SpriteList allSpriteVector, nonDecorSpriteVector, buildingVector;
    /// By type.
    SpriteList wallVector, defenseVector, resourcesVector, decorVector, itemVector, blockVector;
    /// By name.
    SpriteList campVector, builderVector, barracksVector, laboratoryVector, specialHouseVector, allyFortVector,
        heroAltarVector, ironPlantVector, oilRefineryVector, ironOreVector, oilFieldVector, machineGunVector,
        twomodeGunVector, cannonVector, antiaircraftGunVector, fireTowerVector, xTowerVector;
    /// The player's units (in the camps or attacking), the same by how they move, and the defending units.
    SpriteList armySpriteVector, groundArmySpriteVector, airArmySpriteVector, clanArmySpriteVector;
    /// What has been hit in this battle, in the order of the first hit.
    SpriteList attackedSpriteVector;
    /// The tiles with a tomb: x is m, y is n.
    std::vector<engine::Vec2> tombVector;
    std::map<std::string, int> decorItemNumMap;
    /// By background theme; 1 marks the one in use.
    std::map<int, int> sceneStateMap;

    static void addTileMapSpriteToVector(TileMapSprite* sprite, SpriteList& list) { list.push_back(sprite); }
    static void deleteTileMapSpriteToVector(TileMapSprite* sprite, SpriteList& list) { std::erase(list, sprite); }
    /// Takes an object that is being freed out of every list.
    void forgetMapObject(TileMapSprite* sprite);
    /// Forgets all that belongs to one base, before the next is loaded.
    void cleanVector();

    TileMapLayer* getMap_layer() const { return mapLayer_.get(); }
    void setMap_layer(engine::Weak<TileMapLayer> object) { mapLayer_ = std::move(object); }
    SpriteModel* getSpriteModel_base() const { return baseModel_; }
    void setSpriteModel_base(engine::Weak<SpriteModel> model) { baseModel_ = std::move(model); }
    int getBaseLv() const;
    /// The selected building.
    TileMapSprite* getTouchSprite() const { return touchSprite_.get(); }
    void setTouchSprite(TileMapSprite* building);
    /// The whole reply that described the base.
    const engine::Json& getUserMapDataCache() const { return userMapDataCache_; }
    void setUserMapDataCache(engine::Json document) { userMapDataCache_ = std::move(document); }
    int getNowUseBackground() const { return nowUseBackground_; }
    void setNowUseBackground(int value) { nowUseBackground_ = value; }
    int getDecorItemNum(const std::string& name) { return decorItemNumMap[name]; }
    void addDecorItemNum(const std::string& name) { ++decorItemNumMap[name]; }
    void delDecorItemNum(const std::string& name) { --decorItemNumMap[name]; }

    /// The occupancy grid: a GridCell for tile (m, n) at m * kMapTiles + n.
    int* getMapData() { return occupancyGrid_.data(); }
    /// What stands on a tile; nothing does beyond the map.
    int cellAt(Tile tile) const {
        return tiles::isOnMap(tile) ? occupancyGrid_[tile.m * kMapTiles + tile.n] : kCellFree;
    }
    void cleanMapData() { occupancyGrid_.fill(kCellFree); }
    void updateMapData(const std::vector<Tile>& oldTiles, const std::vector<Tile>& newTiles, int cell);
    void updateWallState();
    void updateAstar();
    AStar* getAstar() const { return astar_.get(); }
    AStar* getAstarNoCollision() const { return astarNoCollision_.get(); }

    // --- Geometry (DataManagerGeometry.cpp). Angles are compass degrees: 0 is up the screen, 90 to the right ---

    static Tile point_clacMN(engine::Vec2 point) { return tiles::at(point); }
    static engine::Vec2 MN_clacPoint(int m, int n) { return tiles::pointOf({m, n}); }
    static stCPoint AIpoint_clacMN(engine::Vec2 point) { return tiles::cellAt(point); }
    static engine::Vec2 AIMN_clacPoint(int m, int n) { return tiles::pointOfCell({m, n}); }
    static int getRotateByPointToPoint(engine::Vec2 from, engine::Vec2 to);
    static engine::Vec2 getPointByRotateToPoint(engine::Vec2 from, float angle, float distance);
    /// One of "u", "ru", "r", "rd", "d", "ld", "l" and "lu".
    static std::string getDirectByPoint(engine::Vec2 from, engine::Vec2 to);
    static int getMachine_gunRotate(engine::Vec2 turret, engine::Vec2 target);
    static int getCannon_Rotate(engine::Vec2 turret, engine::Vec2 target);
    static SpriteList getAttackRangeSpriteVector(const SpriteList& sprites, engine::Vec2 centre, float radius);

    // --- The half-tile collision maps of the blackboard AI (DataManagerCollision.cpp) ---

    void setAstarCollision();
    /// Frees the cells of a destroyed object.
    void changeAstarCollision(TileMapSprite* sprite);
    void setMapDataWithPoint(const AStarNode& node, int value);
    void setMap_pData(const std::vector<stCPoint>& cells, TileMapSprite* sprite);
    static void setMapBuilderData(const std::vector<stCPoint>& cells, int value, std::vector<int>& map);
    void addAttackVectorWithSprite(TileMapSprite* sprite);
    TileMapSprite* getAICollision(int m, int n) const;
    /// Hands every building to its obstacle bucket on the blackboard.
    void getAICollisionVector();
    static int getAICollisionVectorLength() { return 12; }
    static int getSortMapLength() { return 8; }
    static int getIndexFromObstacle(int m, int n);
    /// The nodes on objects of `type` if there are any, else all nodes on objects. The second form takes the nodes
    /// of a vision window.
    std::vector<AStarNode> getAIPriorityHight(const std::vector<AStarNode>& nodes, const std::string& type) const;
    std::vector<AStarNode> getAIPriorityHight(std::vector<AStarNode> nodes, const std::string& type, int radius,
                                              int centreM, int centreN) const;
    AStar* getAstarCollision() const { return astarCollision_.get(); }
    AStar* getAstarForCollision() const { return astarCollision_.get(); }
    AStar* getAstarCollisionPoint() const { return astarCollisionPoint_.get(); }
    CSortMap* getSortMap() const { return sortMap_.get(); }

    // --- The other side: a friend, an opponent, a mission or a replay ---

    const std::string& getVistFirendUid() const { return vistFirendUid_; }
    void setVistFirendUid(std::string text) { vistFirendUid_ = std::move(text); }
    const std::string& getFirendNickName() const { return firendNickName_; }
    void setFirendNickName(std::string text) { firendNickName_ = std::move(text); }
    int getFirendLevel() const { return firendLevel_; }
    void setFirendLevel(int value) { firendLevel_ = value; }
    int getFirendCup() const { return firendCup_; }
    void setFirendCup(int value) { firendCup_ = value; }
    const std::string& getEnemy_uid() const { return enemyUid_; }
    void setEnemy_uid(std::string text) { enemyUid_ = std::move(text); }
    const std::string& getEnemy_nickname() const { return enemyNickname_; }
    void setEnemy_nickname(std::string text) { enemyNickname_ = std::move(text); }
    int getEnemy_lv() const { return enemyLv_; }
    void setEnemy_lv(int value) { enemyLv_ = value; }
    int getEnemy_oil() const { return enemyOil_; }
    void setEnemy_oil(int value) { enemyOil_ = value; }
    int getEnemy_iron() const { return enemyIron_; }
    void setEnemy_iron(int value) { enemyIron_ = value; }
    /// The trophies of an attack without a star, and of one with three.
    int getEnemy_cup() const { return enemyCup_; }
    void setEnemy_cup(int value) { enemyCup_ = value; }
    int getSelf_cup() const { return selfCup_; }
    void setSelf_cup(int value) { selfCup_ = value; }
    const std::string& getRevengeID() const { return revengeId_; }
    void setRevengeID(std::string text) { revengeId_ = std::move(text); }
    const std::string& getRevengeIndex() const { return revengeIndex_; }
    void setRevengeIndex(std::string text) { revengeIndex_ = std::move(text); }
    int getbattleRecordIndex() const { return battleRecordIndex_; }
    void setbattleRecordIndex(int value) { battleRecordIndex_ = value; }
    int getMissionIndex() const { return missionIndex_; }
    void setMissionIndex(int value) { missionIndex_ = value; }
    /// The price of one search for an opponent.
    int getFindBattleIron() const { return findBattleIron_; }
    void setFindBattleIron(int value) { findBattleIron_ = value; }
    bool getisattack_award() const { return isattackAward_; }
    void setisattack_award(bool value) { isattackAward_ = value; }
    bool getisSendSkillBooks() const { return isSendSkillBooks_; }
    void setisSendSkillBooks(bool value) { isSendSkillBooks_ = value; }
    int getReceiveSkillBooks() const { return receiveSkillBooks_; }
    void setReceiveSkillBooks(int value) { receiveSkillBooks_ = value; }

    // --- The battle (DataManagerBattle.cpp) ---

    /// Three numbers for each drop of a kind: the battle tick, tile n, tile m.
    using DeployMap = std::map<std::string, std::vector<int>>;
    DeployMap armyDeployMap, magicDeployMap, heroDeployMap, clanDeployMap;
    std::vector<struct_TrainingSomeType> usedArmyVector;
    /// A replay's deployments by tick.
    std::map<int, struct_battleRecord_army> battleRecordArmyMap;
    /// Clan troops and defending heroes that are still to come out, and those that have.
    std::vector<struct_clanArmy> attackClanArmyWaitVector, defenceClanArmyWaitVector, defenceHeroWaitVector;
    std::vector<struct_clanArmy> attackClanArmyVector, defenceClanArmyVector;

    /// Ends the battle and, the first time, reports an attack or a mission to the server.
    void callbackBattleOver();
    bool getIsFighting() const { return isFighting_; }
    void setIsFighting(bool value) { isFighting_ = value; }
    /// At least one unit has been dropped.
    bool getisSendArmy() const { return isSendArmy_; }
    void setisSendArmy(bool value) { isSendArmy_ = value; }
    bool getisFightingOver() const { return isFightingOver_; }
    void setisFightingOver(bool value) { isFightingOver_ = value; }
    bool getIsSendServer() const { return isSendServer_; }
    void setIsSendServer(bool value) { isSendServer_ = value; }
    /// Map ticks since the first drop, and the tick at which a replay ends.
    int getbattleRate() const { return battleRate_; }
    void setbattleRate(int value) { battleRate_ = value; }
    int getbattleEndRate() const { return battleEndRate_; }
    void setbattleEndRate(int value) { battleEndRate_ = value; }
    GameTimer* getFigthTimer() const { return figthTimer_.get(); }
    void setFigthTimer(engine::Weak<GameTimer> object) { figthTimer_ = std::move(object); }
    bool getIsHasClanArmy() const { return isHasClanArmy_; }
    void setIsHasClanArmy(bool value) { isHasClanArmy_ = value; }

    /// Chooses what the next drop takes: an index into the heroes, or into the troops followed by the spells.
    void setbattleArm(int index, bool isHero);
    /// Null when the choice is the clan troops or nothing.
    struct_TrainingSomeType* getbattleArm();
    bool checkHasBattleArm() const;
    int getBattleArmIndex() const { return battleArmIndex_; }
    bool getisSelectHero() const { return isSelectHero_; }
    void setisSelectHero(bool value) { isSelectHero_ = value; }
    int getSelectSoldierIndex() const { return selectSoldierIndex_; }
    void setSelectSoldierIndex(int value) { selectSoldierIndex_ = value; }
    FightLayer* getFightLayer() const { return fightLayer_.get(); }
    void setFightLayer(engine::Weak<FightLayer> object) { fightLayer_ = std::move(object); }
    bool getisShowFightLayer() const { return isShowFightLayer_; }
    void setisShowFightLayer(bool value) { isShowFightLayer_ = value; }
    bool getisShowHeroTableView() const { return isShowHeroTableView_; }
    void setisShowHeroTableView(bool value) { isShowHeroTableView_ = value; }

    int getRobOil() const { return robOil_; }
    void setRobOil(int value) { robOil_ = value; }
    int getRobIron() const { return robIron_; }
    void setRobIron(int value) { robIron_ = value; }
    /// The destruction percentage, and the number of buildings that it is a percentage of.
    int getRobPer() const { return robPer_; }
    void setRobPer(int value) { robPer_ = value; }
    int getRobPer_A() const { return robPerA_; }
    void setRobPer_A(int value) { robPerA_ = value; }
    /// The stars for destruction, and the one for the main base.
    int getRobStar() const { return robStar_; }
    void setRobStar(int value) { robStar_ = value; }
    int getRobStarBase() const { return robStarBase_; }
    void setRobStarBase(int value) { robStarBase_ = value; }
    int getBattleStar() const { return robStar_ + robStarBase_; }
    int getBattleWinCup() const;
    /// The attacker's capacities, his stock with the loot so far, and what is left to loot.
    int getSelf_max_oil() const { return battleMaxOil_; }
    void setSelf_max_oil(int value) { battleMaxOil_ = value; }
    int getSelf_max_iron() const { return battleMaxIron_; }
    void setSelf_max_iron(int value) { battleMaxIron_ = value; }
    int getSelf_BattleOil() const;
    int getSelf_BattleIron() const;
    int getEnemy_BattleOil() const;
    int getEnemy_BattleIron() const;

    // --- Configuration (DataManagerConfig.cpp). What is missing reads as 0, "" or no entries ---

    const engine::Json& getBuilderCfg() const { return builderCfg_; }
    void setBuilderCfg(engine::Json document) { builderCfg_ = std::move(document); }
    /// The node under "data" at a path of keys; a level may be given as a number.
    template <class... Keys>
    const engine::Json& getDataFromUserData(const Keys&... keys) const {
        const engine::Json* node = &builderCfg_["data"];
        ((node = &member(*node, keys)), ...);
        return *node;
    }
    /// These three remember their answers for the life of the process.
    const std::string& getSpritePropertyStr(std::string_view category, std::string_view name, std::string_view key);
    int getSpritePropertyInt(std::string_view category, std::string_view name, std::string_view key);
    int getSpriteLvPropertyInt(std::string_view category, std::string_view name, int level, std::string_view key);
    void setSpriteProperty(std::string_view category, std::string_view name, std::string_view key, int value);
    void setSpriteProperty(std::string_view category, std::string_view name, std::string_view key, std::string value);
    /// A value of a troop or a spell at its current, next or highest research level.
    const engine::Json& getArmyLvDataFromUserData(const std::string& troop, std::string_view key);
    const engine::Json& getArmyNextLvDataFromUserData(const std::string& troop, std::string_view key);
    const engine::Json& getArmyMaxLvDataFromUserData(const std::string& troop, std::string_view key);
    const engine::Json& getMagicLvDataFromUserData(const std::string& spell, std::string_view key);
    const engine::Json& getMagicNextLvDataFromUserData(const std::string& spell, std::string_view key);
    const engine::Json& getMagicMaxLvDataFromUserData(const std::string& spell, std::string_view key);
    ResourceType getCostType(std::string_view category, std::string_view name);

    /// The names under which a map object's animations are stored.
    static std::string getSpriteStateByLv(const std::string& state, int level);
    static std::string getArmySpriteStateByDirect(const std::string& state, const std::string& direction);
    static std::string getMachinegunState(const std::string& state, int level, int rotation);
    std::string getWallSpriteState(SpriteModel* wall) const;

    // --- What the shop, social and record screens list ---

    std::vector<struct_shop> shopTreasureVector, shopShieldVector, shopResourcesVector, shopDecorationsVector,
        shopDefensesVector, shopArmyVector;
    std::vector<struct_playerInfo> friendVector, recommendFriendVector, topPlayerVector, clanMemberVector;
    struct_playerInfo searchFriendInfo;
    std::vector<struct_clan> topClanVector, searchClanVector, recommendClanVector;
    /// The clan last shown in detail, whose members are in `clanMemberVector`.
    struct_clan clanInfo;
    std::vector<engine::Json> clanRecordVector;
    std::vector<struct_message> messageVector;
    std::vector<struct_battleRecord> battleRecordVector;
    std::vector<struct_achievement> achievementVector;
    std::vector<struct_task> taskVector;
    struct_MainTask mainTask;
    /// How many entries of the battle log are new.
    int getShowBattlerecordIndex() const { return showBattlerecordIndex_; }
    void setShowBattlerecordIndex(int value) { showBattlerecordIndex_ = value; }
    /// The stars won in each mission reached.
    const engine::Json& getMissionDataCache() const { return missionDataCache_; }
    void setMissionDataCache(engine::Json document) { missionDataCache_ = std::move(document); }
    const engine::Json& getActivityDataCache() const { return activityDataCache_; }
    void setActivityDataCache(engine::Json document) { activityDataCache_ = std::move(document); }
    /// How many rewards wait to be claimed.
    int checkisShowAchievementNum() const;
    int checkisShowTaskNum() const;

    // --- Reply parsers (DataManagerParsers.cpp). They write the fields and notify nobody ---

    void dumpUID();
    void dumpUserBasicInfo(const engine::Json& data);
    void dumpEnemyBasicInfo(const engine::Json& userData);
    void requestGetFirend(const engine::Json& friends);
    void requestGetRecomendFirend(const engine::Json& friends);
    void requestTopPlayer(const engine::Json& data);
    void requestTopClanRank(const engine::Json& data);
    void requestRecommandClan(const engine::Json& data);
    void requestSearchClan(const engine::Json& data);
    void requestClanPlayer(const engine::Json& data);
    void requestClanRecord(const engine::Json& data);
    void requestMessage(const engine::Json& data);
    void requestBattleRecord(const engine::Json& data);
    static void getAchievement(struct_achievement& achievement, const engine::Json& entry);
    static void gettask(struct_task& task, const engine::Json& entry);
    /// These two take the whole reply and pick up the progress that rides on it.
    void refeshAchiTask(const engine::Json& reply);
    void refeshMainTask(const engine::Json& reply);

    // --- Request senders (DataManagerRequests.cpp) ---

    void requestServerData_achievement(const ReplyHandler& onReply, int achievementId);
    void requestServerData_playerRank(const ReplyHandler& onReply);
    void requestServerData_createClan(const ReplyHandler& onReply, std::string_view flag, std::string_view name,
                                      std::string_view desc);
    void requestServerData_JoinClan(const ReplyHandler& onReply, std::string_view clanId, std::string_view inviteId);
    void requestServerData_LeaveClan(const ReplyHandler& onReply);
    void requestServerData_askArmy(const ReplyHandler& onReply);
    void requestServerData_sendArmy(const ReplyHandler& onReply, std::string_view member, std::string_view soldier);
    /// Sends nothing for a player without a clan.
    void requestServerData_clanRank(const ReplyHandler& onReply, std::string_view clanId);
    void requestServerData_clanRecord(const ReplyHandler& onReply);
    void requestServerData_recommendClan(const ReplyHandler& onReply);
    void requestServerData_SearchClan(const ReplyHandler& onReply, std::string_view name);
    void requestServerData_TopclanRank(const ReplyHandler& onReply);
    void requestServerData_addClanPermission(const ReplyHandler& onReply, std::string_view member);
    void requestServerData_delClanPermission(const ReplyHandler& onReply, std::string_view member);
    void requestServerData_delClanMembers(const ReplyHandler& onReply, std::string_view member);
    void requestServerData_editClan(const ReplyHandler& onReply, std::string_view flag, std::string_view desc);
    void requestServerData_BattleRecord(const ReplyHandler& onReply);
    void requestServerData_eableRevenge(const ReplyHandler& onReply, std::string_view attackerUid);
    void requestServerData_inviteJoinClan(const ReplyHandler& onReply, std::string_view inviteId);
    void requestServerData_refuseJoin(const ReplyHandler& onReply, std::string_view inviteId);
    void requestServerData_firendList(const ReplyHandler& onReply);
    void requestServerData_refuseGetTask(const ReplyHandler& onReply, std::string_view taskKey);
    void requestServerData_checkName(const ReplyHandler& onReply, std::string_view nickname);
    void requestServerData_checkClanNameAndInfo(const ReplyHandler& onReply, std::string_view name,
                                                std::string_view desc);
    void requestServerData_addFirend(const ReplyHandler& onReply, std::string_view fid);
    void requestServerData_responseFirend(const ReplyHandler& onReply, std::string_view fid, std::string_view accept);
    void requestServerData_delFirend(const ReplyHandler& onReply, std::string_view fid);
    void requestServerData_searchFirend(const ReplyHandler& onReply, std::string_view sequenceId);
    void requestServerData_recomendFirend(const ReplyHandler& onReply);
    void requestServerData_getInviteMessage(const ReplyHandler& onReply);
    void requestServerData_codeAward(const ReplyHandler& onReply, std::string_view code);
    void requestServerData_codeAward_inbox(const ReplyHandler& onReply, std::string_view fid, std::string_view type);
    void requestServerData_getMainTask(const ReplyHandler& onReply);
    void requestServerData_DailySign(const ReplyHandler& onReply);
    void requestServerData_Sign(const ReplyHandler& onReply);
    void requestServerData_RemedySign(const ReplyHandler& onReply);
    void requestServerData_package_goods(const ReplyHandler& onReply);
    void requestServerData_package_dispose(const ReplyHandler& onReply, std::string_view type, std::string_view gid);
    /// Tells the server of a purchase that has been paid, and hands out the goods at once.
    void requestServerData_ShopBuy(const engine::Json& item);
    void changeBackGround(int theme);

    // --- Sound (DataManagerSound.cpp) ---

    void playMusic(const std::string& name, bool loop);
    void playEffect(const std::string& name);
    void loadEffect(const std::string& name);
    void loadAndEffect(const std::string& name);
    /// Plays an effect over and over until all effects are stopped.
    void loadAndMusic(const std::string& name);
    /// Starts the music of the game place and preloads its effects.
    void loadMusic();
    void stopAllMusic();
    void pauseAllMusic();
    bool getMusic_off_on() const { return musicOffOn_; }
    bool getEffect_off_on() const { return effectOffOn_; }
    void setMusic_off_on(bool on);
    void setEffect_off_on(bool on);

private:
    static constexpr int kMaxLevel = 99;

    struct struct_notification {
        engine::Weak<engine::Object> target;
        std::string name;
    };
    using struct_notificationC = engine::Callback<void()>;

    static const engine::Json& member(const engine::Json& node, std::string_view key) { return node[key]; }
    static const engine::Json& member(const engine::Json& node, int level) { return node[std::to_string(level)]; }

    std::vector<SpriteList*> spriteLists();
    void notifyUserData();
    void readSoundSwitches();
    void readOwnProfile(const engine::Json& data);
    void readOpponent(const engine::Json& userData);
    void resetBattle();

    engine::Ref<NetDataLoader> netDataLoader_;
    engine::Weak<engine::Node> TB_UILayer_;
    int64_t serverTimeOffset_ = 0;
    int level_ = 0;
    std::vector<struct_notification> notificationVector_;
    std::map<std::string, struct_notificationC, std::less<>> uiCallbackMap_;
    std::unordered_map<std::string, std::string> propertyStrCache_;
    std::unordered_map<std::string, int> propertyIntCache_;

    std::array<int, kMapTiles * kMapTiles> occupancyGrid_{};
    std::array<int, kMapTiles * kMapTiles> emptyGrid_{};
    std::vector<engine::Weak<TileMapSprite>> aiCollisionTable_;
    std::unique_ptr<AStar> astar_, astarNoCollision_, astarCollision_, astarCollisionPoint_;
    std::unique_ptr<CSortMap> sortMap_;

    int devicePlatform_ = 0;
    float androidscaleX_ = 0;
    float androidscaleY_ = 0;
    GameStatus gameStatus_ = GameStatus::NewPlayer;
    GamePlace gamePlace_ = GamePlace::Home;
    bool isFirstLogin_ = true;
    bool istutoral_ = false;
    int breakHeartRate_ = 300;

    engine::Weak<engine::Scene> scene_;
    bool isShowNotes_ = false;
    bool isDailySign_ = false;
    bool isLandedDailySign_ = true;
    bool isReceiveDailySginDate_ = false;
    bool isTalkingShaking_ = false;
    std::string shopingReward_;
    bool isPackageUseBuild_ = false;
    bool isPackageUseBuildDecor_ = false;
    std::string packageType_ = "build";

    std::string uid_;
    std::string gid_;
    int sequenceId_ = 0;
    std::string spreadCode_;
    std::string nickName_;
    int cup_ = 0;
    int protectTime_ = 0;
    int skillBook_ = 0;
    int exp_ = 0;
    int oil_ = 0;
    int iron_ = 0;
    int gem_ = 0;
    int selfOil_ = 0;
    int selfIron_ = 0;
    int selfMaxOil_ = 0;
    int selfMaxIron_ = 0;

    std::string clanId_;
    int clanAuth_ = 0;
    int clanFlag_ = 0;
    long clanRequest_ = 0;

    int maxWorker_ = 0;
    int busyWorker_ = 0;

    int allArmySpace_ = 0;
    int allMagicSpace_ = 0;
    int allClanArmySpace_ = 0;
    int armyNum_ = 0;
    int armyMaxNum_ = 0;

    engine::Weak<TileMapLayer> mapLayer_;
    engine::Weak<SpriteModel> baseModel_;
    engine::Weak<TileMapSprite> touchSprite_;
    engine::Json userMapDataCache_ = engine::Json::object();
    int nowUseBackground_ = 0;

    std::string vistFirendUid_;
    std::string firendNickName_;
    int firendLevel_ = 0;
    int firendCup_ = 0;
    std::string enemyUid_;
    std::string enemyNickname_;
    int enemyLv_ = 0;
    int enemyOil_ = 0;
    int enemyIron_ = 0;
    int enemyCup_ = 0;
    int selfCup_ = 0;
    std::string revengeId_;
    std::string revengeIndex_;
    int battleRecordIndex_ = 0;
    int missionIndex_ = 0;
    int findBattleIron_ = 0;
    bool isattackAward_ = false;
    bool isSendSkillBooks_ = false;
    int receiveSkillBooks_ = 0;

    bool isFighting_ = false;
    bool isSendArmy_ = false;
    bool isFightingOver_ = false;
    bool isSendServer_ = false;
    int battleRate_ = 0;
    int battleEndRate_ = 0;
    engine::Weak<GameTimer> figthTimer_;
    bool isHasClanArmy_ = false;
    int battleArmIndex_ = 0;
    bool isSelectHero_ = false;
    int selectSoldierIndex_ = 0;
    engine::Weak<FightLayer> fightLayer_;
    bool isShowFightLayer_ = true;
    bool isShowHeroTableView_ = false;
    int robOil_ = 0;
    int robIron_ = 0;
    int robPer_ = 0;
    int robPerA_ = 0;
    int robStar_ = 0;
    int robStarBase_ = 0;
    int battleMaxOil_ = 0;
    int battleMaxIron_ = 0;

    engine::Json builderCfg_ = engine::Json::object();

    int showBattlerecordIndex_ = 0;
    engine::Json missionDataCache_ = engine::Json::object();
    engine::Json activityDataCache_ = engine::Json::object();

    bool musicOffOn_ = true;
    bool effectOffOn_ = true;
};

inline DataManager& hub() { return *DataManager::getInstance(); }
