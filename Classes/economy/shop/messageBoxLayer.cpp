/*
 * Offers gems in exchange for missing oil or iron, or for a worker who is still busy, and resumes
 * the held request once that is settled. The constructor pauses the map, after which exactly one
 * of the two show methods has to be called to store the request and build the card. Prices are
 * worked out again at the press, so the amount charged can differ from the one displayed. After
 * paying, each path re-enters the spending gate at a different stage, and the map resumes only if
 * that opened no further panel.
 */
#include "economy/shop/messageBoxLayer.h"

#include "Engine.h"
#include "GemPrices.h"
#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr int kButtonPriority = -129;
constexpr int kResourceClosePriority = -257;

// Requires at least one worker; the gate returns before opening the worker form when there is
// none.
const struct_worker& nextWorker() { return hub().workerVector[hub().getNotRealBusyWorkerIndex()]; }

int priceToFree(const struct_worker& worker) {
    // With no building or no running timer, the remaining time counts as 0.
    const GameTimer* timer = worker.building ? worker.building->getUpgradeTimer() : nullptr;
    return getGamfromTime(timer ? timer->getTime() : 0);
}

void finishJob(const struct_worker& worker, int gems) {
    const auto action = worker.command == WorkerCommand::Clear ? NorlmalResourceFunction::FinishClearing
                                                               : NorlmalResourceFunction::FinishConstruction;
    // Goes straight to the last stage of the gate, which deducts the gems and completes the job
    // without checking storage or workers again.
    spending().executeFunction({gems, ResourceType::Gem, worker.building.get(), action});
}

/// The game stays paused while anything is open, be it the panel behind the dialog or the next dialog.
void resumeIfNothingOpen() {
    if (!panelHost().hasOpenPanel()) panelHost().resumeGameTouch();
}

}  // namespace

messageBoxLayer::messageBoxLayer() { panelHost().paushGameTouch(); }

void messageBoxLayer::showNotEnoghResourceLayer(SpendRequest request) {
    request_ = std::move(request);
    // Has to be set before build, which chooses the close priority and the styling by it.
    isResourceForm_ = true;
    // Reads from request_, as the parameter has just been moved from.
    build(request_.currency == ResourceType::Iron ? "钢铁" : "石油", "是否使用宝石换取资源完成此次操作？",
          getGamfromRes(request_.missing()));
}

void messageBoxLayer::showNotEnoghWorkerLayer(SpendRequest request) {
    request_ = std::move(request);
    build("工人", "是否使用宝石释放工人继续完成此次操作？", priceToFree(nextWorker()));
}

void messageBoxLayer::build(const std::string& lacking, const std::string& question, int gems) {
    buildCard(kButtonPriority, isResourceForm_ ? kResourceClosePriority : kMenuPriority);
    addPicture(card_, "Public_pictures/menu_background_2.png", 0.5f, 0.9f);
    place(button_, getNameLable(std::to_string(gems)), 0.45f, 0.5f);

    SystemLabel* title = place(card_, getLable("你需要更多" + lacking, getlableSize(35)), 0.5f, 0.88f);
    const Size box{card_->width() * 0.8f, card_->height() * 0.5f};
    SystemLabel* body = place(card_, create_auto(question, getlableSize(30), box), 0.5f, 0.5f);
    body->setColor(kBlack);
    if (isResourceForm_) {
        title->setOutline(kTextRim);
        fitSmallScreen(body);
    } else {
        title->setColor(kBlack);
    }
}

void messageBoxLayer::callbackButton() {
    // The map behind the dialog is live, and a placement may have been cancelled there.
    if (request_.target && !request_.target->parent()) return callbackClosed();
    isResourceForm_ ? callbackNotEnoghResourceButton() : callbackNotWorkerResourceButton();
}

void messageBoxLayer::callbackNotEnoghResourceButton() {
    // The gap may have changed while the dialog was open. With a cost of 500 and stock risen from
    // 400 to 450, only 50 is bought; once it has closed, no gems are taken.
    if (const int missing = request_.missing(); missing > 0) {
        const int gems = getGamfromRes(missing);
        // offerGems clears the popup container, this dialog included, so nothing may follow it
        // here.
        if (hub().getGem() < gems) return spending().offerGems();
        hub().AddGem(-gems);
        hub().costGemBuyResource(missing, request_.currency);
    }
    // This dialog goes first, so that the worker dialog can take its place.
    removeFromParent();
    // The resource check is settled, so the request goes on at the worker stage, which may open
    // the other form.
    spending().executeCostWorker(request_);
    resumeIfNothingOpen();
}

void messageBoxLayer::callbackNotWorkerResourceButton() {
    // If the worker has finished in the meantime, the request goes on without charge.
    if (const struct_worker& worker = nextWorker(); worker.command != WorkerCommand::Idle) {
        const int gems = priceToFree(worker);
        if (hub().getGem() < gems) return spending().offerGems();
        finishJob(worker, gems);
    }
    removeFromParent();
    // Starts again at the resource check, because stock may have changed and the gems just spent
    // may be the very currency the request needs.
    spending().executeCostResource(request_);
    resumeIfNothingOpen();
}

void messageBoxLayer::callbackClosed() {
    removeFromParent();
    resumeIfNothingOpen();
}
