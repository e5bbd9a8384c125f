/*
 * Turns the server's JSON replies into the records and fields that DataManager keeps. List replies
 * go through readList and one small reader per record type, and the result replaces the former
 * vector whole. The two dump methods for player and enemy branch on gamePlace_, so the place must
 * be set before either one runs. Achievements and daily tasks are instead updated inside vectors
 * that already exist, so those must be filled before refeshAchiTask can have an effect.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <cstdlib>

#include "app/ShareClass.h"
#include "economy/hero/HeroDateManager.h"
#include "economy/host/LumoBuildLayer.h"

using namespace engine;

namespace {

constexpr int kClanMemberLimit = 50;

// The record type is deduced from what the reader returns. The list stands in for an entry inside
// decltype, which works because both are Json and nothing is evaluated there. The order of the
// entries is kept, and an empty list gives an empty vector.
template <class Read>
auto readList(const Json& entries, Read read) {
    std::vector<decltype(read(entries))> records;
    records.reserve(entries.size());
    for (const Json& entry : entries) records.push_back(read(entry));
    return records;
}

/// For the objects whose keys are numbers.
int keyAsNumber(const Json& entry) { return std::atoi(entry.name().c_str()); }

// The key of the id is a parameter because friend lists store it under "fid", while clan members
// and the top players use "uid".
struct_playerInfo readPlayer(const Json& entry, const char* idKey) {
    return {.uid = entry[idKey].asString(),
            .level = entry["level"].asInt(),
            .nick_name = entry["nick_name"].asString(),
            .cup = entry["cup"].asInt(),
            .self = entry["self"].asBool()};
}

struct_playerInfo readPlayerWithClan(const Json& entry, const char* idKey) {
    struct_playerInfo player = readPlayer(entry, idKey);
    player.clan_name = entry["clan_name"].asString();
    player.clan_id = entry["clan_id"].asString();
    player.clan_flag = entry["clan_flag"].asInt();
    return player;
}

struct_playerInfo readFriend(const Json& entry) { return readPlayerWithClan(entry, "fid"); }

// The clan fields keep their defaults here, since requestClanPlayer stores the clan's own data
// once in clanInfo.
struct_playerInfo readClanMember(const Json& entry) {
    struct_playerInfo member = readPlayer(entry, "uid");
    member.auth = entry["auth"].asInt();
    return member;
}

// The key of the flag varies with the reply: the clan ranking calls it "clan_flag", the
// recommended and searched clans call it "flag".
std::vector<struct_clan> readClans(const Json& entries, const char* flagKey) {
    return readList(entries, [flagKey](const Json& entry) {
        return struct_clan{.clan_name = entry["clan_name"].asString(),
                           .clan_id = entry["clan_id"].asString(),
                           .total_cup = entry["total_cup"].asInt(),
                           .members = entry["members"].asInt(),
                           .max_members = entry["max_members"].asInt(),
                           .flag = entry[flagKey].asInt()};
    });
}

// Ownership of the hero is looked up while the message is read and then stored. A hero gained
// later does not change messages already in the list; they must be read again through
// requestMessage. The skill points are filled in only for a hero the player has, otherwise they
// keep their default.
void readHeroGift(struct_message& message, const Json& entry) {
    const HeroDateManager* heroes = HeroDateManager::GetInstance();
    message.hero = entry["hero"].asString();
    message.uid = entry["uid"].asString();
    message.hasHero = heroes->isHaveHero(message.hero);
    if (message.hasHero) message.heroSkillPoints = heroes->getHeroRecoverSkillPoint(message.hero);
}

void readSender(struct_message& message, const Json& entry) {
    message.uid = entry["uid"].asString();
    message.nick_name = entry["nick_name"].asString();
    message.level = entry["level"].asInt();
    message.cup = entry["cup"].asInt();
    message.clan_name = entry["clan_name"].asString();
    message.clan_id = entry["clan_id"].asString();
    message.clan_flag = entry["clan_flag"].asInt();
}

// The type decides which fields are filled, and the others keep their defaults, so check the type
// before using a field. A "package" has no sender, for example, and a "msg" has little more than
// its rid and the isText mark.
struct_message readMessage(const Json& entry) {
    struct_message message{.type = entry["type"].asString(), .message = entry["message"].asString()};
    if (message.type == "package") {
        message.rid = entry["rid"].asInt();
        message.format_time = entry["format_time"].asString();
        message.pack_type = entry["pack_type"].asString();
    } else if (message.type == "hero") {
        readHeroGift(message, entry);
    } else if (message.type == "msg") {
        message.rid = entry["rid"].asInt();
        message.isText = true;
    } else {
        readSender(message, entry);
        // A "friend" or "clan" message ends with the sender's data. Any other type that reaches
        // this branch, including one not named in this function, also gets a gem amount.
        if (message.type != "friend" && message.type != "clan") message.gem = entry["gem"].asInt();
    }
    return message;
}

/// The battle log writes a kind as `"tank": {"<count>": level}`.
struct_clanArmy readUsedKind(const Json& kind) {
    // `"tank": {"5": 3}` becomes name "tank", count 5, level 3. Just the first inner pair is read,
    // so a kind used at two levels cannot be expressed in one entry.
    return {.name = kind.name(), .count = keyAsNumber(kind[0]), .level = kind[0].asInt()};
}

struct_battleRecord readBattleRecord(const Json& entry) {
    return {.oil = entry["oil"].asInt(),
            .iron = entry["iron"].asInt(),
            .attacker_nick_name = entry["attacker_nick_name"].asString(),
            .cup = entry["cup"].asInt(),
            .attack_time = entry["attack_time"].asInt(),
            .revenge = entry["revenge"].asBool(),
            .attacker_id = entry["attacker_id"].asString(),
            .stars = entry["stars"].asInt(),
            .clan_soldier = entry["clan_soldier"].asBool(),
            .attacker_level = entry["attacker_level"].asInt(),
            .clan_name = entry["clan_name"].asString(),
            .clan_id = entry["clan_id"].asString(),
            .clan_flag = entry["clan_flag"].asInt(),
            .soldiers = readList(entry["soldiers"], readUsedKind),
            .spells = readList(entry["spells"], readUsedKind)};
}

}  // namespace

void DataManager::dumpUID() { uid_ = ShareClass::getInstance()->getUID(); }

// Fills the state for the base about to be shown, the player's own or a friend's. The stocks are
// read first because readOwnProfile copies them. In a friend's town iron_ and oil_ hold the
// friend's amounts, while selfIron_ and selfOil_ still hold the player's.
void DataManager::dumpUserBasicInfo(const Json& data) {
    iron_ = data["iron"].asInt();
    oil_ = data["oil"].asInt();
    exp_ = data["exp"].asInt();
    if (data.has("skill_points")) skillBook_ = data["skill_points"].asInt();
    // The reply gives the moment the protection ends, but the field holds the seconds left. An end
    // at 5000 with the server clock at 4400 gives 600, and an end already past gives 0 instead of
    // a negative time.
    protectTime_ = static_cast<int>(std::max<int64_t>(0, data["protect_time"].asInt64() - getServerTime()));

    // The friend's cups, level and name go to separate fields, so that a visit does not overwrite
    // the player's own.
    if (gamePlace_ == GamePlace::Friend) {
        firendCup_ = data["cup"].asInt();
        firendLevel_ = data["level"].asInt();
        firendNickName_ = data["nick_name"].asString();
    } else {
        readOwnProfile(data);
    }

    // A missing "clan" key means no clan. The id then becomes kNoClan, the value that
    // requestServerData_clanRank tests before it sends anything.
    const bool inClan = data.has("clan");
    clanId_ = inClan ? data["clan"].asString() : kNoClan;
    clanAuth_ = inClan ? data["clan_auth"].asInt() : kNoClanRole;
    clanFlag_ = inClan ? data["clan_flag"].asInt() : -1;

    // The map binds the workers to their jobs and refills the stocks as it reads the base.
    maxWorker_ = data["max_worker"].asInt();
    busyWorker_ = 0;
    // One empty slot per worker. assign drops the former slots, so no job from the last base
    // survives, and the clamp keeps a negative count from turning into a huge size.
    workerVector.assign(std::max(0, maxWorker_), {});
    // These lists and sums must start empty. The map adds to them, and leftovers from the last
    // base would be counted twice.
    tombVector.clear();
    armyVector.clear();
    magicVector.clear();
    attackHeroVector.clear();
    allArmySpace_ = allMagicSpace_ = allClanArmySpace_ = 0;
}

// Relies on dumpUserBasicInfo having set oil_ and iron_ just before. The uid and the spread code
// are optional in the reply, and the earlier values stay when they are absent.
void DataManager::readOwnProfile(const Json& data) {
    if (data.has("uid")) gid_ = data["uid"].asString();
    selfOil_ = oil_;
    selfIron_ = iron_;
    cup_ = data["cup"].asInt();
    level_ = data["level"].asInt();
    nickName_ = data["nick_name"].asString();
    sequenceId_ = data["sequence_id"].asInt();
    selfMaxOil_ = data["max_oil"].asInt();
    selfMaxIron_ = data["max_iron"].asInt();
    gem_ = data["gem"].asInt();
    clanRequest_ = data["clan_request_time"].asInt64();
    if (data.has("spread_code")) {
        spreadCode_ = data["spread_code"].asString();
        ShareClass::getInstance()->setInviteCode(spreadCode_);
    }
}

// A mission names its enemy's fields without a prefix and has no cups to win or lose, hence the
// zeros. Against another player the reply uses "other_" and "self_" keys, which readOpponent
// handles.
void DataManager::dumpEnemyBasicInfo(const Json& userData) {
    if (gamePlace_ == GamePlace::Mission) {
        enemyNickname_ = userData["nickname"].asString();
        enemyOil_ = userData["oil"].asInt();
        enemyIron_ = userData["iron"].asInt();
        enemyLv_ = userData["level"].asInt();
        enemyCup_ = selfCup_ = 0;
        receiveSkillBooks_ = userData["skill_points"].asInt();
    } else {
        readOpponent(userData);
    }
    battleMaxOil_ = userData["self_max_oil"].asInt();
    battleMaxIron_ = userData["self_max_iron"].asInt();
    // The place is tested first, so outside Search the award is false whatever the reply holds.
    isattackAward_ = gamePlace_ == GamePlace::Search && userData["attack_award"].asBool();
    resetBattle();
}

void DataManager::readOpponent(const Json& userData) {
    enemyUid_ = userData["other_uid"].asString();
    enemyNickname_ = userData["other_nickname"].asString();
    enemyOil_ = userData["other_oil"].asInt();
    enemyIron_ = userData["other_iron"].asInt();
    enemyLv_ = userData["other_level"].asInt();
    enemyCup_ = userData["other_cup"].asInt();
    selfCup_ = userData["self_cup"].asInt();
    // The player's own stocks are refreshed too. They are written straight to the fields, so
    // neither the notification nor the spreading over storages that setOil and setIron perform
    // happens here.
    oil_ = userData["self_oil"].asInt();
    iron_ = userData["self_iron"].asInt();
    // Search takes the skill books from the reply and Revenge grants none. In any other place that
    // reaches this method the earlier value stays.
    if (gamePlace_ == GamePlace::Search) receiveSkillBooks_ = userData["get_skill_points"].asInt();
    if (gamePlace_ == GamePlace::Revenge) receiveSkillBooks_ = 0;
}

// Friend lists arrive as the bare list, whereas the rankings and clan lists sit under a named key
// of the reply.
void DataManager::requestGetFirend(const Json& friends) { friendVector = readList(friends, readFriend); }

void DataManager::requestGetRecomendFirend(const Json& friends) {
    recommendFriendVector = readList(friends, readFriend);
}

void DataManager::requestTopPlayer(const Json& data) {
    topPlayerVector = readList(data["top_players"], [](const Json& entry) { return readPlayerWithClan(entry, "uid"); });
}

void DataManager::requestTopClanRank(const Json& data) { topClanVector = readClans(data["top_clans"], "clan_flag"); }

void DataManager::requestRecommandClan(const Json& data) { recommendClanVector = readClans(data["clans"], "flag"); }

void DataManager::requestSearchClan(const Json& data) { searchClanVector = readClans(data["clans"], "flag"); }

void DataManager::requestClanPlayer(const Json& data) {
    clanInfo.clan_name = data["clan_name"].asString();
    clanInfo.desc = data["desc"].asString();
    clanInfo.total_cup = data["total_cup"].asInt();
    // The member count is the length of the list received, and the limit is the constant above
    // rather than a value from the reply.
    clanInfo.members = data["members"].size();
    clanInfo.max_members = kClanMemberLimit;
    clanInfo.flag = data["flag"].asInt();
    clanMemberVector = readList(data["members"], readClanMember);
}

void DataManager::requestClanRecord(const Json& data) {
    // The entries are taken over as they come, without a reader that picks out fields.
    clanRecordVector.assign(data["message"].begin(), data["message"].end());
}

void DataManager::requestMessage(const Json& data) {
    messageVector = readList(data, readMessage);
    if (gamePlace_ == GamePlace::Home) UpdatePlayInfo();
}

void DataManager::requestBattleRecord(const Json& data) {
    battleRecordVector = readList(data["record"], readBattleRecord);
    showBattlerecordIndex_ = data["last_record_num"].asInt();
}

// Assigns a whole new record, so a field that is not named here falls back to its default instead
// of keeping its old value. gettask works the same way.
void DataManager::getAchievement(struct_achievement& achievement, const Json& entry) {
    const Json& reward = entry["gifts"]["common"];
    achievement = {.state = entry["state"].asInt(),
                   .gem = reward["gem"].asInt(),
                   .exp = reward["exp"].asInt(),
                   .stars = entry["stars"].asInt(),
                   .cur_point = entry["cur_point"].asInt(),
                   .finish_point = entry["finish_point"].asInt(),
                   .info = entry["info"].asString()};
}

void DataManager::gettask(struct_task& task, const Json& entry) {
    const Json& reward = entry["gifts"]["common"];
    task = {.info = entry["info"].asString(),
            .name = entry["name"].asString(),
            .key = entry.name(),
            .exp = reward["exp"].asInt(),
            .gem = reward["gem"].asInt(),
            .state = entry["state"].asInt(),
            .tid = entry["tid"].asInt(),
            .cur_point = entry["cur_point"].asInt(),
            .finish_point = entry["finish_point"].asInt()};
}

// Achievements are matched by position and tasks by key. Entries that match nothing are skipped,
// and neither vector grows.
void DataManager::refeshAchiTask(const Json& reply) {
    for (const Json& entry : reply["data"]["achievement"]) {
        const int number = keyAsNumber(entry);
        // The keys count from 1 and the vector from 0, so "3" updates element 2. A key without
        // leading digits reads as 0 and is refused here, as is a number beyond the last element.
        if (number >= 1 && number <= std::ssize(achievementVector))
            getAchievement(achievementVector[number - 1], entry);
    }
    for (const Json& entry : reply["data"]["task"]) {
        for (struct_task& task : taskVector) {
            if (task.key == entry.name()) gettask(task, entry);
        }
    }
}

void DataManager::refeshMainTask(const Json& reply) {
    const Json& task = reply["data"]["main_task"];
    // A reply without a main task leaves the current one, and the layer that shows it, untouched.
    if (task.empty()) return;
    mainTask = {.info = task["info"].asString(),
                .simple_info = task["simple_info"].asString(),
                .title = task["title"].asString(),
                .gift = task["gift"].asString(),
                .num = task["num"].asInt(),
                .state = task["state"].asInt(),
                .task_id = task["task_id"].asInt(),
                .guide = task["guide"].asInt()};
    LumoBuildLayer::shareLumoBuild()->refreshMainTaskLayer(mainTask);
}

int DataManager::checkisShowAchievementNum() const {
    return std::ranges::count(achievementVector, kGoalClaimable, &struct_achievement::state);
}

int DataManager::checkisShowTaskNum() const {
    return std::ranges::count(taskVector, kGoalClaimable, &struct_task::state);
}
