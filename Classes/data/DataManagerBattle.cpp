/*
 * Clears the battle counters, closes a battle once, and answers what can still be deployed and
 * what loot and trophies are at stake. callbackBattleOver sets isSendServer_ and returns early
 * while it is set, so resetBattle has to clear it before the next battle can be closed.
 * setbattleArm stores the player's choice as an index and a hero flag, which getbattleArm turns
 * into an entry of one of three stock lists.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "Economy.h"
#include "HeroRules.h"
#include "ai/AIManager.h"
#include "economy/hero/HeroDateManager.h"
#include "map/TileMapLayer.h"
#include "protocol/BattleReport.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

constexpr int kAllStars = 3;

// The pointer leads into the vector itself, so it must not be kept while entries are added or
// removed.
struct_TrainingSomeType* entryAt(std::vector<struct_TrainingSomeType>& stock, int index) {
    return index >= 0 && index < std::ssize(stock) ? &stock[index] : nullptr;
}

bool hasUnitsLeft(const std::vector<struct_TrainingSomeType>& stock) {
    return std::ranges::any_of(stock, [](const struct_TrainingSomeType& entry) { return entry.count > 0; });
}

/// What is still under construction holds nothing.
int lootIn(const SpriteList& buildings) {
    int loot = 0;
    for (const TileMapSprite* building : buildings) {
        const SpriteModel* model = building->getSpriteModel();
        if (model->level() > 0) loot += model->getPropertyForInt("resources");
    }
    return loot;
}

}  // namespace

void DataManager::resetBattle() {
    robOil_ = robIron_ = robStar_ = robStarBase_ = robPer_ = robPerA_ = 0;
    isFightingOver_ = isSendServer_ = false;
    usedArmyVector.clear();
    tombVector.clear();
    for (SpriteList* list : {&nonDecorSpriteVector, &buildingVector, &groundArmySpriteVector, &airArmySpriteVector})
        list->clear();
    setbattleArm(0, false);
    // The list is still the one that the previous map filled.
    isHasClanArmy_ = !attackClanArmyWaitVector.empty();
}

void DataManager::callbackBattleOver() {
    AIManager::getInstance()->battleOver();
    // A second call still reaches the AI above, but gives no books and sends no report.
    if (isSendServer_) return;
    isFightingOver_ = true;
    if (!isFighting_) return;
    isSendServer_ = true;
    isFighting_ = false;

    if (gamePlace_ == GamePlace::Replay) return;
    if (mapLayer_) mapLayer_->setTouchEnabled(false);
    if (istutoral_) return;

    // The extra book of a perfect win is not reported; the server's count replaces ours at the next login.
    const bool isPerfect = getBattleStar() >= kAllStars;
    if (isPerfect) AddSkillPoint(1);
    // A perfect win at home or on a friend's map keeps its one extra book, but adds no received
    // books and is not reported.
    if (gamePlace_ == GamePlace::Home || gamePlace_ == GamePlace::Friend) return;
    // The member itself is zeroed, so the manager handed to the report already holds the loss.
    if (gamePlace_ == GamePlace::Mission && !isPerfect) receiveSkillBooks_ = 0;
    AddSkillPoint(receiveSkillBooks_);
    sendBattleReport(*this);
}

void DataManager::setbattleArm(int index, bool isHero) {
    battleArmIndex_ = index;
    isSelectHero_ = isHero;
}

struct_TrainingSomeType* DataManager::getbattleArm() {
    if (isSelectHero_) return entryAt(attackHeroVector, battleArmIndex_);
    const int troopKinds = static_cast<int>(armyVector.size());
    // One index runs through the troops and then the spells: with 4 troop kinds, 3 is the last
    // troop and 5 is magicVector[1]. Out of range gives null.
    return battleArmIndex_ < troopKinds ? entryAt(armyVector, battleArmIndex_)
                                        : entryAt(magicVector, battleArmIndex_ - troopKinds);
}

bool DataManager::checkHasBattleArm() const {
    const int heroesAllowed = std::min(rules::kHeroesPerBattle, HeroDateManager::GetInstance()->CountAttackHero());
    // Heroes count by drops made: with two allowed and one entry in heroDeployMap, there is still
    // something to deploy.
    return hasUnitsLeft(armyVector) || hasUnitsLeft(magicVector) || isHasClanArmy_ ||
           std::ssize(heroDeployMap) < heroesAllowed;
}

int DataManager::getBattleWinCup() const { return rules::trophiesWon(getBattleStar(), selfCup_, enemyCup_); }

// Loot beyond the storage limit is cut off: 300 robbed on top of 900 with a limit of 1000 shows
// 1000.
int DataManager::getSelf_BattleOil() const { return std::min(robOil_ + oil_, battleMaxOil_); }

int DataManager::getSelf_BattleIron() const { return std::min(robIron_ + iron_, battleMaxIron_); }

int DataManager::getEnemy_BattleOil() const {
    return lootIn(oilFieldVector) + lootIn(oilRefineryVector) + (baseModel_ ? baseModel_->getPropertyForInt("oil") : 0);
}

int DataManager::getEnemy_BattleIron() const {
    return lootIn(ironOreVector) + lootIn(ironPlantVector) + (baseModel_ ? baseModel_->getPropertyForInt("iron") : 0);
}
