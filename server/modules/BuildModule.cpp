// Building, upgrading, moving, collecting and clearing.
#include "Economy.h"
#include "play/Construction.h"
#include "play/Progress.h"
#include "play/Request.h"
#include "play/Schedule.h"
#include "play/Town.h"
#include "play/Wallet.h"

namespace server {
namespace {

/// By how much the game's countdown may end before ours.
constexpr Seconds kClockSlack = 3;

// The "type" sent must agree with the type that the named kind has in the tables. Obstacles and
// kinds that take up no space are refused.
Json place(Request& request) {
    const Kind& kind = request.config.kind(request.parameters.text("name"));
    require(kind.space > 0 && !kind.isObstacle() && kind.type == request.parameters.text("type"), "不能建造这个东西");
    // Counted before placeObject(), since a new hut would otherwise shift its own place in the
    // price list.
    const std::size_t huts = workers(request.player.town);
    placeObject(request, request.player, kind, request.parameters.number("x"), request.parameters.number("y"));
    // Each worker's hut has a price of its own.
    const Json& cost = kind.value(1, "build_cost");
    // A plain cost is paid as it stands; an array is indexed by the huts already owned, so a
    // player with two pays cost.at(2), the third entry. at() throws once the list runs out.
    pay(request.player, kind.text("build_resource"), cost.is_array() ? cost.at(huts) : cost);
    return {{"name", kind.name}};
}

// Both checks come before the first write, so a refused move leaves the object where it was. A job
// under way is no hindrance: finishTime is neither checked nor changed.
Json move(Request& request) {
    Building& object = request.addressedObject();
    const Kind& kind = request.config.kind(object.name);
    const int m = request.parameters.number("to_x"), n = request.parameters.number("to_y");
    require(!kind.isObstacle(), "障碍物不能移动");
    require(Ground(request.config, request.player.town, &object).canBuild(m, n, kind.space), "不能移到这里");
    object.m = m;
    object.n = n;
    return {};
}

Json upgrade(Request& request) {
    Building& building = request.addressedObject();
    const Kind& kind = request.config.kind(building.name);
    // One job per building: a second would overwrite the finish time of the first and be paid for
    // again.
    require(!building.finishTime, "这个建筑正在施工");
    require(kind.isBuilding() && building.level < kind.maxLevel, "已经是最高等级");
    requireBaseLevel(request.player, kind, building.level + 1);
    // Base level and price are those of the level being built: a building at level 3 pays the
    // build_cost of level 4. The level itself is not raised here, and cancel() counts on that to
    // find the same price.
    pay(request.player, kind.text("build_resource"), kind.number(building.level + 1, "build_cost"));
    startJob(request.config, request.player, building, request.now);
    return {};
}

/// Ends the job at "x", "y". Our own clock may have ended it already, and a cleared obstacle is gone by then.
Json finish(Request& request, bool forGems) {
    Building* object = objectAt(request.player.town, request.parameters.number("x"), request.parameters.number("y"));
    if (!object) return {};
    // The name is copied before finishJob(), which may remove a cleared obstacle and leave
    // `object` pointing at nothing valid.
    const Json reply{{"name", object->name}};
    // A job that has already ended gets the usual reply and costs no gems.
    if (!object->finishTime) return reply;
    const Seconds left = *object->finishTime - request.now;
    // With a finish time of 100, a request at 97 has 3 seconds left and passes, while one at 96 is
    // refused. An overdue job has a negative rest and passes too.
    require(forGems || left <= kClockSlack, "工程还没有完成");
    if (forGems) payToFinish(request.player, left);
    finishJob(request.config, request.player, *object, request.now);
    return reply;
}

Json done(Request& request) { return finish(request, false); }

Json quickDone(Request& request) { return finish(request, true); }

Json cancel(Request& request) {
    Building& object = request.addressedObject();
    const Kind& kind = request.config.kind(object.name);
    require(object.finishTime.has_value(), "这里没有正在进行的工程");
    // Clearing and building are paid from different columns of the table, so the refund must look
    // up both resource and price by the kind of object.
    const std::string resource = kind.text(kind.isObstacle() ? "clean_resource" : "build_resource");
    // Whatever was paid in gems is not given back.
    if (resource != "gem") {
        const int price = kind.isObstacle() ? kind.number("clean_cost") : kind.number(object.level + 1, "build_cost");
        credit(request.config, request.player, resource, rules::refund(price, kind.value("cancel")));
    }
    object.finishTime.reset();
    // Production is counted afresh from the cancellation, as after collect().
    if (kind.isProducer()) object.gainTime = request.now;
    // Level 0 means that the first construction never ended, so nothing is left to stand. This
    // stays the last step, because `object` must not be used after its removal.
    if (object.level == 0) removeObject(request.player.town, object);
    return {};
}

Json collect(Request& request) {
    Building& producer = request.addressedObject();
    require(request.config.kind(producer.name).isProducer(), "这个建筑不生产资源");
    const bool isOil = producer.name == "oil_field";
    // Worked out before gainTime is reset below, as the reset starts the next count. The statue's
    // bonus is added on top, and the deed records the sum of both.
    int amount = uncollected(request.config, producer, request.now);
    amount += rules::statueBonus(amount, statueEffect(request.config, request.player.town, "statue_gear"));
    producer.gainTime = request.now;
    credit(request.config, request.player, isOil ? "oil" : "iron", amount);
    recordDeed(request.player, isOil ? Deed::CollectOil : Deed::CollectIron, amount);
    return {};
}

Json clear(Request& request) {
    Building& object = request.addressedObject();
    const Kind& kind = request.config.kind(object.name);
    require(!kind.isBuilding() && !object.finishTime, "这个东西现在不能清除");
    pay(request.player, kind.text("clean_resource"), kind.number("clean_cost"));
    // An obstacle takes a job and goes when that ends; other things that are not buildings go at
    // once.
    if (kind.isObstacle()) {
        startJob(request.config, request.player, object, request.now);
    } else {
        removeObject(request.player.town, object);
    }
    return {};
}

Json clearTombs(Request& request) {
    // The exchange empties the list while counting it, so a repeated request finds no tombs and is
    // credited nothing.
    const int tombs = static_cast<int>(std::exchange(request.player.tombs, {}).size());
    credit(request.config, request.player, "oil", tombs * rules::kOilPerTomb);
    return {};
}

}  // namespace

Methods buildMethods() {
    return {
        {"build.place", {place, kReportsProgress}},
        {"build.move", {move}},
        {"build.levelup", {upgrade, kReportsProgress}},
        {"build.done", {done, kReportsProgress}},
        {"build.quick_done", {quickDone, kReportsProgress}},
        {"build.cancel", {cancel, kReportsProgress}},
        {"build.gain", {collect, kReportsProgress}},
        {"build.clear", {clear, kReportsProgress}},
        {"build.clear_tomb", {clearTombs}},
    };
}

}  // namespace server
