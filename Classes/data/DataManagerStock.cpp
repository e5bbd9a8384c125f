/*
 * Keeps the trained troops and spells as lists of names and counts beside running totals of the
 * space they fill, and reads camp space and building levels from the lists of buildings. Troops
 * and spells are both added through one helper, which updates list and total together; a leaving
 * troop lowers both by a path of its own. The heroes for an attack are copied in from the hero
 * manager, and idle barracks are started on their next waiting entry.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "economy/hero/HeroDateManager.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

using Stock = std::vector<struct_TrainingSomeType>;

auto findKind(auto& stock, const std::string& name) {
    return std::ranges::find(stock, name, &struct_TrainingSomeType::name);
}

int countOf(const Stock& stock, const std::string& name) {
    const auto entry = findKind(stock, name);
    return entry != stock.end() ? entry->count : 0;
}

/// `spaceTaken` is the stock's total, which an empty stock starts afresh.
void addTo(Stock& stock, int& spaceTaken, const struct_TrainingSomeType& units, int spaceEach) {
    // A count of zero or less changes neither the list nor the total.
    if (units.count <= 0) return;
    if (stock.empty()) spaceTaken = 0;
    // Three units of 5 space each raise a total of 20 to 35.
    spaceTaken += units.count * spaceEach;
    const auto entry = findKind(stock, units.name);
    // A name has one entry: 2 units and then 3 of the same name leave a single entry of 5.
    if (entry == stock.end()) return stock.push_back(units);
    entry->count += units.count;
}

int housingSpace(const std::string& troop) { return hub().getSpritePropertyInt("soldiers", troop, "housing_space"); }

int highestLevel(const SpriteList& buildings) {
    // The search starts at 1, so an empty list, or one with only level 0 buildings, gives 1.
    int level = 1;
    for (const TileMapSprite* building : buildings) level = std::max(level, building->getSpriteModel()->level());
    return level;
}

}  // namespace

int DataManager::getArmCount(const std::string& name) const { return countOf(armyVector, name); }

void DataManager::increaseArmCount(const std::string& name) { setArmCount(name, 1); }

// Adds to the stock: with 4 units there, a count of 3 leaves 7.
void DataManager::setArmCount(const std::string& name, int count) {
    addTo(armyVector, allArmySpace_, {name, "soldiers", count}, housingSpace(name));
}

void DataManager::reduceArmCount(const std::string& name) {
    allArmySpace_ -= housingSpace(name);
    const auto entry = findKind(armyVector, name);
    // The count drops inside the condition, so it falls even when the entry stays; the entry goes
    // with its last unit.
    if (entry != armyVector.end() && --entry->count < 1) armyVector.erase(entry);
}

int DataManager::getMagicCount(const std::string& name) const { return countOf(magicVector, name); }

void DataManager::increaseMagicCount(const std::string& name) { setMagicCount(name, 1); }

void DataManager::setMagicCount(const std::string& name, int count) {
    // A spell takes one space, so the total grows by the count itself.
    addTo(magicVector, allMagicSpace_, {name, "special", count}, 1);
}

void DataManager::increaseClanArmCount(const std::string& name) { allClanArmySpace_ += housingSpace(name); }

int DataManager::getAllCampSpace() const {
    int space = 0;
    for (const TileMapSprite* camp : campVector) space += camp->getCampMaxArmyLimit();
    return space;
}

int DataManager::getBarracksCurrentMaxLv() const { return highestLevel(barracksVector); }

int DataManager::getSpecial_houseCurrentMaxLv() const { return highestLevel(specialHouseVector); }

void DataManager::allBarracksTraining() {
    for (TileMapSprite* barracks : barracksVector) {
        // A barracks that already has a timer is passed over, so repeated calls do not restart its
        // training.
        if (barracks->getSpriteModel()->state() != "normal" || !barracks->hasWaitingEntry() || barracks->getTimer())
            continue;
        const struct_TrainingSomeType& waiting = barracks->getWaitingEntry();
        barracks->startTrainingArmy({waiting.name, waiting.category, 0});
        barracks->updateWorkState(true);
    }
}

void DataManager::requestSendArmy(TileMapSprite* troop) {
    const std::string name = troop->getSpriteModelName();
    reduceArmCount(name);

    const auto camp = std::ranges::find(campVector, troop->parent());
    // Without a camp as parent, only the stock has changed.
    if (camp == campVector.end()) return;
    SpriteModel* model = (*camp)->getSpriteModel();
    model->setProperty("armynum", model->getPropertyForInt("armynum") - housingSpace(name));
    (*camp)->updateWorkState(false);
    deleteTileMapSpriteToVector(troop, armySpriteVector);
    troop->removeFromParent();
}

void DataManager::InitAttackHeroDate() {
    HeroDateManager* heroes = HeroDateManager::GetInstance();
    heroes->SortRatingHeroListIndex();
    // Emptied first, so that a second call rebuilds the list instead of doubling it.
    attackHeroVector.clear();
    for (const AttackHeroData& attacker : heroes->getHeroListSortLevelVector()) {
        const std::string id = heroes->getHeroID(attacker.getHeroListIndex());
        attackHeroVector.push_back({id, "hero", 1});
        setArmLv(id, heroes->getHeroLevel(attacker.getHeroListIndex()));
    }
}
