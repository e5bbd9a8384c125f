#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Object.h"
#include "data/GameTypes.h"
#include "data/Singleton.h"
#include "json/Json.h"

namespace engine {
class Node;
class SystemLabel;
}  // namespace engine

/// What is done once it has been paid for. Beside an action stands what its payload is, where it has one.
enum class NorlmalResourceFunction {
    NewOilField,
    Upgrade,
    TrainTroop,     ///< a node named after the troop
    TrainSpell,     ///< a node named after the spell
    Research,       ///< the item, named after its category: Json("soldiers", "tank")
    ResearchSpell,  ///< the spell's name as its value
    ClearObstacle,
    CreateClan,  ///< the clan
    Build,
    ShopBuy = 10,  ///< the item
    FinishTroops,
    FinishSpells,
    FinishResearch,
    FinishConstruction,
    FinishClearing,
    RemoveDecoration = 17,
};

/// A paid action on its way through the gate.
struct SpendRequest {
    int cost = 0;
    ResourceType currency = ResourceType::None;
    engine::Ref<TileMapSprite> target;
    NorlmalResourceFunction action{};
    engine::Json payload;

    /// By how much the stock falls short of the cost right now; 0 or less when it does not.
    int missing() const;
};

/// The gate that every paid action passes. It checks storage capacity, stock and workers, offers to close a gap with
/// gems, then deducts the cost and runs the action; the caller is not told the outcome. It also owns the messages that
/// float over the screen. Reach it with `spending()`.
class resourceFunction : public engine::Object, public Singleton<resourceFunction> {
public:
    void executeCostResource(int cost, ResourceType currency, TileMapSprite* target, NorlmalResourceFunction action,
                             engine::Json payload = {});

    // The three stages, each of which goes on to the next. The shortfall dialogs come back in through them.
    void executeCostResource(const SpendRequest& request);
    void executeCostWorker(const SpendRequest& request);
    void executeFunction(const SpendRequest& request);

    /// Closes every panel and offers the shop's gems instead.
    void offerGems();

    /// The large message, at three quarters of the screen's height or, when `low`, at one quarter.
    void showNolmalMassageLayer(const std::string& text, bool low, engine::Color color);
    /// The small message, which stays for `delay` seconds before it fades.
    void showNolmalMassageLayer(const std::string& text, engine::Color color, float delay);
    /// Forgets the messages of a scene that is going.
    void clearMessages() { messages_.clear(); }
    /// Takes the messages off the screen at once, when what they said is no longer true.
    void removeMessages();

private:
    void floatMessage(engine::SystemLabel* label, float pushOthersBy, float stay, float fade);
    void callback_massage(engine::Node* label);

    std::vector<engine::Weak<engine::Node>> messages_;
};

inline resourceFunction& spending() { return *resourceFunction::getInstance(); }

/// The large red floating message, by which most panels refuse or report something.
inline void showWarning(const std::string& text) { spending().showNolmalMassageLayer(text, false, engine::kRed); }
