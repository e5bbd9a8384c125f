/*
 * Reads balance values for buildings, troops and spells, and builds the names of sprite states
 * from them. The property getters go through two caches, one for numbers and one for strings, and
 * fall back to getDataFromUserData on a miss. setSpriteProperty writes to those caches alone, so
 * its values are seen by the property getters but not by the methods that return Json straight
 * from the data. The state helpers join a state with a level, direction or rotation.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "sprite/SpriteModel.h"

using namespace engine;

namespace {

constexpr char kTroops[] = "soldiers";
constexpr char kSpells[] = "special";

/// Battles look values up many times a tick, so the key is built in one buffer that is used again and again.
template <class... Keys>
const std::string& cacheKey(const Keys&... keys) {
    // The returned reference is good only until the next call with the same kinds of arguments,
    // which may rewrite the buffer. The slash after each part keeps the parts apart: "soldiers",
    // "tank", "max_level" gives "soldiers/tank/max_level/".
    static std::string joined;
    joined.clear();
    ((joined += keys, joined += '/'), ...);
    return joined;
}

template <class Value, class Read>
const Value& cached(std::unordered_map<std::string, Value>& cache, const std::string& key, Read read) {
    const auto known = cache.find(key);
    // read runs on a miss only, and its result is kept whatever it is. It must not build another
    // cache key, since key refers to the shared buffer and would change before emplace copies it.
    // References to map values survive later insertions, so callers may hold on to the result
    // while the entry exists.
    return (known != cache.end() ? known : cache.emplace(key, read()).first)->second;
}

}  // namespace

const std::string& DataManager::getSpritePropertyStr(std::string_view category, std::string_view name,
                                                     std::string_view key) {
    return cached(propertyStrCache_, cacheKey(category, name, key),
                  [&] { return getDataFromUserData(category, name, key).asString(); });
}

int DataManager::getSpritePropertyInt(std::string_view category, std::string_view name, std::string_view key) {
    return cached(propertyIntCache_, cacheKey(category, name, key),
                  [&] { return getDataFromUserData(category, name, key).asInt(); });
}

int DataManager::getSpriteLvPropertyInt(std::string_view category, std::string_view name, int level,
                                        std::string_view key) {
    // The level is a fourth part of the key, so these values share the number cache without
    // meeting the three-part keys that setSpriteProperty writes.
    return cached(propertyIntCache_, cacheKey(category, name, std::to_string(level), key),
                  [&] { return getDataFromUserData(category, name, level, key).asInt(); });
}

void DataManager::setSpriteProperty(std::string_view category, std::string_view name, std::string_view key, int value) {
    // Goes into the number cache only; getSpritePropertyStr for the same key still gives its own
    // value.
    propertyIntCache_[cacheKey(category, name, key)] = value;
}

void DataManager::setSpriteProperty(std::string_view category, std::string_view name, std::string_view key,
                                    std::string value) {
    propertyStrCache_[cacheKey(category, name, key)] = std::move(value);
}

const Json& DataManager::getArmyLvDataFromUserData(const std::string& troop, std::string_view key) {
    return getDataFromUserData(kTroops, troop, getArmyLv(troop), key);
}

const Json& DataManager::getArmyNextLvDataFromUserData(const std::string& troop, std::string_view key) {
    // No upper limit is applied: a troop at level 5 asks for level 6 even when its max_level is 5.
    return getDataFromUserData(kTroops, troop, getArmyLv(troop) + 1, key);
}

const Json& DataManager::getArmyMaxLvDataFromUserData(const std::string& troop, std::string_view key) {
    return getDataFromUserData(kTroops, troop, getSpritePropertyInt(kTroops, troop, "max_level"), key);
}

const Json& DataManager::getMagicLvDataFromUserData(const std::string& spell, std::string_view key) {
    // Spell levels come from the same lookup as troop levels, by name.
    return getDataFromUserData(kSpells, spell, getArmyLv(spell), key);
}

const Json& DataManager::getMagicNextLvDataFromUserData(const std::string& spell, std::string_view key) {
    return getDataFromUserData(kSpells, spell, getArmyLv(spell) + 1, key);
}

const Json& DataManager::getMagicMaxLvDataFromUserData(const std::string& spell, std::string_view key) {
    return getDataFromUserData(kSpells, spell, getSpritePropertyInt(kSpells, spell, "max_level"), key);
}

ResourceType DataManager::getCostType(std::string_view category, std::string_view name) {
    const bool isProduced = category == kTroops || category == kSpells;
    // Troops and spells are paid for when produced, everything else when built, and the two costs
    // sit under different keys. A resource not listed below becomes None.
    const std::string& resource =
        getSpritePropertyStr(category, name, isProduced ? "produce_resource" : "build_resource");
    if (resource == "oil") return ResourceType::Oil;
    if (resource == "iron") return ResourceType::Iron;
    return resource == "gem" ? ResourceType::Gem : ResourceType::None;
}

std::string DataManager::getSpriteStateByLv(const std::string& state, int level) {
    return state + "_lv" + std::to_string(level);
}

std::string DataManager::getArmySpriteStateByDirect(const std::string& state, const std::string& direction) {
    return state + direction;
}

// Turrets look the same at every level.
std::string DataManager::getMachinegunState(const std::string& state, int /*level*/, int rotation) {
    // The level is fixed at 1, so "attack" with a rotation of 40 gives "attack_lv1_40" for a
    // turret of any level.
    return getSpriteStateByLv(state, 1) + "_" + std::to_string(rotation);
}

std::string DataManager::getWallSpriteState(SpriteModel* wall) const {
    constexpr int kLeftBits = 15;
    constexpr int kRightBits = 240;
    constexpr const char* kJoints[2][2] = {{"_only", "_right"}, {"_left", "_all"}};

    const auto [m, n] = wall->builder_clacMN();
    // Only two of the four neighbours are looked at, so the joint between two walls belongs to
    // just one of them.
    const bool left = cellAt({m - 1, n}) == kCellWall;
    const bool right = cellAt({m, n - 1}) == kCellWall;
    // Besides returning the name, this stores the joints on the wall: 15 for left, 240 for right,
    // 255 for both, 0 for none. The two numbers share no bits, so the sum stays unambiguous. A
    // wall at level 0 with a left neighbour stores 15 and is named "normal_lv1_left".
    wall->setProperty("direct", (left ? kLeftBits : 0) + (right ? kRightBits : 0));
    return getSpriteStateByLv("normal", std::max(1, wall->getPropertyForInt("lv"))) + kJoints[left][right];
}
