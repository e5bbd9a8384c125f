/*
 * Catches a player up with the time that has passed. settle() takes the earliest due event, ends
 * it as a job (building or clearing) or as production (a unit or research), starts the queues that
 * now have room, and looks again until nothing more is due. A set finishTime marks a job and a set
 * startTime marks production, and these two fields drive everything here. Each event is handled at
 * its own time rather than at now, so a long absence gives the same order as steady play.
 */
#include "play/Schedule.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "common/Refusal.h"
#include "play/Army.h"
#include "play/Progress.h"
#include "play/Town.h"
#include "play/Wallet.h"

namespace server {
namespace {

// The pointer leads into the player's town and is dead once an object is removed, so an event is
// used once and then looked up afresh.
struct Event {
    Seconds time;
    Building* object;
    bool isJob;
};

std::optional<Event> firstEvent(const Config& config, Player& player) {
    std::optional<Event> first;
    const auto consider = [&first](std::optional<Seconds> time, Building& object, bool isJob) {
        // The strict comparison lets the first one considered win a tie: the object earlier in the
        // town, and its job before its production.
        if (time && (!first || *time < first->time)) first = {*time, &object, isJob};
    };
    for (Building& object : player.town) {
        if (object.finishTime) consider(object.finishTime, object, true);
        if (object.startTime) consider(productionEnd(config, player, object), object, false);
    }
    return first;
}

// The queue must not be empty, which the callers check first.
bool headFits(const Config& config, const Player& player, const Building& maker) {
    return hasRoomFor(config, player, config.kind(maker.queue.front().name), maker);
}

void startWaitingQueues(const Config& config, Player& player, Seconds time) {
    for (Building& maker : player.town) {
        if (!maker.queue.empty() && !maker.startTime && headFits(config, player, maker)) maker.startTime = time;
    }
}

}  // namespace

void settle(const Config& config, Player& player, Seconds now) {
    // Comes first, so that everything finished below counts for the current day, even if it was
    // due on an earlier one.
    startDay(player, now);
    // Looked up anew each round, because ending one event may start another that is also due. With
    // three units of 60 seconds started at 0 and now at 150, units end at 60 and 120, and the
    // third runs on from 120.
    for (auto event = firstEvent(config, player); event && event->time <= now; event = firstEvent(config, player)) {
        Building& object = *event->object;
        if (event->isJob) {
            finishJob(config, player, object, event->time);
        } else if (object.queue.empty() || headFits(config, player, object)) {
            finishProduction(config, player, object);
        } else {
            // Another barracks has filled the camps meanwhile.
            object.startTime.reset();
        }
        // Starts at the event's time, so the next unit loses none of the time that has passed
        // since.
        startWaitingQueues(config, player, event->time);
    }
    // Catches queues whose room came from something other than an event, such as units that have
    // left. They start from now.
    startWaitingQueues(config, player, now);
}

void startJob(const Config& config, Player& player, Building& object, Seconds now) {
    const Kind& kind = config.kind(object.name);
    const int duration = kind.isObstacle() ? kind.number("clean_time") : kind.number(object.level + 1, "build_time");
    // Ends before the check for workers, so a job that takes no time goes through even when all
    // are busy.
    if (duration == 0) return finishJob(config, player, object, now);
    require(busyWorkers(player.town) < workers(player.town), "没有空闲的工人");
    // This is what makes the worker busy: busyWorkers() counts the objects with a finishTime.
    object.finishTime = now + duration;
}

void finishJob(const Config& config, Player& player, Building& object, Seconds time) {
    const Kind& kind = config.kind(object.name);
    // Read before the level goes up: the gifts belong to the level being reached.
    const Json& gifts = kind.isObstacle() ? kind.value("gifts") : kind.value(object.level + 1, "gifts");
    credit(config, player, "exp", gifts.at("common").at("exp"));
    if (kind.isObstacle()) {
        credit(config, player, "gem", object.gems);
        recordDeed(player, Deed::ClearObstacle);
        // Must be the last step, as the object no longer exists after it.
        return removeObject(player.town, object);
    }
    ++object.level;
    object.finishTime.reset();
    // A producer gains from the end of its job, not from when the player is next touched.
    object.gainTime = kind.isProducer() ? time : 0;
    recordDeed(player, Deed::Build);
}

std::optional<Seconds> productionEnd(const Config& config, const Player& player, const Building& building) {
    if (!building.startTime) return {};
    if (building.research.empty()) {
        return *building.startTime + config.kind(building.queue.at(0).name).number("produce_time");
    }
    // Research takes its time from the level the unit has now, not from the one it will reach.
    const int level = unitLevel(player, building.research);
    return *building.startTime + config.kind(building.research).number(level, "upgrade_time");
}

void finishProduction(const Config& config, Player& player, Building& building) {
    // Cleared in either case, so that startWaitingQueues() may start the next unit.
    building.startTime.reset();
    if (!building.research.empty()) {
        const int level = unitLevel(player, building.research);
        // The level is fetched above because exchange() empties the name, which also marks the
        // building as free of research.
        player.research[std::exchange(building.research, "")] = level + 1;
        return recordDeed(player, Deed::Research);
    }
    Order& head = building.queue.front();
    const Kind& unit = config.kind(head.name);
    addUnits(player, unit, 1);
    recordDeed(player, unit.isSpell() ? Deed::MakeSpell : Deed::TrainTroop);
    // An order that is used up leaves at once, so the front of a queue is one that still has units
    // to make.
    if (--head.count == 0) building.queue.erase(building.queue.begin());
}

}  // namespace server
