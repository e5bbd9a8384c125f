/*
 * Turns the configuration reply into the records that the rest of HeroDateManager looks up, and
 * turns picture numbers into sprite frames. Each parser walks one section of the reply and hands
 * its entries to a small reader function, which copies the JSON members into a plain record. Kinds
 * and skills are stored in maps under ids counted up from the constants below; assists go into a
 * vector and the altar's level caps into altar_. Levels run from 1 in the JSON but from 0 in the
 * vectors. The picture getters work from the stored kinds, so they need the hero section parsed
 * first.
 */
#include "economy/hero/HeroDateManager.h"

#include "core/Log.h"
#include "scene/SpriteFrame.h"

using namespace engine;

namespace {

// Kinds and skills are numbered by their position in the configuration, whatever their keys.
constexpr int kFirstHeroId = 100;
// The third skill entry is thus stored as "3", and the third hero entry as "102".
constexpr int kFirstSkillId = 1;

/// The members "1" to `count` of an entry.
template <class Read>
auto readLevels(const Json& entry, int count, Read read) {
    // The element type is whatever `read` returns; decltype only inspects the call and does not
    // run it on the whole entry.
    std::vector<decltype(read(entry))> levels;
    // Level n lands at position n - 1. A count of 0 or less gives an empty vector.
    for (int level = 1; level <= count; ++level) levels.push_back(read(entry[std::to_string(level)]));
    return levels;
}

HeroProperty readHeroLevel(const Json& level, const Json& resources) {
    // Costs carry no names of their own: the first cost belongs to the first resource, the second
    // to the second. Changing the order of either would put a price under the wrong resource.
    const Json& costs = level["upgrade_cost"];
    return {.AttackSpeed = level["attack_speed"].asInt(),
            .MoveSpeed = level["move_speed"].asInt(),
            .AttackPower = level["damage"].asInt(),
            .Hp = level["hitpoints"].asInt(),
            .LevelUpCost = {{resources[0].asString(), costs[0].asInt()}, {resources[1].asString(), costs[1].asInt()}}};
}

// The id is handed in because it comes from counting the entries, not from anything inside them.
// Type is not read, so it keeps its default, Standard.
HeroInfo readHero(const Json& entry, const std::string& id) {
    HeroInfo hero{.HeroID = id,
                  .HeroName = entry["name_cn"].asString(),
                  .HelpFulPropertyID = entry["Assist"].asInt(),
                  .ImageID = entry["Model_ID"].asInt(),
                  .HeroAttackType = entry["Skill_Type"].asInt(),
                  .SkillID = entry["Skill"].asString(),
                  .Quality = entry["Quality"].asInt(),
                  .OverTime = entry["Over_Time"].asInt(),
                  .MaxLevel = entry["max_level"].asInt(),
                  .AnimationName = entry["resource"].asString()};
    for (const Json& line : entry["Info"]) hero.HelpFulTextVector.push_back(line.asString());
    // MaxLevel must be filled in before this step, as it says how many levels to read: with 30,
    // the members "1" to "30" become positions 0 to 29. The resource names stand once on the
    // hero's entry, so the lambda passes them along to each level.
    hero.HeroLevelPropertyVector = readLevels(
        entry, hero.MaxLevel, [&](const Json& level) { return readHeroLevel(level, entry["produce_resource"]); });
    return hero;
}

HeroSkillProperty readSkillLevel(const Json& level) {
    return {.LevelUpCost = level["Upgrade_Cost"].asInt(),
            .BaseDamage = level["Base_Damage"].asInt(),
            .PercentageDamage = level["Percent_Damage"].asInt(),
            .CDTimes = level["CD"].asInt(),
            .TriggerChance = level["Proc"].asInt(),
            .Description = level["Info"].asString()};
}

// SkillID in the record is not set here and stays 0; a skill is identified by its key in skills_.
HeroSkillInfo readSkill(const Json& entry) {
    const int maxLevel = entry["Max_Level"].asInt();
    return {.MaxLevel = maxLevel,
            .PriorityTarget = entry["Priority"].asString(),
            .Trajectory = entry["Ballistic"].asInt(),
            .Type = entry["Type"].asInt(),
            .Buff = entry["Buff"].asInt(),
            .specialEfficacy = entry["Effects"].asString(),
            .Target = entry["Target"].asInt(),
            .TargetProperty = entry["Attributes"].asString(),
            .ImageID = entry["Model_ID"].asString(),
            .Name = entry["Name"].asString(),
            .HeroSkillPropertyVector = readLevels(entry, maxLevel, readSkillLevel)};
}

HeroHelpfulInfo readAssist(const Json& entry) {
    HeroHelpfulInfo assist{.HelpfulProperty = entry["Target_Attr"].asString(), .HelpfulValue = entry["Gain"].asInt()};
    // Types and ids are parallel lists, so position i in both vectors describes the same target.
    // The length is taken from Target_Type.
    for (int i = 0; i < entry["Target_Type"].size(); ++i) {
        assist.HelpfulTypeVector.push_back(entry["Target_Type"][i].asString());
        assist.HelpfulIDVector.push_back(entry["Target_ID"][i].asString());
    }
    return assist;
}

// The number is not padded: "heroname_" and 7 give "heroname_7.png".
std::string frameName(const char* prefix, int number) { return prefix + std::to_string(number) + ".png"; }

SpriteFrame* numberedFrame(const char* prefix, int number) { return SpriteFrame::named(frameName(prefix, number)); }

// The hero lists and the picker ask for these from sheets that they load themselves; the log says which.
SpriteFrame* loggedFrame(const char* prefix, int number) {
    const std::string name = frameName(prefix, number);
    logDebug("{}", name);
    return SpriteFrame::named(name);
}

}  // namespace

