/*
 * Feeds a small hero configuration and roster reports to the hero manager, then checks lookups,
 * expiry, upgrades, the attack list, the badge and lottery payments. The configuration has to be
 * analysed first, since reports name heroes by id and the manager finds their names and costs
 * there. The fixture's report plays the server's roster message, and shown renders the current
 * roster as id:level, so 100:2 is hero 100 at level 2.
 */
#include "economy/hero/HeroDateManager.h"

#include <fmt/core.h>

#include "Classes/support/HubTest.h"
#include "core/Notifications.h"

using namespace engine;
using namespace testing;

namespace {

class Heroes : public HubTest {
protected:
    // Hero ids follow the order in the configuration: x is 100 and y is 101. Skill 2 is the second
    // entry of hero_skill, and upgrade_cost pairs with produce_resource, so level 2 of x costs 100
    // iron and 200 oil.
    Heroes() {
        const Json config = json(R"({"data":{
            "hero":{"x":{"name_cn":"Ada","Quality":3,"Skill":"2","max_level":3,"produce_resource":["iron","oil"],
                         "1":{"damage":10},"2":{"damage":20,"upgrade_cost":[100,200]},"3":{}},
                    "y":{"name_cn":"Bo","Quality":2}},
            "hero_skill":[{},{"Max_Level":2,"1":{"Proc":5},"2":{"Proc":8,"Upgrade_Cost":4}}],
            "military":{"hero_altar":{"max_level":2,"1":{"hero_level_cap":1},"2":{"hero_level_cap":5}}}}})");
        heroes.AnalyzeHeroInfoData(config);
        heroes.AnalyzeHeroSkillInfoData(config);
        heroes.AnalyzeHeroAltarData(config);
    }

    struct Owned {
        int id, level = 1, state = kHeroAttacks;
    };
    void report(const std::vector<Owned>& roster) {
        Json list = Json::object();
        for (const auto& [id, level, state] : roster) {
            list.set(std::to_string(id),
                     Json::object({{"level", level}, {"state", state}, {"skill", 1}, {"over_time", -1}}));
        }
        heroes.RefreshHeroList(Json::object({{"hero", list}}));
    }

    std::vector<std::string> shown() const {
        std::vector<std::string> roster;
        for (int i = 0; i < heroes.getHeroListNodeNumber(); ++i)
            roster.push_back(fmt::format("{}:{}", heroes.getHeroID(i), heroes.getHeroLevel(i)));
        return roster;
    }

    HeroDateManager& heroes = *HeroDateManager::GetInstance();
};

TEST_F(Heroes, AreNumberedByTheirPlaceInTheConfiguration) {
    // 999 has no configuration entry, so its skill name is empty, as is the id for index 7 beyond
    // the roster.
    report({{100}, {999}});
    EXPECT_EQ(heroes.GetHeroName("101"), "Bo");
    EXPECT_EQ(heroes.getHeroPropertyValue(0, 2, HeroPropertyIndex::AttackPower), 20);
    EXPECT_EQ(heroes.getHeroLevelUpCost(0, 2, "oil"), 200);
    EXPECT_EQ(std::pair(heroes.getHeroSkillTriggerChance(0), heroes.getHeroNextLevelSkillTriggerChance(0)),
              std::pair(5, 8));
    EXPECT_EQ(heroes.getHeroSkillName(1) + heroes.getHeroID(7), "");

    hub().requestMessage(json(R"([{"type":"hero","hero":"100"},{"type":"hero","hero":"101"}])"));
    EXPECT_THAT(hub().messageVector,
                ElementsAre(Field(&struct_message::heroSkillPoints, 3), Field(&struct_message::hasHero, false)));
}

TEST_F(Heroes, ExpireToTheSecond) {
    // A float would round 1800000037 to 1800000000, because its steps are 128 at this size, so the
    // time needs a double. An over_time of -1 means permanent and reads as 0.
    heroes.RefreshHeroList(json(R"({"hero":{"100":{"over_time":1800000037},"101":{"over_time":-1}}})"));
    EXPECT_EQ(std::pair(heroes.getHeroOverTime(0), heroes.getHeroLimitTimeState(0)),
              std::pair(1800000037.0, HeroLimitTimeState::Running));
    EXPECT_EQ(std::pair(heroes.getHeroOverTime(1), heroes.getHeroLimitTimeState(1)),
              std::pair(0.0, HeroLimitTimeState::Permanent));
}

