/*
 * Passes each purchase through three stages: can it be stored and paid for, is a worker free, and
 * finally deduct the cost and perform the action. A request that fails at a stage is refused or
 * handed to a dialog, which later sends it back in at a suitable stage. Nothing is deducted before
 * the last stage, so a request abandoned earlier costs nothing. The same class shows the floating
 * messages, whose labels belong to the running scene while messages_ merely keeps track of them.
 */
#include "economy/shop/resourceFunction.h"

#include <utility>

#include "Engine.h"
#include "data/DataManager.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/messageBoxLayer.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

using Deed = NorlmalResourceFunction;

constexpr int kShortfallZ = 100;
// Messages are added to the scene itself, so this order applies among the scene's direct children.
constexpr int kMessageZ = 1000;

/// A building out of the inventory is placed for nothing.
bool isFree(const SpendRequest& request) { return request.action == Deed::Build && hub().getIsPackageUseBuild(); }

// Compares the cost with capacity, not with stock. A cost of 5000 can never be saved up with room
// for 4000, so buying the gap with gems would not help either.
bool fitsStorage(const SpendRequest& request) {
    switch (request.currency) {
        case ResourceType::Oil: return request.cost <= hub().getMax_oil();
        case ResourceType::Iron: return request.cost <= hub().getMax_iron();
        default: return true;
    }
}

void refuseForStorage(const SpendRequest& request) {
    const bool oil = request.currency == ResourceType::Oil;
    showWarning(oil ? "超过当前资源上限，请升级或建造更多炼油厂" : "超过当前资源上限，请升级或建造更多钢铁厂");
    hub().showTouchTip(oil ? TIPS::OilStorage : TIPS::IronStorage);
    // The building already stands on the map awaiting its confirmation, so a refusal has to take
    // it away again.
    if (request.action == Deed::Build && request.target) request.target->cancelBuiderBuild();
}

bool needsWorker(const SpendRequest& request) {
    switch (request.action) {
        case Deed::NewOilField:
        case Deed::Upgrade:
        case Deed::ClearObstacle:
        case Deed::Build:
        case Deed::RemoveDecoration: break;
        default: return false;
    }
    // A request without a target, such as a new oil field, has the empty type and therefore does
    // need a worker.
    const std::string type = request.target ? request.target->getSpriteModelType() : "";
    // Worker buildings, decorations and items go ahead even while the workers are busy.
    return type != "worker" && type != "decor" && type != "item";
}

/// Null while a shortfall dialog is open; the second request is then dropped.
messageBoxLayer* openShortfallDialog() {
    // The tag under which the dialog is added below is the one looked up here, which keeps it to
    // one at a time.
    if (panelHost().popup(LumoBuildLayer::kShortfall)) return nullptr;
    return panelHost().getPopupContainer()->addChild(make<messageBoxLayer>(), kShortfallZ, LumoBuildLayer::kShortfall);
}

// Does not check the balance; the earlier stages or the caller must have done so. Currencies not
// listed cost nothing, in line with missing().
void deduct(int cost, ResourceType currency) {
    switch (currency) {
        case ResourceType::Oil: return hub().setOil(hub().getOil() - cost);
        case ResourceType::Iron: return hub().setIron(hub().getIron() - cost);
        case ResourceType::Gem: return hub().setGem(hub().getGem() - cost);
        default: return;
    }
}

void buyShopItem(const Json& item) {
    hub().requestServerData_ShopBuy(item);
    // Skill points are the only goods credited here, on top of the request to the server.
    if (item["resouceName"].asString() == "skill_points") hub().AddSkillPoint(item["resouce"].asInt());
}

// The payload's meaning depends on the action: training uses its name, research uses its name as
// the category and its string as the item.
void runOn(TileMapSprite& target, Deed action, const Json& payload) {
    switch (action) {
        case Deed::Upgrade: target.startBuilderUpgrade(); break;
        case Deed::TrainTroop: target.trainingArmy(payload.name()); break;
        case Deed::TrainSpell: target.trainingMagic(payload.name()); break;
        case Deed::Research: target.lvUpArmyAndMagic(payload.name(), payload.asString()); break;
        // Spells have the fixed category "special", so only the payload's string counts.
        case Deed::ResearchSpell: target.lvUpArmyAndMagic("special", payload.asString()); break;
        case Deed::ClearObstacle: target.cleanBlock(); break;
        case Deed::Build: target.startBuilderBuild(); break;
        case Deed::FinishTroops: target.quicktrainingArmy(); break;
        case Deed::FinishSpells: target.quicktrainingMagic(); break;
        case Deed::FinishResearch: target.quicklvUpArmyAndMagic(); break;
        case Deed::FinishConstruction: target.quickDoneBuilder(); break;
        case Deed::FinishClearing: target.quicklyCleanBlock(); break;
        case Deed::RemoveDecoration: target.cleanDecor(); break;
        default: break;
    }
}

}  // namespace

