#pragma once

#include <map>
#include <string>
#include <vector>

#include "HeroRules.h"
#include "core/Object.h"
#include "data/Singleton.h"
#include "economy/hero/HeroRecords.h"
#include "protocol/ReplyHandler.h"

namespace engine {
class SpriteFrame;
}

class HeroListTableView;
class LumoBuildHeroAltar;
class LumoBuildHeroOverturnCards;

/// All that is known of heroes: the kinds and skills of the configuration, the player's roster, the rules for
/// levelling them and the hero requests. An account switch starts it afresh with `destroyInstance`.
///
/// An `index` is a position in the altar's copy of the roster, an `id` names a kind. An index, id or level that does
/// not exist reads as 0 or "" and changes nothing.
class HeroDateManager : public engine::Object, public Singleton<HeroDateManager> {
public:
    static HeroDateManager* GetInstance() { return getInstance(); }

    // --- The configuration (HeroDateManagerConfig.cpp). Each parser takes the whole configuration reply ---

    void AnalyzeHeroInfoData(const engine::Json& reply);
    void AnalyzeHeroSkillInfoData(const engine::Json& reply);
    void AnalyzeHeroHelpfulData(const engine::Json& reply);
    void AnalyzeHeroAltarData(const engine::Json& reply);
    const std::vector<HeroHelpfulInfo>& getHeroHelpfulInfoVector() const { return assists_; }

    const std::string& GetHeroName(const std::string& id) const { return kind(id).HeroName; }
    int GetHeroQuality(const std::string& id) const { return kind(id).Quality; }
    /// The kind's pictures, from sheets that the panels load.
    engine::SpriteFrame* getHeroImage(const std::string& id) const;
    engine::SpriteFrame* getHeroName(const std::string& id) const;
    engine::SpriteFrame* getHeroListImage(const std::string& id) const;
    engine::SpriteFrame* getHeroFightListImage(const std::string& id) const;
    engine::SpriteFrame* getHeroAttackTypeImage(const std::string& id) const;

    // --- The roster ---

    /// Takes the server's roster from the member "hero" of `report`.
    void RefreshHeroList(const engine::Json& report);
    /// Brings the altar's copy up to date.
    void RefreshHeroList() { altar_.RefreshHeroList(owned_); }
    HeroAltarInfo* getHeroAltarInfo() { return &altar_; }
    int getHeroListNodeNumber() const { return static_cast<int>(altar_.getHeroListVector().size()); }
    bool isHaveHero(const std::string& id) const;

    std::string getHeroID(int index) const { return hero(index).HeroID; }
    int getHeroLevel(int index) const { return hero(index).HeroLevel; }
    /// A HeroDuty.
    int getHeroState(int index) const { return hero(index).HeroState; }
    int getHeroSkillLevel(int index) const { return hero(index).HeroSkillLevel; }
    HeroLimitTimeState getHeroLimitTimeState(int index) const { return hero(index).LimitTimeState; }
    bool getIsLimitTimeHero(int index) const { return hero(index).OverTime > 0; }
    double getHeroOverTime(int index) const { return getIsLimitTimeHero(index) ? hero(index).OverTime : 0; }

    int getHeroQuality(int index) const { return kindOf(index).Quality; }
    int getHeroMaxLevel(int index) const { return kindOf(index).MaxLevel; }
    const std::vector<std::string>& getHeroHelpFulText(int index) const { return kindOf(index).HelpFulTextVector; }
    int getHeroPropertyValue(int index, int level, HeroPropertyIndex property) const;
    /// The price of reaching `level`, in "oil" or "iron".
    int getHeroLevelUpCost(int index, int level, const std::string& resource) const;
    const std::string& getHeroSkillID(int index) const { return kindOf(index).SkillID; }
    int getHeroSkillMax(int index) const { return skillOf(index).MaxLevel; }
    const std::string& getHeroSkillName(int index) const { return skillOf(index).Name; }
    const std::string& getHeroSkillDescription(int index) const { return skillLevelOf(index, 0).Description; }
    const std::string& getHeroNextSkillDescription(int index) const { return skillLevelOf(index, 1).Description; }
    int getHeroSkillTriggerChance(int index) const { return skillLevelOf(index, 0).TriggerChance; }
    int getHeroNextLevelSkillTriggerChance(int index) const { return skillLevelOf(index, 1).TriggerChance; }
    int getHeroSkillLevelUpCost(int index) const { return skillLevelOf(index, 1).LevelUpCost; }

    void AddHeroLevel(int index);
    void AddHeroSkillLevel(int index);
    void ChangeHeroState(int index);
    void ChangeHeroLimitTimeState(int index, HeroLimitTimeState state);
    void RemoveHeroLiseDate(int index);

    // --- Rules ---

