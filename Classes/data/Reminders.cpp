/*
 * Turns the work under way at home into a list of delayed notices. composeReminders takes the
 * building jobs from the hub's workers and the training from its barracks and special houses, and
 * only returns the entries; scheduling them is left to the caller.
 */
#include "data/Reminders.h"

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "data/GameTimer.h"
#include "sprite/TileMapSprite.h"

namespace {

/// Production that ends sooner than this is not worth a reminder.
constexpr float kShortestProduction = 10;

// A worker with no building or no timer is passed over, and a command other than Build or Upgrade
// adds nothing. The delay is whatever the timer gives at the moment of the call.
void remindOfJob(std::vector<Reminder>& reminders, const struct_worker& worker) {
    if (!worker.building || !worker.timer) return;
    const SpriteModel* model = worker.building->getSpriteModel();
    const std::string name = getDataName(hub().getSpritePropertyInt(model->type(), model->name(), "sign"));
    if (worker.command == WorkerCommand::Build) {
        reminders.push_back({worker.timer->getTime(), "长官，您的" + name + "已建造完毕！快来看看吧。"});
    } else if (worker.command == WorkerCommand::Upgrade) {
        reminders.push_back({worker.timer->getTime(), TEXT_PUSH_UPGRADEDONE(name, model->level())});
    }
}

// The getter comes in as a member pointer, so that one loop serves both troops and spells.
void remindOfProduction(std::vector<Reminder>& reminders, const SpriteList& producers,
                        float (TileMapSprite::*timeLeft)() const, const char* text) {
    float seconds = 0;
    for (const TileMapSprite* producer : producers) seconds += (producer->*timeLeft)();
    // With no producers the total stays 0, and 10 seconds exactly is still too short, so neither
    // gives a reminder.
    if (seconds > kShortestProduction) reminders.push_back({seconds, text});
}

}  // namespace

std::vector<Reminder> composeReminders() {
    std::vector<Reminder> reminders;
    if (hub().getGamePlace() != GamePlace::Home) return reminders;
    for (const struct_worker& worker : hub().workerVector) remindOfJob(reminders, worker);
    remindOfProduction(reminders, hub().barracksVector, &TileMapSprite::getTrainingArmyNeedTime,
                       "长官，您的部队已经训练完毕，我们出发吧。");
    remindOfProduction(reminders, hub().specialHouseVector, &TileMapSprite::getTrainingMagicNeedTime,
                       "长官，您的技能已经研究好了，一切就绪，准备出发吧。");
    return reminders;
}

std::string TEXT_PUSH_UPGRADEDONE(const std::string& name, int level) {
    // The building still has its old level while the upgrade runs: level 3 yields a text that
    // names level 4.
    return "长官，您的" + name + "已升级到" + std::to_string(level + 1) + "级！快来看看吧。";
}
