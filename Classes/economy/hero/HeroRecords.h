#pragma once

// The hero kinds and skills of the configuration, and the heroes that the player owns.

#include <map>
#include <string>
#include <vector>

#include "core/Object.h"

enum class HeroType { Standard = 1 };
enum class HeroLimitTimeState { Permanent, Running, Expired };
enum class HeroPropertyIndex { Level, AttackPower, AttackSpeed, Hp, MoveSpeed };
enum class HeroAltarTipsType { HeroInside, HeroCanLevelUp, SkillCanLevelUp };
enum HeroDuty { kHeroDefends, kHeroAttacks };

/// A hero kind at one level.
struct HeroProperty {
    int AttackSpeed = 0;
    int MoveSpeed = 0;
    int AttackPower = 0;
    int Hp = 0;
    std::map<std::string, int> LevelUpCost;  ///< the price of reaching this level, by resource name
};

struct HeroInfo {
    std::string HeroID;
    std::string HeroName;
    int HelpFulPropertyID = 0;
    int ImageID = 0;
    HeroType Type = HeroType::Standard;
    int HeroAttackType = 0;
    std::string SkillID;
    int Quality = 0;
    int OverTime = 0;
    int MaxLevel = 0;
    std::string AnimationName;
    std::vector<std::string> HelpFulTextVector;
    std::vector<HeroProperty> HeroLevelPropertyVector;
};

/// A skill at one level.
struct HeroSkillProperty {
    int LevelUpCost = 0;  ///< skill books to reach this level
    int BaseDamage = 0;
    int PercentageDamage = 0;
    int CDTimes = 0;
    int TriggerChance = 0;
    std::string Description;
};

struct HeroSkillInfo {
    int SkillID = 0;
    int MaxLevel = 0;
    std::string PriorityTarget;
    int Trajectory = 0;
    int Type = 0;
    int Buff = 0;
    std::string specialEfficacy;
    int Target = 0;
    std::string TargetProperty;
    std::string ImageID;
    std::string Name;
    std::vector<HeroSkillProperty> HeroSkillPropertyVector;
};

/// An assist effect: what a hero adds to which attribute of which targets.
struct HeroHelpfulInfo {
    std::string HelpfulProperty;
    std::vector<std::string> HelpfulIDVector;
    std::vector<std::string> HelpfulTypeVector;
    int HelpfulValue = 0;
};

/// One hero that the player owns.
struct HeroList {
    std::string HeroID;
    int HeroLevel = 0;
    int HeroState = kHeroDefends;
    double OverTime = 0;  ///< the server time at which he leaves; -1 for a permanent hero
    int HeroSkillLevel = 0;
    HeroLimitTimeState LimitTimeState = HeroLimitTimeState::Permanent;
};

/// The altar: its level, the level caps, and its own copy of the roster, which stands still while its panel is open.
class HeroAltarInfo {
public:
    int getHeroAltarLevel() const { return level_; }
    void setHeroAltarLevel(int level) { level_ = level; }
    /// The highest hero level for each altar level, from level 1.
    const std::vector<int>& getHeroAltarDataVector() const { return levelCaps_; }
    void setHeroAltarDataVector(std::vector<int> caps) { levelCaps_ = std::move(caps); }
    const std::vector<HeroList>& getHeroListVector() const { return heroes_; }
    std::vector<HeroList>& getHeroListVector() { return heroes_; }
    void RefreshHeroList(const std::vector<HeroList>& heroes) { heroes_ = heroes; }

private:
    int level_ = 0;
    std::vector<int> levelCaps_;
    std::vector<HeroList> heroes_;
};

/// A hero taken into an attack.
class AttackHeroData {
public:
    explicit AttackHeroData(int heroListIndex) : heroListIndex_(heroListIndex) {}

    int getHeroListIndex() const { return heroListIndex_; }
    /// Whether he has been dropped.
    bool getIsAttack() const { return isAttack_; }
    void setIsAttack(bool dropped) { isAttack_ = dropped; }

private:
    int heroListIndex_;
    bool isAttack_ = false;
};

/// One reward of a hero draw.
struct LotteryData {
    std::string Type;
    std::string ID;
    int Num = 0;
};

/// The payload of "ShowHeroAltarTips": which badge the altar shows.
class HeroAltarTips : public engine::Object {
public:
    explicit HeroAltarTips(HeroAltarTipsType tips = HeroAltarTipsType::HeroInside) : tips_(tips) {}

    HeroAltarTipsType getHeroAltarTips() const { return tips_; }
    void setHeroAltarTips(HeroAltarTipsType tips) { tips_ = tips; }

private:
    HeroAltarTipsType tips_;
};
