#pragma once

#include <string>

#include "data/GameTypes.h"
#include "data/Records.h"
#include "json/Json.h"
#include "scene/Layer.h"
#include "sprite/SpriteListeners.h"
#include "sprite/TileGeometry.h"

class GLNode;
class SpriteModel;
enum class AITYPE;

/// The map of every game place: the player's town, a friend's, an enemy base or a replay. It loads the base, holds
/// its objects, moves the camera, turns touches into selection, dragging and troop drops, and runs the game's tick.
/// Reach the current one with `hub().getMap_layer()`. Each section names the source file of its bodies.
///
/// Points are in the ground node's space, where the tile geometry holds, unless they are said to be on screen.
class TileMapLayer : public engine::Layer, public TileMapRemoveListenler {
public:
    // --- The layer (TileMapLayer.cpp) ---

    /// The complete map of the current game place, from the map reply that the hub keeps.
    static TileMapLayer* create() { return engine::create<TileMapLayer>(); }
    bool init();
    void releaseGamedata() { removeAllChildren(); }

    /// Holds the buildings and ground units.
    engine::Node* getSpriteNode() const { return groundNode_; }
    /// Holds plates and ruins, under everything else.
    engine::Node* getbuildBackground() const { return baseNode_; }
    /// The node that pans and zooms.
    engine::Node* getMapNode() const { return mapNode_; }

    /// What the player may do: pan and zoom, select, drag buildings, drop troops.
    bool getisCouldTouchMap() const { return isCouldTouchMap_; }
    void setisCouldTouchMap(bool allowed) { isCouldTouchMap_ = allowed; }
    bool getisCouldTouchSprite() const { return isCouldTouchSprite_; }
    void setisCouldTouchSprite(bool allowed) { isCouldTouchSprite_ = allowed; }
    bool getisCouldMoveSprite() const { return isCouldMoveSprite_; }
    void setisCouldMoveSprite(bool allowed) { isCouldMoveSprite_ = allowed; }
    bool getisCouldSendArmy() const { return isCouldSendArmy_; }
    void setisCouldSendArmy(bool allowed) { isCouldSendArmy_ = allowed; }
    /// Gives the permissions of the game place.
    void reSetTouch();

    // --- The tick, ten times a second, and the heartbeat (TileMapLayerTick.cpp, TileMapLayerNotices.cpp) ---

    void update();
    void call_breakHeart(const engine::Json& reply);
    void callback_firendlist(const engine::Json& reply);
    void callback_inbox(const engine::Json& reply);

    // --- Camera (TileMapLayerCamera.cpp) ---

    engine::Vec2 getScreenCenterXY() const;
    /// Brings a point as near the middle of the screen as the map's edges allow.
    void moveCamra(float duration, engine::Vec2 point);
    /// The nearest position of the map node at which the map covers the screen.
    engine::Vec2 limitBound(engine::Vec2 position) const;
    void zoomOutCallback();
    void zoomInCallback();

    // --- Touches (TileMapLayerTouches.cpp) ---

    void touchesBegan(engine::TouchSet touches) override;
    void touchesMoved(engine::TouchSet touches) override;
    void touchesEnded(engine::TouchSet touches) override;
    void touchesCancelled(engine::TouchSet touches) override;
    /// Whether the point lies on the object's footprint.
    static bool checkIsSelectSprite(const TileMapSprite* sprite, engine::Vec2 point);
    /// Whether the selected building may not stay where it stands.
    static bool checkTouchSpriteIsCollison();

    // --- Objects on the map (TileMapLayerObjects.cpp) ---

    /// A bound object that reports to this layer; it is not on the map yet.
    TileMapSprite* createMapObject(const char* clipFolder, SpriteModel* model);
    void addSpriteNode(TileMapSprite* sprite);
    void removeSpriteNode(TileMapSprite* sprite, bool cleanUp);
    /// Enters the object in the hub's lists of its kind.
    static void addSpriteToVector(TileMapSprite* sprite);
    void removeBuildSprite(TileMapSprite* sprite, bool remove) override;
    void removeArmySprite(TileMapSprite* sprite) override { removeSpriteNode(sprite, true); }

    // --- New buildings, workers and troops in town (TileMapLayerPlacement.cpp) ---

