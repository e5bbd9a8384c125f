/*
 * Runs the blackboard AI in a battle and plays the part of its surroundings. A test lays out
 * `field`, calls `begin`, and then adds units with `attacker` or `defender`, which build them
 * through `place` and hand them to the board. A Reporter listens to each object and passes its
 * death or cure on. `playUntil` lets the game run and ends waiting walks by putting the unit at
 * the end of its path.
 */
#pragma once

#include <deque>

#include "Classes/support/BattleTest.h"
#include "ai/blackboard/AIBlackBoard.h"
#include "ai/blackboard/AIControlerData.h"

/// A battle in which the blackboard AI stands in for the live one. The fixture does for it what the game does not:
/// it registers the fighters, reports deaths and cures, and takes units to the end of their paths.
class BlackboardTest : public BattleTest {
protected:
    using Type = ENUM_BBRECORD_TYPE;
    using Unit = engine::Ref<TileMapSprite>;

    static AIBlackBoard& board() { return *AIBlackBoard::getInstance(); }
    static engine::Vec2 at(int m, int n) { return tiles::pointOfCell({m, n}); }

    /// The attacker keeps one card in hand, or the first death would end the battle.
    void begin() {
        field.supply("tank", 1);
        enter();
        // Ends the live AI's battle before the blackboard's begins, so that the two do not command
        // the same objects.
        AIManager::getInstance()->battleOver();
        hub().setIsFighting(true);
        hub().setAstarCollision();
        board().battlebegain();
        // Covers what the field has already put on the map; units added later get their reporter
        // in `place`.
        for (TileMapSprite* object : hub().allSpriteVector) reporters_.emplace_back(object);
    }

    /// A unit without a brain, which outlasts the test.
    Unit place(const std::string& name, engine::Vec2 point, bool defends = false) {
        SpriteModel* model =
            SpriteModel::createWithArmyBarracks(engine::Json::object({{"type", "soldiers"}, {"name", name}}), point);
        if (defends) model->setProperty("isclan", "yes");
        TileMapSprite* unit = TileMapSprite::create(TileMapSprite::kArmyClips);
        unit->setSpriteModel(model);
        unit->addTileMapRemoveListener(&map());
        map().addSpriteToVector(unit);
        map().addSpriteNode(unit);
        // The factory cuts coordinates to whole numbers, 500.7 to 500, so the point is given once
        // more.
        model->setPosition(point);
        makeTough(unit);
        reporters_.emplace_back(unit);
        return unit;
    }
    Unit attacker(const std::string& name, engine::Vec2 point) {
        Unit unit = place(name, point);
        board().addSpriteForAI(unit);
        return unit;
    }
    Unit defender(const std::string& name, engine::Vec2 point) {
        Unit unit = place(name, point, true);
        board().addSpriteForDefenseArmy(unit);
        return unit;
    }

    static AIControlerData* brainOf(const TileMapSprite* fighter) {
        // The cast is unchecked: it holds only while the fighter's listener is the brain that the
        // board gave it. A fighter without a listener yields null, which `doing` and `recordOf` do
        // not test for.
        return static_cast<AIControlerData*>(fighter->getTileMapBattleListenler());
    }
    static Type doing(const TileMapSprite* fighter) { return brainOf(fighter)->getCurrentType(); }
    static BBRECORD& recordOf(const TileMapSprite* walker) {
        // The reference is to the current record, so take it anew once the brain may have moved to
        // another index.
        return brainOf(walker)->getRecordWithIndex(brainOf(walker)->getCurrentIndex());
    }
    static stCPoint endOfPath(const TileMapSprite* walker) {
        // An empty path gives a default cell, which is no real goal; `finishWalk` therefore tests
        // the path itself.
        return recordOf(walker).path.empty() ? stCPoint{} : cellOf(recordOf(walker).path.back());
    }
    // The blow equals the hitpoints left, so even a unit made tough falls at once.
    static void kill(TileMapSprite* object) { object->attacked(get(object, "hitpoints")); }
    static void tick(int count = 1) {
        while (count-- > 0) board().updateStatus();
    }

    static void finishWalk(TileMapSprite* walker) {
        // With an empty path the unit stays where it is, but the end of the walk is still
        // reported. The position comes first, so that the brain finds the unit at its goal when it
        // decides what to do next.
        if (!recordOf(walker).path.empty())
            walker->getSpriteModel()->setPosition(tiles::pointOfCell(endOfPath(walker)));
        brainOf(walker)->moveEnd();
    }
    /// Plays on, finishing every walk at once, until the condition holds.
    bool playUntil(const std::function<bool()>& condition, float seconds = 30) {
        return game().waitUntil(
            [&] {
                // Walks are finished before the condition is looked at, so it sees the units at
                // their goals.
                for (const Reporter& reporter : reporters_)
                    if (waitsToWalk(reporter.object)) finishWalk(reporter.object);
                return condition();
            },
            seconds);
    }
    bool getsHurt(const TileMapSprite* object) {
        return playUntil([=] { return damageTo(object) > 0; });
    }

private:
    struct Reporter : NewBattleListenler {
        explicit Reporter(TileMapSprite* watched) : object(watched) { watched->addBattleListenler(this); }
        virtual ~Reporter() = default;

        void attackOver(AIControler*) override {}
        void moveEnd(AIControler*) override {}
        void readyAttack(AIControler*) override {}
        void cureOver(AIControler*) override {
            // The object may have no brain, as with one that was never given to the board.
            if (brainOf(object)) brainOf(object)->cureOver(object);
        }
        void destroyArmy(TileMapSprite* unit) override {
            // The model's status is updated before the board hears of the death and acts on it.
            unit->getSpriteModel()->updateAttackStatus();
            board().SoldierSpriteDead(unit);
        }
        void destroyDefence(TileMapSprite* building) override {
            building->getSpriteModel()->updateAttackStatus();
            board().BuildSpriteDead(building);
        }

        // Weak, so that watching an object does not keep it alive; `waitsToWalk` tests it before
        // use.
        engine::Weak<TileMapSprite> object;
    };

    static bool waitsToWalk(const TileMapSprite* unit) {
        // True for a ground unit under a running Move order that has no target and is not yet
        // walking. The brain is tested before `doing` dereferences it.
        return unit && unit->isGround && brainOf(unit) && brainOf(unit)->getIsRunCommand() &&
               doing(unit) == Type::Move && !unit->getTarget() && unit->getSpriteModel()->state() != "move_";
    }

    // A deque, because each Reporter registers its own address as listener. Adding at the end
    // leaves the existing elements in place, where a vector would move them.
    std::deque<Reporter> reporters_;
};
