#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "json/Json.h"
#include "sprite/AttackPoint.h"
#include "sprite/TileGeometry.h"

class AIControlerData;
class TileMapSprite;

/// Hears every write to a model, inside the write.
class SpriteModelListener {
public:
    virtual void updateView(std::string_view key, const std::string& value) = 0;

protected:
    ~SpriteModelListener() = default;
};

/// The state behind a map object: an observable map of text properties ("name", "type", "lv", "state", "x", "y",
/// "hitpoints" and so on), with the object's configuration and the server's record of it.
/// Game logic changes what the player sees by writing here; the object listens and redraws itself.
class SpriteModel : public engine::Object {
public:
    SpriteModel();

    /// From the server's map: `row` is named after the tile m, and its first entry, named after n, is the record.
    static SpriteModel* createWithBuilderNode(const engine::Json& row);
    /// A building just bought, from its {"type", "name"}: level 0 and "ready", its corner on the tile under the point.
    static SpriteModel* createWithBuilderMsg(const engine::Json& kind, engine::Vec2 point);
    /// A standing unit of level 1, from its {"type", "name"}.
    static SpriteModel* createWithArmyBarracks(const engine::Json& kind, engine::Vec2 point);
    static SpriteModel* createWithWorker(engine::Vec2 point);
    /// The "state" of a server record. One that is no word names no animation; the object then stands as when idle.
    static std::string stateIn(const engine::Json& record);

    // Properties. What was never written reads as "" and 0. Every write notifies, even of the same value.

    void setProperty(std::string_view key, std::string value);
    void setProperty(std::string_view key, const char* value) { setProperty(key, std::string(value)); }
    void setProperty(std::string_view key, int value) { setProperty(key, long{value}); }
    void setProperty(std::string_view key, bool value) { setProperty(key, long{value}); }
    void setProperty(std::string_view key, long value);
    void setProperty(std::string_view key, float value);
    const std::string& getPropertyForStr(std::string_view key) const;
    int getPropertyForInt(std::string_view key) const { return static_cast<int>(getPropertyForLong(key)); }
    bool getPropertyForBool(std::string_view key) const { return getPropertyForInt(key) != 0; }
    long getPropertyForLong(std::string_view key) const;
    float getPropertyForFloat(std::string_view key) const;

    const std::string& name() const { return getPropertyForStr("name"); }
    const std::string& type() const { return getPropertyForStr("type"); }
    const std::string& state() const { return getPropertyForStr("state"); }
    int level() const { return getPropertyForInt("lv"); }
    engine::Vec2 position() const { return {getPropertyForFloat("x"), getPropertyForFloat("y")}; }
    void setPosition(engine::Vec2 point);

    void addListener(SpriteModelListener* listener);
    void removeListener(SpriteModelListener* listener);
    void notify(std::string_view key, const std::string& value);

    /// The configuration of this type and name.
    const engine::Json& getJSONNode() const { return config_; }
    void setJSONNode(engine::Json config) { config_ = std::move(config); }
    /// The object's record as the server's map gave it.
    const engine::Json& getServerJSonnode() const { return record_; }
    void setServerJSonnode(engine::Json record) { record_ = std::move(record); }

    std::string getSpriteWorkMode() const;
    bool isHaveWounded() const { return getPropertyForInt("hitpoints") < getPropertyForInt("maxHP"); }
    int getAttackLenght() const { return getPropertyForInt("attack_range"); }
    int getDoctorAttackArea() const { return getAttackLenght(); }
    /// The object that a walking unit heads for.
    void SetMoveSubSprite(TileMapSprite* sprite);
    TileMapSprite* getMoveSubSprite() const;

    /// A list of names; how often each is queued is the property of that name.
    void builder_addProductionQueue(const std::string& name);
    void builder_removeProductionQueue(const std::string& name);
    const std::vector<std::string>& builder_getProductionQueue() const { return productionQueue_; }

    // Buildings. One stands at the centre of its square footprint and is known by the footprint's top tile, its corner.

    int builder_queryTileWidth() const { return config_["space"].asInt(); }
    /// The side, in tiles, of the block that stops units in battle.
    int builder_collisionWidth() const { return config_["collision"].asInt(); }
    /// From the top of the corner tile to the centre of the footprint.
    engine::Vec2 builder_clacAnchorOffset() const;
    Tile builder_clacMN() const;
    void builder_setXYWithMN(Tile corner);
    /// Puts the corner on the tile under the point.
    void builder_setXYWithTouchXY(engine::Vec2 point) { builder_setXYWithMN(tiles::at(point)); }
    std::vector<Tile> builder_getCollisionMN() const { return footprintAt(builder_clacMN()); }
    /// Any point of the footprint, counted from its centre.
    engine::Vec2 randomPointInside() const;
    bool builder_checkInMap() const;
    bool builder_checkCollisionWithBuilder(const std::vector<Tile>& others) const;
    /// Finds a corner tile near the middle of the map where this building fits.
    bool getCanBuildPoint(Tile& corner) const;

    // The saved position: where a dragged building stood, and where the server knows it.

    void builder_saveXY() { savedPoint_ = position(); }
    void builder_restoreXY() { setPosition(savedPoint_); }
    bool builder_isMoved() const { return position() != savedPoint_; }
    engine::Vec2 CachePoint() const { return savedPoint_; }
    Tile builder_clacSaveMN() const;
    std::vector<Tile> builder_getSaveCollisionMN() const { return footprintAt(builder_clacSaveMN()); }

    // Units, which have no footprint.

