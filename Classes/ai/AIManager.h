#pragma once

#include <atomic>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "ai/AIControler.h"
#include "ai/MSearch.h"
#include "chat/socket/Thread.h"
#include "data/Singleton.h"
#include "sprite/SpriteListeners.h"

/// Runs every unit and defence of a battle or a replay. Map objects report to it when they arrive, die or finish
/// healing, and it answers with targets, paths and attacks. It ends the battle when the attacker has nothing left to
/// fight with, or nothing left to fight.
///
/// A base registers its defences, then calls `initMap`; units register as they enter. From `battleOver` to the next
/// `initMap` the manager is stopped and ignores all reports. Any report may end the battle in the middle of a step.
class AIManager : public Thread, public NewBattleListenler, public Singleton<AIManager> {
public:
    ~AIManager() override;

    // --- The battle (AIManager.cpp) ---

    void registListenler(TileMapSprite* sprite);
    void addSprite(TileMapSprite* sprite, AITYPE type);
    void initMap();
    /// One step, on the map's tick.
    void update();
    /// Steps by itself until the battle is over, for a thread of its own. The game uses the tick instead.
    void run() override;
    void battleOver();
    void cleanData();

    /// Queues a unit for a new target, ahead of those that wait already.
    bool refindTarget(AIControler* controler);
    static void DefencerefindTarget(AIControler* controler) { controler->dropTarget(); }

    void attackOver(AIControler*) override {}
    void cureOver(AIControler* controler) override;
    void moveEnd(AIControler* controler) override;
    void readyAttack(AIControler* controler) override { startAttack(controler); }
    void destroyArmy(TileMapSprite* sprite) override;
    void destroyDefence(TileMapSprite* sprite) override;

    /// Whether a building blocks that pixel of the map.
    bool checkIsinBloc(int x, int y) const { return buildingAt(tiles::cellAt({x, y})) != nullptr; }
    /// `kind` is a type, or "any" for everything but walls.
    static bool checkTarget(const TileMapSprite* sprite, std::string_view kind);
    /// The offsets from `centre` of all cells with a building of that kind, or of all free ones; a nearest comes first.
    std::vector<stCPoint> RadarSearch(stCPoint centre, std::string_view kind, bool emptyOnly) const;

    // --- Targets and the way to them (AIManagerTargets.cpp) ---

    void gotoNearTarget(AIControler* controler);
    /// A defence's look around. True when it has opened fire.
    bool searchNearTarget(AIControler* controler);
    /// Asked before each step of a walk. False stops the unit, which then attacks its target or the wall in its way.
    bool repairPoint(AIControler* controler, stCPoint next);
    /// Attacks, after stepping aside if others attack the same target from the same tile.
    void adjustPosition(AIControler* controler);
    void startAttack(AIControler* controler);

    /// What an attacker prefers, and the defending units that distract it.
    static const SpriteList& getCanattackTarget(const TileMapSprite* unit);
    static SpriteList getCanattackDefenceTarget(const TileMapSprite* unit);
    /// What a defence can hit, and what a defending unit goes for.
    static const SpriteList& getDefenceCanattackTarget(const TileMapSprite* defence);
    static const SpriteList& getDefenceArmyCanattackTarget(const TileMapSprite* unit);

private:
    using Records = std::vector<engine::Ref<AIControler>>;

    /// Where a crowd attacks a target from, and how many degrees round it the last comer was sent.
    struct AIadjustNode {
        engine::Vec2 point;
        engine::Weak<TileMapSprite> target;
        int counter = 0;
    };

    bool isActive(const AIControler* controler) const { return !isStopped_ && controler && controler->self; }
    TileMapSprite* buildingAt(stCPoint cell) const { return grid_ ? grid_->at(cell) : nullptr; }
    void servePending();
    void refreshMovers();
    void forget(TileMapSprite* sprite);

    /// Empty when there is nothing to go for; the record, or the battle, has then been seen to.
    static SpriteList attackerCandidates(AIControler& attacker);
    static SpriteList defenderCandidates(AIControler& defender);
    void flyToNearest(AIControler* controler, const SpriteList& candidates);
    void walkToNearest(AIControler* controler, const SpriteList& candidates);
    void waitForAWay(AIControler* controler, TileMapSprite* quarry);

    std::optional<AiGrid> grid_;
    MSearch search_;
    std::deque<engine::Ref<AIControler>> pending_;
    Records movers_, defenders_;
    std::vector<AIadjustNode> adjustNodes_;
    /// Counts the steps with a unit on the field, from battle to battle.
    int updateIndex_ = 0;
    std::atomic<bool> isStopped_ = false;
};