    /// The free spot nearest the middle of the screen for a footprint of that side, as the point of its corner tile.
    engine::Vec2 getBuildPoint(int side) const;
    /// Offers the next wall.
    void Build_Wall(engine::Vec2 point);
    TileMapSprite* createWorker(TileMapSprite* building);
    /// Puts a troop, given as {"type", "name"}, into the first camp with room.
    void createArmy(const engine::Json& kind);

    // --- Tombs (TileMapLayerTombs.cpp) ---

    /// Only a free tile takes a tomb.
    void addTomb(Tile tile);
    void addTomb(engine::Vec2 point) { addTomb(tiles::at(point)); }
    /// A tap on one tomb clears them all, for some oil.
    void checkTomb(engine::Vec2 point);

    // --- Background and screen effects (TileMapLayerEffects.cpp) ---

    void changeBackground(int theme, bool refreshPlates);
    /// A number that floats up. The fonts are "z1" for gems, "z2" experience, "z3" oil and "z4" iron.
    void addNumEffect(int number, const std::string& font, engine::Vec2 point, float delay = 0);
    void shakeScreen(float duration, float amplitude);
    void addLvUpEffect();
    static void updateItemEffect();

    // --- Drops and the battle's start (TileMapLayerDeployment.cpp) ---

    /// Drops what the selected card holds on the tile under the point, if the rules allow it.
    void MakeArmyFromTouchPoint(engine::Vec2 point);
    void BattleRecordSendArmy(struct_battleRecord_army deployment);
    /// These two let the waiting clan troops out of a building, one every half second.
    void MakeDefenceClanArmy(engine::Node* fort);
    void MakeAttackClanArmy(engine::Node* tower);
    void MakeDefenceHero(engine::Vec2 point);
    /// Starts the battle, unless it has started already.
    void callback_ReadybattleCountdown();
    void callback_battleCountdown();
    /// However a battle is left, the AI keeps nothing of it.
    void onExit() override;

    // --- Spells (TileMapLayerSpells.cpp) ---

    /// The bomb, smoke, the decoy and acid. Only the decoy needs open ground, and is refused without it.
    void createSkill_1(engine::Vec2 point);
    void createSkill_2(engine::Vec2 point);
    bool createSkill_3(engine::Vec2 point) { return buildShallowTank(point); }
    void createSkill_4(engine::Vec2 point);
    void createSkill_5(engine::Vec2) {}

private:
    static constexpr engine::Size kMapSize{2560, 2048};
    /// The screen band of the troop cards, in which a touch drops nothing.
    static constexpr int kCardStripBottom = 22, kCardStripTop = 162;

    /// Where the selected building is drawn: over everything else on the ground.
    static constexpr int kLiftedZ = 9999;

    /// Whether the player is the attacker at this game place.
    static bool isAttack();
    void addNodes();
    void chooseBackground();
    void loadBase();
    void onMsgReceive_Chagemap(engine::Object* payload);

    // Loaders (TileMapLayerLoading.cpp for a town, TileMapLayerEnemy.cpp for a battle).
    void readHomeData();
    void readFriendData() { readHomeData(); }
    void readEnemyData();
    void readBattleRecordData();
    /// Puts every record of a reply's "map" on the map, into the grid and into the hub's lists.
    void loadMapObjects(const engine::Json& map);
    TileMapSprite* loadMapObject(const engine::Json& row);
    static void loadStocks(const engine::Json& storage);
    static std::vector<struct_clanArmy> readClanTroops(const engine::Json& troops);
    static void loadOwnClanTroops(const engine::Json& troops);
    void loadTombs(const engine::Json& tombs);
    /// The countdown that the battle HUD shows. Missions and replays have none.
    void startCountdown(float seconds, void (TileMapLayer::*onDone)());

    /// Whether a unit may be dropped there; if not, the forbidden ground flashes.
    bool checkDropTile(Tile tile);
    void dropUnit(const std::string& type, const std::string& name, engine::Vec2 point);
    void dropAllyTower(engine::Vec2 point);
    void releaseClanTroop(engine::Node* building, AITYPE side);
    void sendIn(const std::string& type, const struct_clanArmy& unit, engine::Vec2 point, AITYPE side);
    TileMapSprite* addUnit(const char* clipFolder, SpriteModel* model);

