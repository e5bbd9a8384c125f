/*
 * Trains troops and brews spells from two queues whose head entry is the one in production.
 * startHead starts a timer for one unit, and the finish callback takes that unit off, delivers it
 * and calls startHead again until the queue is empty or there is no room. Troop orders gather in
 * pendingArmy_ and go out as one request, for instance when another troop is ordered, a training
 * is cancelled or the queue is finished at once. Spells are reported one by one as they are
 * ordered.
 */
#include <algorithm>

#include "Economy.h"
#include "data/GameTimer.h"
#include "scene/Sprite.h"
#include "sprite/BuildingRequests.h"

using namespace engine;

namespace {

constexpr char kTroops[] = "soldiers";
constexpr char kSpells[] = "special";

using Queue = TileMapSprite::Queue;

int produceTime(const struct_TrainingSomeType& unit) {
    return hub().getSpritePropertyInt(unit.category, unit.name, "produce_time");
}

int housingSpace(const std::string& troop) { return hub().getSpritePropertyInt(kTroops, troop, "housing_space"); }

Queue::iterator findEntry(Queue& queue, const std::string& name) {
    return std::ranges::find(queue, name, &struct_TrainingSomeType::name);
}

/// Takes one unit off the head of the queue and gives its name.
std::string takeFirstUnit(Queue& queue) {
    // The queue must not be empty. The name is copied out first, because the next line may erase
    // the entry that holds it.
    std::string name = queue.front().name;
    if (--queue.front().count == 0) queue.erase(queue.begin());
    return name;
}

void deliverTroop(const std::string& name) {
    hub().increaseArmCount(name);
    hub().sendMsgArmy(kTroops, name);
}

}  // namespace

int TileMapSprite::getTrainingArmyNum() const {
    int space = 0;
    for (const auto& entry : armyQueue_) space += entry.count * housingSpace(entry.name);
    return space;
}

int TileMapSprite::getTrainingMagicNum() const {
    int count = 0;
    for (const auto& entry : magicQueue_) count += entry.count;
    return count;
}

float TileMapSprite::timeToFinish(const Queue& queue) const {
    if (queue.empty()) return 0;
    // Starts one unit below zero, because the unit in production is counted by the timer instead.
    // Two units of 20 at the head and three of 30 behind give -20 + 40 + 90 = 110, and a timer at
    // 5 makes it 115.
    int afterHead = -produceTime(queue.front());
    for (const auto& entry : queue) afterHead += entry.count * produceTime(entry);
    return afterHead + (timer_ ? timer_->getTime() : 0);
}

// --- Queueing ---

void TileMapSprite::trainingArmy(const std::string& name) {
    // One request names one kind of troop.
    if (name != pendingArmy_.name) sendTrainingDataToServer();
    continueTrainingArmy(name);
    updateWorkState(false);
    // Orders in the tutorial are not counted, so none of them is sent to the server later.
    if (hub().getIstutoral()) return;
    pendingArmy_.name = name;
    ++pendingArmy_.count;
}

void TileMapSprite::sendTrainingDataToServer() {
    // trainingArmy calls this whenever the name changes, even with nothing pending, so a count of
    // 0 must send nothing.
    if (pendingArmy_.count <= 0 || hub().getIstutoral()) return;
    report<HTTP_SEND_PRODUCE_SOLDIER>(pendingArmy_.name, pendingArmy_.count);
    pendingArmy_.count = 0;
}

void TileMapSprite::trainingMagic(const std::string& name) {
    continueTrainingMagic(name);
    report<HTTP_SEND_PRODUCE_SPELLS>(name);
}

void TileMapSprite::continueTrainingArmy(const std::string& name) { enqueue(armyQueue_, kTroops, name); }

void TileMapSprite::continueTrainingMagic(const std::string& name) { enqueue(magicQueue_, kSpells, name); }

void TileMapSprite::enqueue(Queue& queue, const std::string& category, const std::string& name) {
    if (const auto entry = findEntry(queue, name); entry != queue.end()) {
        ++entry->count;
    } else {
        queue.push_back({name, category, 1});
        // Production starts just for an entry pushed on an empty queue. Starting the head again
        // for later orders would remove the running timer and lose its progress.
        if (queue.size() == 1) startHead(queue);
    }
    trainingListener_();
}

// --- Producing ---

