/*
 * Answers questions about the player's heroes, changes them locally and sends hero requests to the
 * server. Two lists are kept: `owned_`, rebuilt from each report, and the altar's list, which the
 * indexes refer to. Local changes go to both through `changeHero`. Lookups that find nothing give
 * a blank record, so they can be chained without checks. A draw runs from the request through its
 * callback, which stores the rewards, books them and then lets the panel turn its cards.
 */
#include "economy/hero/HeroDateManager.h"

#include <algorithm>

#include "app/WaitLayer.h"
#include "core/Notifications.h"
#include "data/DataManager.h"
#include "economy/hero/LumoBuildHeroOverturnCards.h"
#include "protocol/HttpProtocolTool.h"

using namespace engine;

namespace {

/// What a draw may bring besides a hero.
constexpr struct DrawnGoods {
    std::string_view id;
    void (DataManager::*credit)(int);
} kDrawnGoods[] = {
    {"oil", &DataManager::AddOil},
    {"iron", &DataManager::AddIron},
    {"skill_points", &DataManager::AddSkillPoint},
    {"gem", &DataManager::AddGem},
};

// One shared empty record per type, handed out by reference when a lookup misses. For a number it
// is 0.
template <class Record>
const Record kBlank{};

template <class Record>
const Record& entryAt(const std::vector<Record>& records, int index) {
    return index >= 0 && index < std::ssize(records) ? records[index] : kBlank<Record>;
}

template <class Record>
const Record& entryAt(const std::map<std::string, Record>& records, const std::string& key) {
    const auto found = records.find(key);
    return found != records.end() ? found->second : kBlank<Record>;
}

HeroList readOwnedHero(const Json& entry) {
    // A time of -1 or less marks a hero who stays for good.
    const double overTime = entry["over_time"].asDouble();
    return {.HeroID = entry.name(),
            .HeroLevel = entry["level"].asInt(),
            .HeroState = entry["state"].asInt(),
            .OverTime = overTime,
            .HeroSkillLevel = entry["skill"].asInt(),
            .LimitTimeState = overTime <= -1 ? HeroLimitTimeState::Permanent : HeroLimitTimeState::Running};
}

}  // namespace

const HeroInfo& HeroDateManager::kind(const std::string& id) const { return entryAt(kinds_, id); }

const HeroList& HeroDateManager::hero(int index) const { return entryAt(altar_.getHeroListVector(), index); }

const HeroSkillInfo& HeroDateManager::skillOf(int index) const { return entryAt(skills_, getHeroSkillID(index)); }

const HeroSkillProperty& HeroDateManager::skillLevelOf(int index, int levelsAhead) const {
    // Level 1 lies in slot 0. A skill at level 3 with `levelsAhead` 1 reads slot 3, the values of
    // level 4.
    return entryAt(skillOf(index).HeroSkillPropertyVector, getHeroSkillLevel(index) - 1 + levelsAhead);
}

void HeroDateManager::RefreshHeroList(const Json& report) {
    owned_.clear();
    if (!report.has("hero")) return;
    for (const Json& entry : report["hero"]) owned_.push_back(readOwnedHero(entry));
    // The altar's list is left alone while the altar is open, so the indexes its panels hold keep
    // pointing at the same heroes.
    if (!isOpenHeroAltar_) RefreshHeroList();
}

bool HeroDateManager::isHaveHero(const std::string& id) const {
    // Asks the altar's list, not `owned_`, so a hero reported while the altar is open is not
    // counted until that list is rebuilt.
    return std::ranges::count(altar_.getHeroListVector(), id, &HeroList::HeroID) > 0;
}

int HeroDateManager::getHeroPropertyValue(int index, int level, HeroPropertyIndex property) const {
    // The level comes from the caller, not from the hero, so values of a coming level can be asked
    // for as well.
    const HeroProperty& values = entryAt(kindOf(index).HeroLevelPropertyVector, level - 1);
    switch (property) {
        case HeroPropertyIndex::Level: return level;
        case HeroPropertyIndex::AttackPower: return values.AttackPower;
        case HeroPropertyIndex::AttackSpeed: return values.AttackSpeed;
        case HeroPropertyIndex::Hp: return values.Hp;
        case HeroPropertyIndex::MoveSpeed: return values.MoveSpeed;
    }
    return 0;
}

