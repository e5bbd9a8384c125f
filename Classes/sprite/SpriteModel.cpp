/*
 * Builds the models of map objects and keeps their text properties, listeners and production
 * queue. The factories go through modelOf, which loads the configuration and the first properties,
 * then add place and state before a listener is attached. Later writes, whatever their type,
 * become text that one setProperty stores and passes to the listeners; the typed getters parse it
 * again. A building needs its configuration before it is positioned, since its size comes from
 * there.
 */
#include "sprite/SpriteModel.h"

#include <algorithm>
#include <charconv>

#include "core/Log.h"
#include "core/Text.h"
#include "data/DataManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// A model of the {"type", "name"} in `kind`, with its configuration.
SpriteModel* modelOf(const Json& kind, int level) {
    const std::string type = kind["type"].asString();
    const std::string name = kind["name"].asString();
    auto* model = make<SpriteModel>();
    model->setJSONNode(hub().getDataFromUserData(type, name));
    model->setProperty("lv", level);
    model->setProperty("name", name);
    model->setProperty("type", type);
    return model;
}

}  // namespace

SpriteModel::SpriteModel() { setProperty("isOutOfAttackRand", false); }

SpriteModel* SpriteModel::createWithBuilderNode(const Json& row) {
    const Json& record = row[0];
    SpriteModel* model = modelOf(record, 0);
    // Within the levels that the tables hold, which have pictures. Only a building under construction is at 0.
    const int lowest = stateIn(record) == "building" ? 0 : 1, highest = model->getJSONNode()["max_level"].asInt();
    const int level = std::max(lowest, record["lv"].asInt());
    // A max_level of 0 or less sets no upper bound. With 10, a normal record of level 0 becomes 1
    // and one of level 12 becomes 10, while a building under construction may stay at 0.
    model->setProperty("lv", highest > 0 ? std::min(level, highest) : level);
    model->setServerJSonnode(record);
    model->builder_setXYWithMN({toInt(row.name()), toInt(record.name())});
    model->setProperty("state", stateIn(record));
    return model;
}

std::string SpriteModel::stateIn(const Json& record) {
    return record["state"].isString() ? record["state"].asString() : "normal";
}

SpriteModel* SpriteModel::createWithBuilderMsg(const Json& kind, Vec2 point) {
    SpriteModel* model = modelOf(kind, 0);
    model->builder_setXYWithTouchXY(point);
    model->setProperty("state", "ready");
    return model;
}

SpriteModel* SpriteModel::createWithArmyBarracks(const Json& kind, Vec2 point) {
    SpriteModel* model = modelOf(kind, 1);
    model->setProperty("direct", "u");
    model->setProperty("state", "stand_");
    model->sprite_setXYWithTouchXY(point);
    return model;
}

SpriteModel* SpriteModel::createWithWorker(Vec2 point) {
    SpriteModel* model = createWithArmyBarracks(Json::object({{"type", "worker"}, {"name", "worker"}}), point);
    // Replaces whatever modelOf looked up, so a worker has properties but an empty configuration.
    model->setJSONNode(Json::object());
    return model;
}

void SpriteModel::setProperty(std::string_view key, std::string value) {
    auto entry = properties_.find(key);
    if (entry == properties_.end()) entry = properties_.emplace(key, "").first;
    entry->second = std::move(value);
    // The value is stored first, so a listener that reads the model back sees the new one.
    notify(key, entry->second);
}

void SpriteModel::setProperty(std::string_view key, long value) { setProperty(key, std::to_string(value)); }

void SpriteModel::setProperty(std::string_view key, float value) {
    constexpr int kDecimals = 6;
    char text[64];
    // The largest float takes 47 characters with sign, point and six decimals, so the buffer
    // always suffices; 12.5 becomes "12.500000".
    char* end = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, kDecimals).ptr;
    setProperty(key, std::string(text, end));
}

const std::string& SpriteModel::getPropertyForStr(std::string_view key) const {
    static const std::string kUnwritten;
    const auto entry = properties_.find(key);
    return entry != properties_.end() ? entry->second : kUnwritten;
}

// Parsing stops at the decimal point, so "12.500000" reads as 12; plain words read as 0.
long SpriteModel::getPropertyForLong(std::string_view key) const { return std::atol(getPropertyForStr(key).c_str()); }

float SpriteModel::getPropertyForFloat(std::string_view key) const { return toFloat(getPropertyForStr(key)); }

void SpriteModel::setPosition(Vec2 point) {
    // Two separate notifications: a listener called for "x" still reads the old "y".
    setProperty("x", point.x);
    setProperty("y", point.y);
}

void SpriteModel::addListener(SpriteModelListener* listener) {
    if (std::ranges::find(listeners_, listener) == listeners_.end()) listeners_.push_back(listener);
}

void SpriteModel::removeListener(SpriteModelListener* listener) { std::erase(listeners_, listener); }

void SpriteModel::notify(std::string_view key, const std::string& value) {
    // The loop walks the list itself, so updateView must not add or remove listeners of this
    // model.
    for (SpriteModelListener* listener : listeners_) listener->updateView(key, value);
}

std::string SpriteModel::getSpriteWorkMode() const { return config_["work_mode"].asString(); }

void SpriteModel::SetMoveSubSprite(TileMapSprite* sprite) { moveSubSprite_ = sprite; }

TileMapSprite* SpriteModel::getMoveSubSprite() const { return moveSubSprite_; }

void SpriteModel::builder_addProductionQueue(const std::string& name) {
    const bool isQueued = std::ranges::find(productionQueue_, name) != productionQueue_.end();
    if (!isQueued) productionQueue_.push_back(name);
    // A name not yet in the queue starts at 1, whatever its property held before.
    setProperty(name, isQueued ? getPropertyForInt(name) + 1 : 1);
}

void SpriteModel::builder_removeProductionQueue(const std::string& name) {
    verify(std::ranges::find(productionQueue_, name) != productionQueue_.end());
    const int count = getPropertyForInt(name);
    setProperty(name, count - 1);
    // The name leaves after the count is written, so listeners told of 0 still find it in the
    // queue.
    if (count == 1) std::erase(productionQueue_, name);
}