bool TileMapSprite::checkHumSpace(const struct_TrainingSomeType& entry) {
    // Written whether the entry fits or not. It is cleared by startHead and when a troop is
    // finished.
    waitingEntry_ = {entry.name, entry.category};
    // A troop may fill the camps exactly: with 95 of 100 taken, a housing space of 5 still fits.
    // Spells are limited by the building's level instead, so level 3 accepts another one at 2 but
    // not at 3.
    const bool fits = entry.category == kTroops
                          ? hub().getAllArmySpace() + housingSpace(entry.name) <= hub().getAllCampSpace()
                          : hub().getAllMagicSpace() < model_->level();
    if (!fits) removeTimer();
    return fits;
}

/// Drops what was in production and starts the first unit of the queue, if there is one.
void TileMapSprite::startHead(const Queue& queue) {
    waitingEntry_ = {};
    removeTimer();
    if (queue.empty()) return;
    queue.front().category == kTroops ? startTrainingArmy(queue.front()) : startTrainingMagic(queue.front());
}

void TileMapSprite::startTrainingArmy(struct_TrainingSomeType entry) {
    if (!checkHumSpace(entry)) return;
    addExtEffect();
    GameTimer* timer = startProduction(produceTime(entry), {this, &TileMapSprite::callback_trainingFinishArmy});
    timer->addAt(Sprite::create(entry.name + ".png"), {-55, 0})->setScale(0.6f);
    model_->setProperty("nowtraing", entry.name);
}

void TileMapSprite::startTrainingMagic(struct_TrainingSomeType entry) {
    if (!checkHumSpace(entry)) return;
    startProduction(produceTime(entry), {this, &TileMapSprite::callback_trainingFinishMagic});
    model_->setProperty("nowtraing", entry.name);
}

// Room is checked both when a unit starts and here when it is done. If it no longer fits, it stays
// at the head of the queue undelivered and its timer is removed. Otherwise two of one troop
// followed by one of another take three passes through here.
void TileMapSprite::callback_trainingFinishArmy() {
    waitingEntry_ = {};
    addExtEffect();
    if (!armyQueue_.empty()) {
        // Another barracks may have filled the camps meanwhile.
        if (!checkHumSpace(armyQueue_.front())) return updateWorkState(true);
        deliverTroop(takeFirstUnit(armyQueue_));
    }
    startHead(armyQueue_);
    updateWorkState(false);
    trainingListener_();
}

void TileMapSprite::callback_trainingFinishMagic() {
    if (!magicQueue_.empty()) hub().increaseMagicCount(takeFirstUnit(magicQueue_));
    startHead(magicQueue_);
    hub().playEffect("army_finished");
    trainingListener_();
}

// --- Ending early ---

void TileMapSprite::dropQueue(Queue& queue) {
    queue.clear();
    startHead(queue);
}

void TileMapSprite::quicktrainingArmy() {
    // Sent first, so that the server hears of the pending troops before the request to finish
    // them.
    sendTrainingDataToServer();
    while (!armyQueue_.empty()) deliverTroop(takeFirstUnit(armyQueue_));
    // The queue is already empty here. The call is made for startHead, which clears waitingEntry_
    // and removes the timer.
    dropQueue(armyQueue_);
    updateWorkState(false);
    if (hub().getIstutoral()) return;
    report<HTTP_SEND_PRODUCE_QUICK_DONE>(kTroops);
    addExtEffect();
}

void TileMapSprite::quicktrainingMagic() {
    for (const auto& entry : magicQueue_) hub().setMagicCount(entry.name, entry.count);
    dropQueue(magicQueue_);
    report<HTTP_SEND_PRODUCE_QUICK_DONE>(kSpells);
}

void TileMapSprite::cancelTraining(std::string category, std::string name) {
    Queue& queue = category == kTroops ? armyQueue_ : magicQueue_;
    const auto entry = findEntry(queue, name);
    if (entry == queue.end()) return;

    const int price = hub().getSpriteLvPropertyInt(category, name, hub().getArmyLv(name), "produce_cost");
    const float share = hub().getDataFromUserData(category, name, "cancel").asFloat();
    credit(hub().getCostType(category, name), rules::refund(price, share));
    // The unit being cancelled may still be among the pending orders, so those go out before the
    // cancel request.
    sendTrainingDataToServer();
    report<HTTP_SEND_CANCEL>(name, category);

    if (--entry->count == 0) {
        // Asked before the erase, which makes the iterator invalid.
        const bool wasHead = entry == queue.begin();
        queue.erase(entry);
        // The timer restarts only when the head entry is gone. Cancelling one of three units at
        // the head, or an entry further back, lets the running unit go on.
        if (wasHead) startHead(queue);
    }
    trainingListener_();
    addExtEffect();
}