void HeroDateManager::AnalyzeHeroInfoData(const Json& reply) {
    int number = kFirstHeroId;
    for (const Json& entry : reply["data"]["hero"]) {
        const std::string id = std::to_string(number++);
        // emplace leaves an id that is already present as it is, so parsing a second reply into
        // the same instance does not replace the kinds.
        kinds_.emplace(id, readHero(entry, id));
    }
}

void HeroDateManager::AnalyzeHeroSkillInfoData(const Json& reply) {
    int number = kFirstSkillId;
    // The keys are strings, so walking skills_ meets "10" before "2"; look skills up by id rather
    // than rely on the map's order.
    for (const Json& entry : reply["data"]["hero_skill"]) skills_.emplace(std::to_string(number++), readSkill(entry));
}

void HeroDateManager::AnalyzeHeroHelpfulData(const Json& reply) {
    for (const Json& entry : reply["data"]["hero_assist"]) assists_.push_back(readAssist(entry));
}

void HeroDateManager::AnalyzeHeroAltarData(const Json& reply) {
    const Json& altar = reply["data"]["military"]["hero_altar"];
    // This clears more than the caps: the altar's level and its copy of the roster go too, so they
    // have to be set after this call. The roster in owned_ is untouched, and RefreshHeroList()
    // without arguments copies it back.
    altar_ = {};
    // The cap for altar level 3 is at position 2.
    altar_.setHeroAltarDataVector(readLevels(altar, altar["max_level"].asInt(),
                                             [](const Json& level) { return level["hero_level_cap"].asInt(); }));
}

SpriteFrame* HeroDateManager::getHeroImage(const std::string& id) const {
    return numberedFrame("heropictures_", kind(id).ImageID);
}

SpriteFrame* HeroDateManager::getHeroName(const std::string& id) const {
    return numberedFrame("heroname_", kind(id).ImageID);
}

SpriteFrame* HeroDateManager::getHeroListImage(const std::string& id) const {
    return loggedFrame("heroupgrade_", kind(id).ImageID);
}

SpriteFrame* HeroDateManager::getHeroFightListImage(const std::string& id) const {
    // The prefix has to match the frame names letter for letter; the battle's hero bar measures
    // its cells with "hreofight_0.png".
    return loggedFrame("hreofight_", kind(id).ImageID);
}

SpriteFrame* HeroDateManager::getHeroAttackTypeImage(const std::string& id) const {
    // Numbered by attack type, not by ImageID, so kinds with the same attack type share one
    // picture.
    return loggedFrame("HeroSkill_", kind(id).HeroAttackType);
}
