/*
 * Keeps the player's level, experience and stocks, and spreads oil and iron over the main base and
 * the storage buildings. Changes should go through the setters: they hold stocks at zero or above
 * and notify the display, and those for oil and iron also call allotResource so that the buildings
 * match the new amount. The capacity is worked out from the building lists, which must be filled
 * before anything is added.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <ranges>

#include "Economy.h"
#include "map/TileMapLayer.h"
#include "protocol/HttpProtocolTool.h"
#include "sprite/TileMapSprite.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

int levelOf(const TileMapSprite* building) { return building->getSpriteModel()->level(); }

int roomOf(const TileMapSprite* storage) { return storage->getSpriteLvDataFromUserData("max_store").asInt(); }

// The main base counts as storage, so the result is kBaseStorage even without a single storage
// building.
int capacityOf(const SpriteList& storages) {
    int capacity = rules::kBaseStorage;
    for (const TileMapSprite* storage : storages) capacity += roomOf(storage);
    return capacity;
}

/// The main base fills first. Each storage then takes its share of what is still left, and the last takes the rest.
void spread(const std::string& resource, int total, SpriteModel* base, const SpriteList& storages) {
    const int inBase = std::min(total, rules::kBaseStorage);
    if (base) {
        base->setProperty("max_" + resource, inBase);
        base->setProperty(resource, inBase);
    }
    const int capacity = capacityOf(storages);
    int rest = std::min(total - inBase, capacity);
    for (TileMapSprite* storage : storages) {
        // With a base storage of 1000, two storages of 2000 each and a total of 3500, the capacity
        // is 5000 and 2500 is left after the base. The first storage takes 2500 * 0.4 = 1000 and
        // the last one the remaining 1500.
        const float fraction = static_cast<float>(roomOf(storage)) / static_cast<float>(capacity);
        // Shares are rounded down, so the last storage takes the rest to keep units from getting
        // lost.
        const int share = storage == storages.back() ? rest : static_cast<int>(static_cast<float>(rest) * fraction);
        rest -= share;
        storage->getSpriteModel()->setProperty("resources", share);
        storage->getSpriteModel()->setProperty("resources_max", share);
    }
}

void hintAtFullStorage(const SpriteList& storages, const char* script) {
    const auto nearlyFull = std::ranges::find_if(storages, [](const TileMapSprite* storage) {
        const float stored = storage->getSpriteModel()->getPropertyForInt("resources");
        // A storage without room is passed over, which also avoids a division by zero. At 850 of
        // 1000 the script runs, at 700 it does not.
        return roomOf(storage) > 0 && stored / roomOf(storage) > 0.8f;
    });
    if (nearlyFull != storages.end()) tutorial().exctrueScript(script, *nearlyFull);
}

/// Of equals, the last.
TileMapSprite* lowestOf(const SpriteList& buildings) {
    // min returns the first of equals, and over the reversed list that is the last one built into
    // it. The empty case is handled apart because min needs at least one element.
    return buildings.empty() ? nullptr : std::ranges::min(buildings | std::views::reverse, {}, levelOf);
}

}  // namespace

void DataManager::setNick_name(std::string name) {
    nickName_ = std::move(name);
    notifyUserData();
}

void DataManager::setLevel(int level) {
    level_ = level;
    notifyUserData();
}

// Does not notify the display itself; addExp does so through the setExp that follows.
void DataManager::levelUp() {
    ++level_;
    if (mapLayer_) mapLayer_->addLvUpEffect();
}

void DataManager::setExp(int exp) {
    exp_ = exp;
    notifyUserData();
}

// One gain raises at most one level; a surplus waits for the next.
void DataManager::addExp(int amount) {
    // Must be read before levelUp, since the amount needed depends on the current level. With 90
    // points, 100 needed and a gain of 30, the level rises by one and 20 points remain.
    const int needed = getLvUpExp();
    const bool completesLevel = exp_ + amount >= needed;
    if (completesLevel) levelUp();
    setExp(exp_ + amount - (completesLevel ? needed : 0));
    playEffect("get_experience");
}

int DataManager::getLvUpExp() { return getSpritePropertyInt("user_level", std::to_string(getLevel()), "exp"); }

// Clamps below at zero but not at the capacity; that limit is applied in AddOil.
void DataManager::setOil(int amount) {
    oil_ = std::max(0, amount);
    notifyUserData();
    allotResource();
}

void DataManager::setIron(int amount) {
    iron_ = std::max(0, amount);
    notifyUserData();
    allotResource();
}

void DataManager::setGem(int amount) {
    gem_ = std::max(0, amount);
    notifyUserData();
}

void DataManager::AddOil(int amount) { setOil(std::min(oil_ + amount, getMax_oil())); }

void DataManager::AddIron(int amount) { setIron(std::min(iron_ + amount, getMax_iron())); }

void DataManager::AddGem(int amount) {
    if (amount > 0) playEffect("get_gems");
    setGem(gem_ + amount);
}

void DataManager::ReduceGem(int amount) {
    if (amount <= 0) return;
    playEffect("get_gems");
    setGem(gem_ - amount);
}

// Summed anew from the buildings on each call. The value given to setMax_oil is stored separately
// and does not affect it.
int DataManager::getMax_oil() const { return capacityOf(oilRefineryVector); }

int DataManager::getMax_iron() const { return capacityOf(ironPlantVector); }

void DataManager::setMax_oil(int capacity) {
    selfMaxOil_ = capacity;
    notifyUserData();
}

void DataManager::setMax_iron(int capacity) {
    selfMaxIron_ = capacity;
    notifyUserData();
}

// In a town the storages show the stock of that town, cut to what fits. In battle they show the
// enemy's stock, and a replay leaves them as they are.
void DataManager::allotResource() {
    if (gamePlace_ == GamePlace::Replay) return;
    const bool inTown = gamePlace_ == GamePlace::Home || gamePlace_ == GamePlace::Friend;
    spread("iron", inTown ? std::min(iron_, getMax_iron()) : enemyIron_, baseModel_, ironPlantVector);
    spread("oil", inTown ? std::min(oil_, getMax_oil()) : enemyOil_, baseModel_, oilRefineryVector);
}

void DataManager::costGemBuyResource(int amount, ResourceType type, ReplyHandler onReply) {
    if (type == ResourceType::Oil) {
        AddOil(amount);
        HttpProtocolTool::sendDataWithPost<HTTP_SEND_TRANSFORM_RESOURCE>(onReply, "oil", amount);
    } else if (type == ResourceType::Iron) {
        AddIron(amount);
        HttpProtocolTool::sendDataWithPost<HTTP_SEND_TRANSFORM_RESOURCE>(onReply, "iron", amount);
    }
    UpdatePlayInfo();
}

// The gems are taken before the job is finished. setGem stops at zero, so the caller has to check
// beforehand that the player can pay. The building must not be null.
void DataManager::quicklyFinishByGold(QuicklyFinishUseGold job, int gems, TileMapSprite* building) {
    setGem(gem_ - gems);
    switch (job) {
        case QuicklyFinishUseGold::Troops: return building->quicktrainingArmy();
        case QuicklyFinishUseGold::Spells: return building->quicktrainingMagic();
        case QuicklyFinishUseGold::Research: return building->quicklvUpArmyAndMagic();
        case QuicklyFinishUseGold::Construction: return building->quickDoneBuilder();
    }
}

void DataManager::checkGainOilSoftScript() { hintAtFullStorage(oilRefineryVector, "oil_refinery"); }

void DataManager::checkGainIronSoftScript() { hintAtFullStorage(ironPlantVector, "iron_plant"); }

// Points at the storage with the lowest level or at the first barracks. If there is no such
// building, nothing happens.
void DataManager::showTouchTip(TIPS tip) {
    TileMapSprite* building = nullptr;
    switch (tip) {
        case TIPS::IronStorage: building = lowestOf(ironPlantVector); break;
        case TIPS::OilStorage: building = lowestOf(oilRefineryVector); break;
        case TIPS::Barracks: building = barracksVector.empty() ? nullptr : barracksVector.front(); break;
    }
    if (!building) return;
    building->showClickNode();
    if (mapLayer_) mapLayer_->moveCamra(0.5f, building->position());
}

bool DataManager::checkStatue_gear() const {
    return std::ranges::count(itemVector, "statue_gear", &TileMapSprite::getSpriteModelName) > 0;
}
