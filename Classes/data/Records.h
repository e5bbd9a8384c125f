#pragma once

// The plain records that the hub fills from the server's replies and the screens read.

#include <string>
#include <vector>

/// A player in a friend list, a ranking or a clan's member list.
struct struct_playerInfo {
    std::string uid;
    int level = 0;
    std::string nick_name;
    int cup = 0;
    std::string clan_name;
    std::string clan_id;
    int clan_flag = 0;
    int auth = 0;  ///< a ClanRole
    bool self = false;
};

struct struct_clan {
    std::string clan_name;
    std::string desc;
    std::string clan_id;
    int total_cup = 0;
    int members = 0;
    int max_members = 0;
    int flag = 0;
};

/// An inbox message. Its type ("friend", "clan", "package", "hero", "msg" or a reward) decides which fields are filled.
struct struct_message {
    std::string type;
    std::string message;
    std::string uid;
    std::string nick_name;
    int level = 0;
    int cup = 0;
    std::string clan_name;
    std::string clan_id;
    int clan_flag = 0;
    int rid = 0;
    std::string format_time;
    std::string pack_type;
    std::string hero;
    int heroSkillPoints = 0;  ///< skill books given instead of a hero the player already has
    bool hasHero = false;
    bool isText = false;
    int gem = 0;
};

/// So many troops, spells or heroes of one kind and level.
struct struct_clanArmy {
    std::string name;
    int count = 0;
    int level = 0;

    bool operator==(const struct_clanArmy&) const = default;
};

/// An attack on the player's base, as the battle log lists it.
struct struct_battleRecord {
    int oil = 0;
    int iron = 0;
    std::string attacker_nick_name;
    int cup = 0;
    int attack_time = 0;
    bool revenge = false;  ///< revenge is still possible
    std::string attacker_id;
    int stars = 0;
    bool clan_soldier = false;
    int attacker_level = 0;
    std::string clan_name;
    std::string clan_id;
    int clan_flag = 0;
    std::vector<struct_clanArmy> soldiers;
    std::vector<struct_clanArmy> spells;
};

/// One deployment of a replay.
struct struct_battleRecord_army {
    int m = 0;
    int n = 0;
    std::string kind;  ///< "soldiers", "special", "clan" or "hero"
    std::string name;
};

/// An entry of a stock or of a training queue.
struct struct_TrainingSomeType {
    std::string name;
    std::string category;  ///< "soldiers", "special" or "hero"
    int count = 0;

    bool operator==(const struct_TrainingSomeType&) const = default;
};

/// The `state` of a daily task, an achievement or the story task.
enum GoalState { kGoalDone = -1, kGoalInProgress, kGoalClaimable };

struct struct_task {
    std::string info;
    std::string name;
    std::string key;  ///< its member name in the server's "task" object
    int exp = 0;
    int gem = 0;
    int state = 0;
    int tid = 0;
    int cur_point = 0;
    int finish_point = 0;
};

struct struct_achievement {
    int state = 0;
    int gem = 0;
    int exp = 0;
    int stars = 0;
    int cur_point = 0;
    int finish_point = 0;
    std::string info;
};

/// The story task on the HUD.
struct struct_MainTask {
    std::string info;
    std::string simple_info;
    std::string title;
    std::string gift;
    int num = 0;
    int state = 0;
    int task_id = 0;
    int guide = 0;
};

struct struct_shop {
    std::string showname;
    std::string type;
    std::string name;
    std::string pic;
    int status = 0;
};