int HeroDateManager::getHeroLevelUpCost(int index, int level, const std::string& resource) const {
    // A level outside the table or a resource without an entry costs 0, so a 0 does not prove that
    // the level exists.
    return entryAt(entryAt(kindOf(index).HeroLevelPropertyVector, level - 1).LevelUpCost, resource);
}

// A report that arrives while the altar is open rebuilds only the owned list, so there the hero is found by his id.
template <class Change>
void HeroDateManager::changeHero(int index, Change change) {
    // An index outside the list changes nothing; the access below is not checked.
    if (index < 0 || index >= getHeroListNodeNumber()) return;
    HeroList& shown = altar_.getHeroListVector()[index];
    const auto owned = std::ranges::find(owned_, shown.HeroID, &HeroList::HeroID);
    // The newest report may no longer contain him; then only the shown copy changes.
    if (owned != owned_.end()) change(*owned);
    change(shown);
}

void HeroDateManager::AddHeroLevel(int index) {
    changeHero(index, [](HeroList& changed) { ++changed.HeroLevel; });
}

void HeroDateManager::AddHeroSkillLevel(int index) {
    changeHero(index, [](HeroList& changed) { ++changed.HeroSkillLevel; });
}

void HeroDateManager::ChangeHeroState(int index) {
    const int duty = getHeroState(index);
    // Only these two duties swap; a hero in some other state keeps it.
    if (duty != kHeroAttacks && duty != kHeroDefends) return;
    changeHero(index,
               [duty](HeroList& changed) { changed.HeroState = duty == kHeroAttacks ? kHeroDefends : kHeroAttacks; });
}

void HeroDateManager::ChangeHeroLimitTimeState(int index, HeroLimitTimeState state) {
    changeHero(index, [state](HeroList& changed) { changed.LimitTimeState = state; });
}

void HeroDateManager::RemoveHeroLiseDate(int index) {
    // The id is copied into the test, because erasing moves or destroys the record it came from.
    const auto isHim = [id = getHeroID(index)](const HeroList& other) { return other.HeroID == id; };
    std::erase_if(owned_, isHim);
    std::erase_if(altar_.getHeroListVector(), isHim);
}

int HeroDateManager::getHeroRecoverSkillPoint(int index) const {
    return RecoverSkillPointFormula(getHeroLevel(index), getHeroQuality(index));
}

int HeroDateManager::getHeroRecoverSkillPoint(const std::string& id) const {
    // A hero known only by id is valued at level 1.
    return RecoverSkillPointFormula(1, GetHeroQuality(id));
}

int HeroDateManager::getHeroAltarHeroLimitLevel() const {
    const std::vector<int>& caps = altar_.getHeroAltarDataVector();
    // An altar level beyond the table uses the last cap: with 5 caps, level 7 reads slot 4. Level
    // 0 or an empty table gives slot -1, and so a cap of 0.
    return entryAt(caps, std::min<int>(altar_.getHeroAltarLevel(), caps.size()) - 1);
}

bool HeroDateManager::IsHeroLevelUp(int index) const {
    // Both limits come before the price, since a level missing from the table costs 0 and would
    // look affordable.
    if (getIsHeroLevelOverLimit(index) || getHeroIsMaxLevel(index)) return false;
    // The price is stored with the level to be reached: a hero at level 4 pays the cost of level
    // 5.
    const int next = getHeroLevel(index) + 1;
    return hub().getOil() >= getHeroLevelUpCost(index, next, "oil") &&
           hub().getIron() >= getHeroLevelUpCost(index, next, "iron");
}

bool HeroDateManager::IsHeroSkillLevelUp(int index) const {
    return !getIsHeroSkillLevelOverLimit(index) && hub().getSkillBook() >= getHeroSkillLevelUpCost(index);
}

bool HeroDateManager::CheckHeroLevelUp() const {
    for (int index = 0; index < getHeroListNodeNumber(); ++index) {
        if (IsHeroLevelUp(index)) return true;
    }
    return false;
}