    static int RecoverSkillPointFormula(int level, int quality) { return rules::skillBooksForHero(level, quality); }
    /// The skill books for recycling an owned hero, and for a new one of a kind that is already owned.
    int getHeroRecoverSkillPoint(int index) const;
    int getHeroRecoverSkillPoint(const std::string& id) const;
    int getHeroAltarHeroLimitLevel() const;
    bool getIsHeroLevelOverLimit(int index) const { return getHeroLevel(index) >= getHeroAltarHeroLimitLevel(); }
    bool getHeroIsMaxLevel(int index) const { return getHeroLevel(index) >= getHeroMaxLevel(index); }
    bool getIsHeroSkillLevelOverLimit(int index) const { return getHeroSkillLevel(index) >= getHeroSkillMax(index); }
    /// Whether the next level is both allowed and affordable: for one hero, and for any.
    bool IsHeroLevelUp(int index) const;
    bool IsHeroSkillLevelUp(int index) const;
    bool CheckHeroLevelUp() const;
    bool CheckHeroSkillLevelUp() const;
    /// Tells the altar on the map which badge to show.
    void RefreshHeroAltarTips();
    int CountDefenseHero() const;
    /// True when no further hero may defend.
    bool getIsDefenseMoreThree() const { return CountDefenseHero() >= rules::kMostDefendingHeroes; }

    /// Lists the attacking heroes afresh, the highest level first.
    void SortRatingHeroListIndex();
    std::vector<AttackHeroData>& getHeroListSortLevelVector() { return attackers_; }
    int CountAttackHero() const { return static_cast<int>(attackers_.size()); }

    // --- Requests. The caller of a `send` makes the change itself, at once ---

    void sendServerData_HeroState(const std::string& id);
    void sendServerData_HeroLevelUp(const std::string& id);
    void sendServerData_HeroSkillLevelUp(const std::string& id);
    void sendServerData_HeroRecover(const std::string& id);
    void requestServerData_Lottery(const ReplyHandler& onReply, int chips);
    /// The reply to a draw of `price` gems. A granted draw is paid here, whether or not its panel is still open to
    /// show it, since the server has taken the gems already.
    void requestServerData_Lottery_Callback(const engine::Json& reply, int price);
    const std::vector<LotteryData>& getLotteryDataVector() const { return drawResults_; }

    // --- What the hero screens share ---

    float getHeroUIScaleX() const { return heroUIScaleX_; }
    void setHeroUIScaleX(float value) { heroUIScaleX_ = value; }
    float getHeroUIScaleY() const { return heroUIScaleY_; }
    void setHeroUIScaleY(float value) { heroUIScaleY_ = value; }
    bool getIsOpenHeroAltar() const { return isOpenHeroAltar_; }
    void setIsOpenHeroAltar(bool value) { isOpenHeroAltar_ = value; }
    bool getIsHeveHeroAltar() const { return isHeveHeroAltar_; }
    void setIsHeveHeroAltar(bool value) { isHeveHeroAltar_ = value; }
    HeroListTableView* getHeroListTableView() const { return heroListTableView_.get(); }
    void setHeroListTableView(engine::Weak<HeroListTableView> object) { heroListTableView_ = std::move(object); }
    LumoBuildHeroAltar* getLumoBuildHeroAltar() const { return lumoBuildHeroAltar_.get(); }
    void setLumoBuildHeroAltar(engine::Weak<LumoBuildHeroAltar> object) { lumoBuildHeroAltar_ = std::move(object); }
    LumoBuildHeroOverturnCards* getLumoBuildHeroOverturnCards() const { return lumoBuildHeroOverturnCards_.get(); }
    void setLumoBuildHeroOverturnCards(engine::Weak<LumoBuildHeroOverturnCards> object) {
        lumoBuildHeroOverturnCards_ = std::move(object);
    }

private:
    const HeroInfo& kind(const std::string& id) const;
    const HeroList& hero(int index) const;
    const HeroInfo& kindOf(int index) const { return kind(hero(index).HeroID); }
    const HeroSkillInfo& skillOf(int index) const;
    const HeroSkillProperty& skillLevelOf(int index, int levelsAhead) const;
    template <class Change>
    void changeHero(int index, Change change);
    void payDraw(int price) const;

    std::map<std::string, HeroInfo> kinds_;
    std::map<std::string, HeroSkillInfo> skills_;
    std::vector<HeroHelpfulInfo> assists_;
    HeroAltarInfo altar_;
    std::vector<HeroList> owned_;
    std::vector<AttackHeroData> attackers_;
    std::vector<LotteryData> drawResults_;

    float heroUIScaleX_ = 0;
    float heroUIScaleY_ = 0;
    bool isOpenHeroAltar_ = false;
    bool isHeveHeroAltar_ = false;
    engine::Weak<HeroListTableView> heroListTableView_;
    engine::Weak<LumoBuildHeroAltar> lumoBuildHeroAltar_;
    engine::Weak<LumoBuildHeroOverturnCards> lumoBuildHeroOverturnCards_;
};