// Zero or less means enough: a cost of 300 with 500 in stock gives -200. Callers compare with 0
// and do not rely on a clamped value.
int SpendRequest::missing() const {
    switch (currency) {
        case ResourceType::Oil: return cost - hub().getOil();
        case ResourceType::Iron: return cost - hub().getIron();
        case ResourceType::Gem: return cost - hub().getGem();
        default: return 0;
    }
}

void resourceFunction::executeCostResource(int cost, ResourceType currency, TileMapSprite* target, Deed action,
                                           Json payload) {
    executeCostResource({cost, currency, target, action, std::move(payload)});
}

void resourceFunction::executeCostResource(const SpendRequest& request) {
    // An inventory building skips storage and price but still needs a worker.
    if (isFree(request)) return executeCostWorker(request);
    // Must precede the shortage check; otherwise a player could be offered gems for a cost that
    // exceeds his storage.
    if (!fitsStorage(request)) return refuseForStorage(request);
    if (request.missing() <= 0) return executeCostWorker(request);

    // A lack of gems cannot be closed with gems, so this leads to the shop offer instead of the
    // shortfall dialog.
    if (request.currency == ResourceType::Gem) return offerGems();
    if (messageBoxLayer* dialog = openShortfallDialog()) dialog->showNotEnoghResourceLayer(request);
}

void resourceFunction::executeCostWorker(const SpendRequest& request) {
    if (!needsWorker(request)) return executeFunction(request);
    // Without any worker there is no entry to index below, and the request ends silently.
    if (hub().workerVector.empty()) return;

    const struct_worker& worker = hub().workerVector[hub().getNotRealBusyWorkerIndex()];
    // The hub's index may point to a busy worker, so his state decides: idle lets the action run,
    // anything else opens the offer to free him.
    if (worker.command == WorkerCommand::Idle) return executeFunction(request);
    if (messageBoxLayer* dialog = openShortfallDialog()) dialog->showNotEnoghWorkerLayer(request);
}

void resourceFunction::executeFunction(const SpendRequest& request) {
    // The free case is tested again because it reaches this stage with its full cost still in the
    // request.
    if (!isFree(request)) deduct(request.cost, request.currency);

    // The first three actions need no building on the map; the others run on the target and do
    // nothing without one.
    switch (request.action) {
        case Deed::NewOilField: return hub().sendMsgBuild("resources", "oil_field");
        case Deed::CreateClan: return hub().sendMsgCreateClan(request.payload);
        case Deed::ShopBuy: return buyShopItem(request.payload);
        default:
            if (request.target) runOn(*request.target, request.action, request.payload);
    }
}

void resourceFunction::offerGems() {
    // Clears the shortfall dialog as well, which may be the caller, so callers return straight
    // afterwards.
    panelHost().getPopupContainer()->removeAllChildren();
    panelHost().addenterShopLayer();
}

void resourceFunction::showNolmalMassageLayer(const std::string& text, bool low, Color color) {
    auto* label = SystemLabel::create(text, 42);
    label->setPosition(windowSize().at(0.5f, low ? 0.25f : 0.75f));
    label->setColor(color);
    fitSmallScreen(label);
    // Pushes older messages up by 35, stays 1 second and fades over 3.
    floatMessage(label, 35, 1, 3);
}

void resourceFunction::showNolmalMassageLayer(const std::string& text, Color color, float delay) {
    auto* label = SystemLabel::create(text, 20);
    label->setPosition(windowSize().at(0.5f, 0.75f));
    label->setColor(color);
    floatMessage(label, 20, delay, 5);
}

void resourceFunction::floatMessage(SystemLabel* label, float pushOthersBy, float stay, float fade) {
    Scene* scene = Director::runningScene();
    // With no running scene the message is dropped.
    if (!scene) return;

    // Labels that went away with their scene leave null entries, which must be gone before the
    // loop below dereferences them.
    std::erase(messages_, nullptr);
    // Every older message moves up by the new one's step: two messages following at 35 each lift
    // the first by 70.
    for (Node* older : messages_) older->setY(older->position().y + pushOthersBy);

    // The longest texts are wider than the screen.
    const float room = scene->width() * 0.96f;
    // The test uses the scaled width, whereas the new scale is computed from the unscaled one
    // because setScale replaces the old value. With room for 960, a label 1200 wide gets 0.8.
    if (label->boundingBox().width > room) label->setScale(room / label->width());
    label->setOutline(label->color() == kRed ? kWhite : kTextRim);  // pure red is too dark for a dark rim
    // The callback comes last in the sequence, so the label is removed only after it has faded
    // out.
    label->runAction(
        act::sequence({act::delay(stay), act::fadeOut(fade), act::call({this, &resourceFunction::callback_massage})}));
    messages_.emplace_back(scene->addChild(label, kMessageZ));
}

void resourceFunction::removeMessages() {
    // The list is emptied before the first removal, so the loop works on its own copy and no entry
    // is left behind.
    for (Node* label : std::exchange(messages_, {})) {
        if (label) label->removeFromParent();
    }
}

void resourceFunction::callback_massage(Node* label) {
    // Forgets the label before removing it, since the removal may destroy it.
    std::erase(messages_, label);
    label->removeFromParent();
}