    Tile army_clacMN() const { return tiles::at(position()); }
    /// Places the unit on whole pixels.
    void sprite_setXYWithTouchXY(engine::Vec2 point);
    void setWorker_MN(Tile tile);
    Tile getWorker_MN() const { return {getPropertyForInt("worker_m"), getPropertyForInt("worker_n")}; }
    engine::Vec2 getWorkerPos() const;
    void reloadWorkerPos(engine::Vec2 point) { setPosition(point); }

    // The half-tile grid of the battle AI.

    static engine::Vec2 AIGetXYFormMN(stCPoint cell) { return tiles::pointOfCell(cell); }
    /// One more on both axes than the cell that holds the point.
    static stCPoint AIGetMNFormXY(engine::Vec2 point);
    stCPoint AIarmy_clacMN() const { return tiles::cellAt(position()); }
    static engine::Vec2 AiGetXYFormMN(stCPoint cell) { return AIGetXYFormMN(cell); }
    static stCPoint AiGetMNFormXY(engine::Vec2 point) { return AIGetMNFormXY(point); }
    stCPoint AiArmy_clacMN() const { return AIarmy_clacMN(); }
    stCPoint AIbuilder_clacCenterMN() const { return AIarmy_clacMN(); }
    void setAI_MN(stCPoint cell) { aiCell_ = cell; }
    stCPoint getAI_MN() const { return aiCell_; }
    bool checkAI_MN(stCPoint cell) const { return aiCell_ == cell; }
    void cleanMNVector() {}
    void upDateOldPoint() { oldCell_ = AIarmy_clacMN(); }
    void reSetOldPoint() { oldCell_ = kNoCell; }
    bool StayOldPoint() const;
    /// The unit's offset from the top of its cell, which it keeps while it walks a path.
    void reSetPosGain() { positionGain_ = position() - AIGetXYFormMN(AIarmy_clacMN()); }
    engine::Vec2 getPosGain() const { return positionGain_; }
    /// The cells that a building of this size blocks, counted from its centre cell, which comes first.
    static std::vector<stCPoint> getStarMapWithType(int space);
    void setStarMapWithPoint(stCPoint centre);
    const std::vector<stCPoint>& getStarMap() const { return starMap_; }

    // Attack points: what the blackboard AI asks of a target (SpriteModelAttackPoints.cpp).

    /// How far a walking troop looks for buildings, in cells, and for defending units, in pixels.
    static int getVision() { return 15; }
    static int getEyeArea() { return 8000; }
    /// Within this distance of a fallen wall, those who attack other walls think again.
    static int getWallAreaLenght() { return 400; }
    /// A cannon cannot fire at anything this near.
    static float getAttackMinArea() { return 160; }
    /// The extra reach against a building of that size.
    static int getAttackGainWithLength(int space);

    /// The 16 spots at about `length` from a footprint of that size, counted from its centre.
    static std::vector<AttackPoint> getAttackPointWithType(int space, int length, float alongStep, float acrossStep);
    /// Fills the next ring: first the contact ring, then those of swordman, engineer, tank, rifleman and flamethrower.
    void setAttackPointWithLength(float length, float alongStep, float acrossStep);
    /// A place for one more unit that comes from the point; each call gives another, so that a crowd spreads.
    AttackPlace getAttackPointFromPoint(engine::Vec2 from, std::string_view unitName);
    AttackPlace getAttackPointFromPoint(engine::Vec2 from, size_t ring);
    /// The nearest spot of the contact ring.
    engine::Vec2 getNestPointToAttack(engine::Vec2 from) const;
    /// The point at that distance from `from` on the line toward `toward`; straight up when the two are one.
    static engine::Vec2 stepAttackPoint(float distance, engine::Vec2 from, engine::Vec2 toward);

    /// The border cells of the block of a building of that size, counted from its centre.
    static std::vector<SubPoint> getPointWithType(int space);
    void setPointWithPoint();
    const std::vector<SubPoint>& getPointWithPoint() const { return subPoints_; }
    void addSubPointCountWithIndex(int index) { ++subPoints_[index].count; }
    /// The least used of the `getSumForPointLength` border cells nearest to the point.
    SubPoint getAttackFormPoint(engine::Vec2 from) const;
    int getSumForPointLength() const;
    /// Adds the bottom spot of the contact ring and its two neighbours to the work points.
    void setWorkPoint();
    const std::vector<engine::Vec2>& getWorkPoints() const { return workPoints_; }

    void addAttackToVector(AIControlerData* attacker);
    void removeAttackSprite(const AIControlerData* attacker);
    /// The object has fallen: its attackers think again.
    void updateAttackStatus();

    /// Set until the blackboard AI takes the unit over.
    bool isFresh = true;
    /// Set while a spell holds the object.
    bool isInvalid = false;

private:
    static constexpr stCPoint kNoCell{-1, -1};

    std::vector<Tile> footprintAt(Tile corner) const;

    std::map<std::string, std::string, std::less<>> properties_;
    std::vector<SpriteModelListener*> listeners_;
    engine::Json config_ = engine::Json::object();
    engine::Json record_ = engine::Json::object();
    std::vector<std::string> productionQueue_;
    engine::Vec2 savedPoint_;
    engine::Vec2 positionGain_;
    stCPoint aiCell_;
    stCPoint oldCell_ = kNoCell;
    std::vector<stCPoint> starMap_;
    engine::Weak<TileMapSprite> moveSubSprite_;
    std::array<std::vector<AttackPoint>, 6> attackRings_;
    std::vector<SubPoint> subPoints_;
    std::vector<engine::Weak<AIControlerData>> attackers_;
    std::vector<engine::Vec2> workPoints_;
};