bool HeroDateManager::CheckHeroSkillLevelUp() const {
    for (int index = 0; index < getHeroListNodeNumber(); ++index) {
        if (IsHeroSkillLevelUp(index)) return true;
    }
    return false;
}

void HeroDateManager::RefreshHeroAltarTips() {
    // The old badge is hidden first, so it also disappears when nothing can be raised any more.
    Notifications::post("HideHeroAltarTips");
    const bool heroCanLevelUp = CheckHeroLevelUp();
    if (!heroCanLevelUp && !CheckHeroSkillLevelUp()) return;
    // A hero who can level up takes precedence over a skill; the badge names only one.
    const auto badge = heroCanLevelUp ? HeroAltarTipsType::HeroCanLevelUp : HeroAltarTipsType::SkillCanLevelUp;
    Notifications::post("ShowHeroAltarTips", make<HeroAltarTips>(badge));
}

int HeroDateManager::CountDefenseHero() const {
    return std::ranges::count(altar_.getHeroListVector(), kHeroDefends, &HeroList::HeroState);
}

void HeroDateManager::SortRatingHeroListIndex() {
    // The entries are indexes into the altar's list, so they hold only until that list changes.
    attackers_.clear();
    for (int index = 0; index < getHeroListNodeNumber(); ++index) {
        if (getHeroState(index) == kHeroAttacks) attackers_.emplace_back(index);
    }
    // This exchange sort fixes the order in which the picker shows heroes of equal level.
    for (AttackHeroData& outer : attackers_) {
        // Runs over the whole list, not just the rest, and puts the highest level first: 1, 3, 2
        // becomes 3, 1, 2 and then 3, 2, 1. Another sort could order equal levels differently.
        for (AttackHeroData& inner : attackers_) {
            if (getHeroLevel(inner.getHeroListIndex()) < getHeroLevel(outer.getHeroListIndex()))
                std::swap(outer, inner);
        }
    }
}

void HeroDateManager::sendServerData_HeroState(const std::string& id) {
    // Sends only the request; the local lists are changed separately, by `ChangeHeroState`.
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_HERO_SWITCH_STATE>({}, id);
}

void HeroDateManager::sendServerData_HeroLevelUp(const std::string& id) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_HERO_UPGRADE>({}, id);
}

void HeroDateManager::sendServerData_HeroSkillLevelUp(const std::string& id) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_HERO_UPGRADE_SKILL>({}, id);
}

void HeroDateManager::sendServerData_HeroRecover(const std::string& id) {
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_HERO_RECYCLE>({}, id);
}

void HeroDateManager::requestServerData_Lottery(const ReplyHandler& onReply, int chips) {
    // Taken down again in `requestServerData_Lottery_Callback`, so `onReply` has to lead there.
    WaitLayer::addWaitLayer("");
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_HERO_DRAW>(onReply, std::to_string(chips));
}

void HeroDateManager::requestServerData_Lottery_Callback(const Json& reply, int price) {
    WaitLayer::removeWaitLayer();
    // The panel may have been closed during the wait. The rewards are booked all the same; only
    // the display is skipped.
    LumoBuildHeroOverturnCards* panel = getLumoBuildHeroOverturnCards();
    // A refused draw costs nothing and leaves the earlier results in place.
    if (!isAccepted(reply)) {
        if (panel) panel->drawRefused();
        return;
    }
    drawResults_.clear();
    for (const Json& reward : reply["data"])
        drawResults_.push_back({reward[0].asString(), reward[1].asString(), reward[2].asInt()});
    // Needs the results filled in above, and comes before the cards turn so that the balances are
    // already right.
    payDraw(price);
    if (panel) panel->OverturnCards();
}

// A hero is not credited here; the server sends him to the inbox.
void HeroDateManager::payDraw(int price) const {
    for (const LotteryData& reward : drawResults_) {
        const auto goods = std::ranges::find(kDrawnGoods, reward.ID, &DrawnGoods::id);
        // A "common" reward with ID "oil" and Num 500 calls `AddOil(500)`. Goods that are not in
        // the table are passed over.
        if (reward.Type == "common" && goods != std::end(kDrawnGoods)) (hub().*goods->credit)(reward.Num);
    }
    // The price is taken once for the whole draw, however many rewards it brought.
    hub().ReduceGem(price);
}