    // The lists of buildings that spells carry about stay good, since a ruin lasts as long as the map.
    bool castSpell(const std::string& name, engine::Vec2 point);
    void dropBomb(const char* spell, engine::Vec2 point, void (TileMapLayer::*onImpact)(engine::Vec2));
    void callback_Skill_1(engine::Vec2 impact);
    void callback_Skill_2(engine::Vec2 impact);
    void callback_Skill_4(engine::Vec2 impact);
    void callback_Skill_5(engine::Vec2) {}
    void skillTimeBegain(const SpriteList& defences);
    static void skillTimeOver(const SpriteList& defences) { setVectorisInvalid(defences, false); }
    /// From now on these fire only once at each new target.
    static void skill2AttackOutofArea(const SpriteList& defences);
    static void setVectorisInvalid(const SpriteList& objects, bool isInvalid);
    bool buildShallowTank(engine::Vec2 point);
    /// An acid cloud's start, one of its ticks, and the damage of a tick.
    static void callback2_Skill_4(TileMapSprite* cloud);
    static void callback4_Skill_4(TileMapSprite* cloud, SpriteList walls);
    static void Skill_4(SpriteList& walls, int damage);

    bool tickSession();
    void tickHeartbeat();
    void sendHeartbeat();
    void tickHealing();
    void tickDeployment();
    void tickReplay();
    void tickDefenders();
    void showInvitations(const engine::Json& invitations);
    void requestFriends();
    void requestInbox();

    void resetCamera();
    static float smallestScale();
    void pan(const engine::Touch& touch);
    void fling(const engine::Touch& touch);
    void pinch(const engine::Touch& first, const engine::Touch& second);

    engine::Vec2 groundPoint(engine::Vec2 onScreen) const { return groundNode_->toNodeSpace(onScreen); }
    void TouchesBeganAtHome(const engine::Touch& touch);
    void TouchesMovedAtHome(const engine::Touch& touch);
    void TouchesEndedAtHome(const engine::Touch& touch);
    // On a visit a touch begins and ends as it does at home.
    void TouchesBeganAtFriend(const engine::Touch&) {}
    void TouchesMovedAtFriend(const engine::Touch& touch);
    void TouchesEndedAtFriend(const engine::Touch&) {}
    void TouchesBeganAtEnemy(const engine::Touch& touch);
    void TouchesMovedAtEnemy(const engine::Touch& touch);
    void TouchesEndedAtEnemy(const engine::Touch& touch);
    void putDown();
    void tap(engine::Vec2 point);
    static void select(TileMapSprite* building);
    static void showWhetherItFits(TileMapSprite* selected);

    void addPlate(TileMapSprite* building);
    void onMsgReceive_Build(engine::Object* payload);
    void onMsgReceive_Army(engine::Object* payload);
    void offerBuilding(const engine::Json& kind, engine::Vec2 point);
    void cleanTomb();
    static void callback_addNumEffect(engine::Node* label) { label->setVisible(true); }
    static void callback_removeEffect(engine::Node* effect) { effect->removeFromParent(); }

    bool isCouldTouchMap_ = false, isCouldTouchSprite_ = false, isCouldMoveSprite_ = false, isCouldSendArmy_ = false;

    engine::Node* mapNode_ = nullptr;
    engine::Node* backgroundNode_ = nullptr;
    engine::Node* groundNode_ = nullptr;
    engine::Node* airNode_ = nullptr;
    engine::Node* baseNode_ = nullptr;
    engine::Node* tombNode_ = nullptr;
    GLNode* overlay_ = nullptr;
    engine::Weak<engine::Node> weatherEffect_;

    bool isTickActive_ = false;
    int heartbeatTicks_ = 0;
    bool isHealingDone_ = false;
    bool hasTombs_ = false;

    /// Where on screen the finger went down.
    engine::Vec2 touchPoint_;
    bool isPanned_ = true;
    bool isPinching_ = false;
    /// The finger went down on the selected building, this far from the top of its footprint.
    bool isDragging_ = false;
    engine::Vec2 grabOffset_;

    /// In battle a tap drops one unit on the next tick, and a finger that rests on screen drops one every tick.
    bool isTapDropPending_ = false;
    engine::Vec2 tapDropPoint_;
    /// The touch may still become a tap, and it may pan the map.
    bool isCilckArmy_ = false, isDragMove_ = false;
    bool isHolding_ = false, isHoldDropping_ = false;
    int holdTicks_ = 0;
    engine::Vec2 holdPoint_;
    int touchPointY1_ = kCardStripBottom, touchPointY2_ = kCardStripTop;
};

/// A heartbeat whose reply nobody reads. The request has no place for the text.
void sendData(const std::string& text);
