// A map object's two countdowns, and how it takes its work up again from the server's record.
#include "data/DataManager.h"
#include "data/GameTimer.h"
#include "economy/hero/HeroDateManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

bool isAtHome() { return hub().getGamePlace() == GamePlace::Home; }

GameTimer* startCountdown(float seconds, Callback<void()> onDone) {
    GameTimer* timer = GameTimer::create();
    timer->startwithFunc(seconds, std::move(onDone));
    return timer;
}

}  // namespace

// Away from home the object only takes on the building state, with no countdown and no worker.
// With a total of zero, onDone runs at once, already in that state.
void TileMapSprite::startWorkerJob(WorkerCommand command, float total, float remaining, Callback<void()> onDone) {
    setState("building");
    if (!isAtHome()) return;
    if (total <= 0) return onDone();
    // The timer starts with the full length and is then set to what is left: a job of 60 seconds
    // with 20 to go is started with 60 and set to 20.
    GameTimer* timer = startCountdown(total, std::move(onDone));
    timer->setTime(remaining);
    hub().setWorkerWork(this, command, timer);
    setUpgradeTimerAndStart(timer);
}

// Away from home the timer is returned without being stored or shown.
GameTimer* TileMapSprite::startProduction(float seconds, Callback<void()> onDone) {
    // Even what takes no time must not end before it has been entered as running.
    GameTimer* timer = startCountdown(seconds > 0 ? seconds : 1, std::move(onDone));
    setTimerAndStart(timer);
    return timer;
}

void TileMapSprite::setUpgradeTimer(GameTimer* timer) { upgradeTimer_ = timer; }

void TileMapSprite::setTimer(GameTimer* timer) { timer_ = timer; }

void TileMapSprite::setUpgradeTimerAndStart(GameTimer* timer) {
    if (!isAtHome()) return;
    // The old countdown must go before the slot is overwritten, or its node would stay under
    // timerNode_ with nothing pointing to it.
    removeUpgradeTimer();
    setUpgradeTimer(timer);
    showCountdown(timer);
}

void TileMapSprite::setTimerAndStart(GameTimer* timer) {
    if (!isAtHome()) return;
    removeTimer();
    setTimer(timer);
    showCountdown(timer);
}

void TileMapSprite::removeUpgradeTimer() { removeCountdown(upgradeTimer_); }

void TileMapSprite::removeTimer() { removeCountdown(timer_); }

void TileMapSprite::showCountdown(GameTimer* timer) {
    timerNode_->addAt(timer, {0, overhead()});
    nameNode_->removeAllChildren();
    // An upgrade's countdown takes precedence, and production stays hidden until that one is
    // removed.
    if (timer_) timer_->setVisible(!upgradeTimer_);
}

// The slot is taken by reference so that it is emptied too. If it was the production slot, the
// check below finds null and skips it.
void TileMapSprite::removeCountdown(Weak<GameTimer>& slot) {
    timerNode_->removeChild(std::exchange(slot, nullptr));
    if (timer_) timer_->setVisible(!upgradeTimer_);
}

void TileMapSprite::updateState() {
    const Json& record = model_->getServerJSonnode();
    model_->setProperty("state", SpriteModel::stateIn(record));
    // An object under construction resumes only its worker job; its queues and effects are left
    // alone.
    if (model_->state() == "building") return resumeWorkerJob();
    if (model_->state() != "normal") return;

    if (isProducer()) {
        updateGainTime(record["gain_time"].asInt());
    } else if (model_->name() == "barracks") {
        resumeQueue(armyQueue_, "produce_soldiers", "soldiers");
    } else if (model_->name() == "special_house") {
        resumeQueue(magicQueue_, "produce_spells", "special");
    } else if (model_->name() == "laboratory" && record.has("level_up_id")) {
        startLvUpArmyAndMagic(record["level_up_type"].asString(), record["level_up_id"].asString());
        catchUpProduction();
    }
    // This comes last because the barracks' and laboratory's effects depend on the work just
    // restored.
    addExtEffect();
}

void TileMapSprite::resumeWorkerJob() {
    long remaining = model_->getServerJSonnode()["finish_time"].asInt64();
    hub().getBuildLastTimeFormServer(remaining);
    if (remaining <= 0) return;
    model_->type() == "block" ? continueCleanBlock(remaining) : startTimer_BuilderCompleted(remaining);
}

void TileMapSprite::resumeQueue(Queue& queue, const char* recordKey, const char* category) {
    // Emptying the queue first keeps a repeated update from doubling its entries.
    dropQueue(queue);
    for (const Json& entry : model_->getServerJSonnode()[recordKey]) {
        // The key names the unit and the value counts it: {"tank": 3} leads to three enqueue calls
        // for "tank".
        const Json& units = entry[0];
        for (int i = 0; i < units.asInt(); ++i) enqueue(queue, category, units.name());
    }
    catchUpProduction();
}

/// Takes the time that has passed since the record's start off the countdown that has just been started in full.
void TileMapSprite::catchUpProduction() {
    // With a start at 1000 and server time 1040, a countdown of 100 is set to 60. Without a
    // running timer nothing happens.
    const int elapsed = hub().getServerTime() - model_->getServerJSonnode()["start_time"].asInt();
    if (timer_) timer_->setTime(timer_->getTime() - elapsed);
}

void TileMapSprite::callback_normalOnHttpResponse(const Json& reply) {
    // Tasks are refreshed even from a refused reply; the rest needs acceptance and the home map.
    hub().refeshAchiTask(reply);
    hub().refeshMainTask(reply);
    if (!isAccepted(reply) || !isAtHome()) return;
    hub().UpdatePlayInfo();
    if (reply["data"]["name"].asString() == "hero_altar") HeroDateManager::getInstance()->setIsHeveHeroAltar(true);
}