TEST_F(Heroes, AreChangedByIdWhenAReportComesWhileTheAltarIsOpen) {
    report({{100}, {101}, {102}});
    heroes.setIsOpenHeroAltar(true);
    // The open altar holds this report back. Index 2 is hero 102 in the roster on show but index 0
    // in the held report, so changes must reach the held one by id: 102 gets level 2 and 101 is
    // dropped there as well.
    report({{102}, {101}});
    heroes.AddHeroLevel(0);
    heroes.AddHeroLevel(2);
    heroes.RemoveHeroLiseDate(1);
    EXPECT_THAT(shown(), ElementsAre("100:2", "102:2"));
    heroes.RefreshHeroList();
    EXPECT_THAT(shown(), ElementsAre("102:2"));
}

TEST_F(Heroes, AttackByLevelAndThreeAtMost) {
    report({{100, 3}, {101, 5}, {102, 5, kHeroDefends}, {103, 1}, {104, 4}});
    hub().InitAttackHeroDate();
    std::vector<std::string> offered;
    for (const auto& hero : hub().attackHeroVector) offered.push_back(hero.name);
    // Hero 102 defends and is left out; the others come by falling level.
    EXPECT_THAT(offered, ElementsAre("101", "104", "100", "103"));
    EXPECT_EQ(hub().getArmyLv("104"), 4);

    hub().heroDeployMap = {{"101", {}}, {"104", {}}};
    EXPECT_TRUE(hub().checkHasBattleArm());
    hub().heroDeployMap["100"] = {};
    EXPECT_FALSE(hub().checkHasBattleArm());
}

TEST_F(Heroes, TheAltarBadgeShowsWhatIsAllowedAndAffordable) {
    report({{100}});
    std::optional<HeroAltarTipsType> badge;
    Notifications::observe("HideHeroAltarTips", {&heroes, [&] { badge.reset(); }});
    Notifications::observe("ShowHeroAltarTips", {&heroes, [&](Object* tips) {
                                                     badge = static_cast<HeroAltarTips*>(tips)->getHeroAltarTips();
                                                 }});
    // Hero x needs 100 iron, 200 oil and a cap above level 1; its skill needs 4 books. When both
    // are possible the level badge wins, and with 199 oil the skill badge remains. Altar level 1
    // caps the hero at the level it already has.
    const struct {
        int altarLevel, oil, books;
        std::optional<HeroAltarTipsType> badge;
    } cases[] = {{2, 200, 4, HeroAltarTipsType::HeroCanLevelUp},
                 {2, 199, 4, HeroAltarTipsType::SkillCanLevelUp},
                 {1, 200, 3, {}},
                 {0, 200, 0, {}}};
    hub().setIron(100);
    for (const auto& c : cases) {
        heroes.getHeroAltarInfo()->setHeroAltarLevel(c.altarLevel);
        hub().setOil(c.oil);
        hub().setSkillBook(c.books);
        heroes.RefreshHeroAltarTips();
        EXPECT_EQ(badge, c.badge) << c.altarLevel << " " << c.oil;
    }
}

// With no panel open to show it, as when the panel has been closed before the reply.
TEST_F(Heroes, ADrawIsPaidOnlyWhenGranted) {
    hub().setGem(500);
    hub().setSkillBook(0);
    heroes.requestServerData_Lottery_Callback(
        json(R"({"return_code":0,"data":[["hero","101",1],["common","skill_points",3],["common","gem",10]]})"), 200);
    // 500 - 200 paid + 10 won = 310.
    EXPECT_EQ(hub().getGem(), 310);
    EXPECT_EQ(hub().getSkillBook(), 3);

    // A refusal changes nothing, so the draw before it stays listed.
    heroes.requestServerData_Lottery_Callback(json(R"({"return_code":3,"data":{"msg":"no"}})"), 50);
    EXPECT_EQ(hub().getGem(), 310);
    EXPECT_EQ(hub().getSkillBook(), 3);
    EXPECT_THAT(heroes.getLotteryDataVector(),
                ElementsAre(FieldsAre("hero", "101", 1), FieldsAre("common", "skill_points", 3),
                            FieldsAre("common", "gem", 10)));
}

}  // namespace
