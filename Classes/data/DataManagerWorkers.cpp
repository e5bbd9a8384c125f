/*
 * Hands workers to buildings and takes them back, keeping each worker's record, the state shown on
 * its hut and the busy count in step. A worker counts as free when its command is idle. Setting
 * the maximum or the busy count also calls notifyUserData. Reminders are composed here and passed
 * on as push notifications.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "app/ShareClass.h"
#include "data/GameTimer.h"
#include "data/Reminders.h"
#include "map/TileMapLayer.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

bool isIdle(const struct_worker& worker) { return worker.command == WorkerCommand::Idle; }

void showHutState(const struct_worker& worker) {
    if (worker.house) worker.house->getSpriteModel()->setProperty("state", isIdle(worker) ? "normal" : "working");
}

}  // namespace

void DataManager::setMax_worker(int count) {
    maxWorker_ = count;
    notifyUserData();
}

void DataManager::setBusy_worker(int count) {
    busyWorker_ = count;
    notifyUserData();
}

// Returns the first idle worker, or else the one whose building has the least upgrade time left:
// 90, 40 and 60 seconds give index 1. It also returns 0 when the list is empty or no worker
// qualifies, so check the size before indexing.
unsigned DataManager::getNotRealBusyWorkerIndex() const {
    unsigned soonest = 0;
    int leastSeconds = getServerTime();
    for (unsigned index = 0; index < workerVector.size(); ++index) {
        const struct_worker& worker = workerVector[index];
        if (isIdle(worker)) return index;
        const GameTimer* timer = worker.building ? worker.building->getUpgradeTimer() : nullptr;
        if (timer && timer->getTime() < leastSeconds) {
            leastSeconds = static_cast<int>(timer->getTime());
            soonest = index;
        }
    }
    return soonest;
}

// Returns 0 on success, and 1 with nothing changed when no worker is idle.
int DataManager::setWorkerWork(TileMapSprite* building, WorkerCommand command, GameTimer* timer) {
    const auto worker = std::ranges::find_if(workerVector, isIdle);
    if (worker == workerVector.end()) return 1;
    worker->building = building;
    worker->command = command;
    worker->timer = timer;
    if (mapLayer_) worker->figure = mapLayer_->createWorker(building);
    showHutState(*worker);
    setBusy_worker(busyWorker_ + 1);
    return 0;
}

void DataManager::releaseWorker(TileMapSprite* building) {
    for (struct_worker& worker : workerVector) {
        // A null building is refused here, as it would match workers without a building.
        if (!building || worker.building != building) continue;
        if (worker.figure) worker.figure->removeFromParent();
        // Only the hut survives the reset; the hut's state is refreshed afterwards because it
        // depends on the new command.
        worker = {.house = worker.house};
        showHutState(worker);
        releaseWorker();
    }
}

void DataManager::releaseWorker() {
    if (busyWorker_ > 0) setBusy_worker(busyWorker_ - 1);
}

void DataManager::addWoker(const struct_worker& worker) {
    workerVector.push_back(worker);
    setMax_worker(maxWorker_ + 1);
}

void DataManager::refeshWorkerHouseState() {
    // A hut that is still being built has no worker yet.
    SpriteList huts = builderVector;
    std::erase_if(huts, [](const TileMapSprite* hut) { return hut->getSpriteModel()->level() == 0; });
    auto hut = huts.begin();
    for (struct_worker& worker : workerVector) {
        // Workers with a hut keep it; once the huts run out, the rest stay without one.
        if (!worker.house && hut != huts.end()) worker.house = *hut++;
        showHutState(worker);
    }
}

void DataManager::sendPush() {
    for (const Reminder& reminder : composeReminders()) {
        ShareClass::getInstance()->sendPushNotification(reminder.delay, reminder.text);
    }
}
