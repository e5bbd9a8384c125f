// Training troops, making spells, and research. A queue is started by settle(), which follows every request.
#include "Economy.h"
#include "play/Army.h"
#include "play/Request.h"
#include "play/Schedule.h"
#include "play/Wallet.h"

namespace server {
namespace {

// Bounds "num" before it is multiplied by a price or by housing space.
constexpr int kLargestBatch = 200;

// The price follows the player's present level in the unit, not the level of the building that
// makes it.
int priceOf(const Request& request, const Kind& unit) {
    return unit.number(unitLevel(request.player, unit.name), "produce_cost");
}

/// The values of the addressed building's level, if it is a finished one of that name.
const Json& levelTable(const Request& request, const Building& building, const std::string& name) {
    // A level of 0 means that the building is not finished. Testing it here also means no row "0"
    // is looked up below.
    require(building.name == name && building.level > 0, "这个建筑做不了这件事");
    return request.config.kind(name).value(std::to_string(building.level));
}

auto orderFor(Building& maker, const Kind& unit) { return std::ranges::find(maker.queue, unit.name, &Order::name); }

// Shared by troops and spells: checks that the building's level unlocks the unit, takes the price
// of the whole batch, then adds to the queue. Each unit has at most one order, so 10 more of a
// unit with 5 queued make one order of 15, which keeps its place.
void enqueue(Request& request, Building& maker, const Json& level, const Kind& unit, int count) {
    const Json& products = level.at("can_produce");
    require(std::find(products.begin(), products.end(), unit.name) != products.end(),
            unit.text("name_cn") + "还没有解锁");
    pay(request.player, unit.text("produce_resource"), count * priceOf(request, unit));
    if (orderFor(maker, unit) == maker.queue.end()) maker.queue.push_back({unit.name});
    // Looked up again rather than kept from the line above, since push_back() may move the orders.
    orderFor(maker, unit)->count += count;
}

Json trainTroops(Request& request) {
    Building& barracks = request.addressedObject();
    const Json& level = levelTable(request, barracks, "barracks");
    const Kind& troop = request.config.kind(request.parameters.text("soldier"));
    enqueue(request, barracks, level, troop, request.parameters.number("num", 1, kLargestBatch));
    // Added up after the batch has joined the queue, so the limit covers old and new troops
    // together.
    int space = 0;
    for (const auto& [name, count] : barracks.queue) space += count * request.config.kind(name).number("housing_space");
    // A batch is sent when the finger lifts, and the game has trained some of it and refilled the queue by then.
    require(space <= level.at("max_stored_produce").get<int>() * 3 / 2, "训练队列已满");
    return {};
}

// The limit is the factory's level, and it covers queued and finished spells together. At level 3,
// one spell in the queue and one in stock leave room for one more.
Json makeSpell(Request& request) {
    Building& factory = request.addressedObject();
    const Json& level = levelTable(request, factory, "special_house");
    enqueue(request, factory, level, request.config.kind(request.parameters.text("spells")), 1);
    int spells = 0;
    for (const auto& [name, count] : factory.queue) spells += count;
    for (const auto& [name, count] : request.player.spells) spells += count;
    require(spells <= factory.level, "技能数量已达上限");
    return {};
}

// Takes one unit off its order and refunds a single unit's price by the unit's "cancel" value.
Json cancel(Request& request) {
    Building& maker = request.addressedObject();
    const Kind& unit = request.config.kind(request.parameters.text("id"));
    const auto order = orderFor(maker, unit);
    require(order != maker.queue.end(), "队列里没有" + unit.text("name_cn"));
    credit(request.config, request.player, unit.text("produce_resource"),
           rules::refund(priceOf(request, unit), unit.value("cancel")));
    // Units left in the order keep its place, and the clock of the queue runs on.
    if (--order->count > 0) return {};
    // startTime belongs to the head of the queue. When the head goes, it is cleared so that the
    // next order does not inherit the time already spent; removing a later order leaves it alone.
    // The comparison must precede the erase, which invalidates order.
    if (order == maker.queue.begin()) maker.startTime.reset();
    maker.queue.erase(order);
    return {};
}

Json finishQueue(Request& request) {
    Building& maker = request.addressedObject();
    if (maker.queue.empty()) return {};
    const auto timeOf = [&request](const Order& order) {
        return request.config.kind(order.name).number("produce_time");
    };
    // As in the game, a head that waits for room costs nothing.
    Seconds left = productionEnd(request.config, request.player, maker).value_or(request.now) - request.now;
    // The unit in progress is in the head's count too, so its full time comes off once. Three
    // units of 30 seconds with 10 seconds left on the first: 10 - 30 + 3 * 30 = 70, which is 10
    // plus two full units.
    left -= timeOf(maker.queue.front());
    for (const Order& order : maker.queue) left += order.count * timeOf(order);
    payToFinish(request.player, left);
    while (!maker.queue.empty()) finishProduction(request.config, request.player, maker);
    return {};
}

Json research(Request& request) {
    Building& laboratory = request.addressedObject();
    // Called for its checks alone; the values it returns are not needed.
    levelTable(request, laboratory, "laboratory");
    const Kind& unit = request.config.kind(request.parameters.text("id"));
    const int level = unitLevel(request.player, unit.name);
    // One research at a time: a name in this field marks the laboratory as busy.
    require(laboratory.research.empty(), "实验室正在进行研究");
    require((unit.isTroop() || unit.isSpell()) && level < unit.maxLevel, "已经是最高等级");
    require(laboratory.level >= unit.number(level, "laboratory_level"), "实验室等级不足");
    // Requirement and cost are read at the level the unit has now, unlike a hero's: going from 4
    // to 5 pays the entry of level 4.
    pay(request.player, unit.text("produce_resource"), unit.number(level, "upgrade_cost"));
    // The name and the start time belong together: the finish time is worked out from this
    // building's record.
    laboratory.research = unit.name;
    laboratory.startTime = request.now;
    return {};
}

Json finishResearch(Request& request) {
    Building& laboratory = request.addressedObject();
    // With nothing under way the request succeeds without a charge, as does finishQueue() for an
    // empty queue.
    if (laboratory.research.empty()) return {};
    // Only the remaining seconds are charged, and they must be reckoned before the research is
    // finished.
    payToFinish(request.player, *productionEnd(request.config, request.player, laboratory) - request.now);
    finishProduction(request.config, request.player, laboratory);
    return {};
}

}  // namespace

Methods produceMethods() {
    return {
        {"produce.soldier", {trainTroops, kReportsProgress}},
        {"produce.spells", {makeSpell, kReportsProgress}},
        {"produce.cancel", {cancel, kReportsProgress}},
        {"produce.quick_done", {finishQueue, kReportsProgress}},
        {"produce.level_up", {research, kReportsProgress}},
        {"produce.quick_done_level_up", {finishResearch, kReportsProgress}},
    };
}

}  // namespace server
