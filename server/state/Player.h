#pragma once

#include <algorithm>
#include <array>

#include "state/Battles.h"
#include "state/Building.h"
#include "state/Shared.h"

namespace server {

struct Hero {
    int level = 1, skill = 1;
    bool defends = false;
    /// When a lent hero leaves.
    std::optional<Seconds> overTime;

    bool hasLeft(Seconds now) const { return overTime && *overTime <= now; }

    SAVED_FIELDS(Hero, level, skill, defends, overTime);
};

/// An entry of the inbox.
struct Message {
    /// "friend", "clan", "package", "hero", "msg" or "reward".
    std::string type;
    /// The sending player, or else any id that is unique among the messages of this type.
    std::string id;
    std::string text;
    Seconds time = 0;
    int gems = 0;
    std::string hero, packType;
    /// For an invitation, the network that its sender asked from, by which a player's invitations are shared out;
    /// none in those saved before it was kept, nor in other messages, whose records stay as they were saved.
    std::optional<std::string> network;

    SAVED_FIELDS(Message, type, id, text, time, gems, hero, packType, network);
};

/// A line that the next heartbeat floats over the map; the game then fetches its inbox again.
struct Notice {
    /// "friend", "clan", "notice" or "announcement".
    std::string kind;
    std::string text;

    SAVED_FIELDS(Notice, kind, text);
};

/// What tasks and achievements are measured by and what has been claimed; see play/Progress.h.
struct Progress {
    std::map<std::string, std::int64_t> deeds, deedsToday;
    int day = 0;
    /// The keys of today's tasks.
    std::vector<std::string> claimedTasks;
    /// By achievement number.
    std::map<std::string, int> claimedTiers;
    int claimedMainTasks = 0;

    SAVED_FIELDS(Progress, deeds, deedsToday, day, claimedTasks, claimedTiers, claimedMainTasks);
};

/// Days are numbered as by dayOf().
struct SignIn {
    /// Those signed lately.
    std::vector<int> days;
    /// By a milestone's length, the day on which it last paid.
    std::map<std::string, int> milestonesPaid;

    SAVED_FIELDS(SignIn, days, milestonesPaid);
};

/// A stack in the inventory.
struct Item {
    std::string name;
    int count = 1;
    bool isNew = false;
    std::optional<Seconds> expiry;

    SAVED_FIELDS(Item, name, count, isNew, expiry);
};

struct Membership {
    enum Role { kCommander = 0, kCaptain = 1, kMember = 2 };

    std::string clanId;
    int role = kMember;

    SAVED_FIELDS(Membership, clanId, role);
};

struct Player {
    /// A running game sends a heartbeat every half minute, so one that has been silent for longer has gone.
    static constexpr Seconds kOnlineSpan = 2 * kMinute;
    /// The longest that the game of a battle still going can leave his account unheard: the whole battle had none of
    /// its heartbeats come through (30 s of preparation and 3 minutes of battle); one stay in the background, which
    /// takes the battle up where it was if it lasted less than 3 minutes and sends its result at once otherwise; the
    /// result's three tries of up to a minute each; and the next heartbeat after it, which proves the password of a
    /// result sent from another network. An open attack ends once its game has been silent for longer: no game of
    /// it can send a result after that.
    static constexpr Seconds kLongestSilentBattle = (30 + 3 * kMinute) + 3 * kMinute + 3 * kMinute + 30;

    /// The number by which other players know this one; account names stay private.
    std::string id;
    std::string nickname;
    /// False until the tutorial has been played.
    bool registered = true;
    /// Set for the computer's players, whose bases are generated from it; see play/Residents.h.
    std::optional<int> residentSeed;
    Seconds lastSeen = 0;
    std::string device;

    int oil = 0, iron = 0, gems = 0, skillBooks = 0;
    int level = 1, exp = 0, cups = 0;
    Seconds shieldEnd = 0;

    Town town;
    std::vector<std::array<int, 2>> tombs;
    int theme = 1;
    Seconds lastGrowth = 0;

    Counts troops, spells;
    /// A kind that is left out has level 1.
    Counts research;
    ClanTroops clanTroops;
    std::map<std::string, Hero> heroes;
    /// Makes the next heartbeat carry the roster.
    bool heroesChanged = false;

    std::optional<OpenAttack> attack;
    /// Where his raids on other players stand against the pace of a game: the moment by which they would all have
    /// come at one a second (play/Battle.cpp). None until he has raided one, so that the others' records stay as
    /// they were.
    std::optional<Seconds> raidPace;
    /// The newest first.
    std::vector<Raid> raids;
    int unseenRaids = 0;
    /// One for each level reached; the first is the tutorial's.
    std::vector<MissionRecord> missions;
    Progress progress;
    SignIn signIn;
    std::vector<Item> items;

    std::optional<Membership> clan;
    /// From when on the clan may be asked for troops again.
    Seconds clanRequestTime = 0;
    std::vector<std::string> friends;
    /// Shared with the undo's copy until a request changes it: strangers fill it, and most of his requests leave it be.
    Shared<std::vector<Message>> inbox;
    std::vector<Notice> notices;
    bool usedInviteCode = false;

    /// When his game stops counting as online, unless it is heard from again.
    Seconds onlineUntil() const { return lastSeen + kOnlineSpan; }
    bool isOnline(Seconds now) const { return now < onlineUntil(); }
    bool isShielded(Seconds now) const { return now < shieldEnd; }
    /// From when he is neither online nor shielded, as things stand.
    Seconds unguardedFrom() const { return std::max(onlineUntil(), shieldEnd); }
    /// When his open attack ends, as a login would end it, unless his account is heard from again; none without one.
    std::optional<Seconds> attackLapsesAt() const {
        if (!attack) return std::nullopt;
        return std::max(lastSeen, attack->lastHeard.value_or(lastSeen)) + kLongestSilentBattle;
    }

    // clang-format off
    SAVED_FIELDS(Player,
        id, nickname, registered, residentSeed, lastSeen, device,
        oil, iron, gems, skillBooks, level, exp, cups, shieldEnd,
        town, tombs, theme, lastGrowth,
        troops, spells, research, clanTroops, heroes, heroesChanged,
        attack, raidPace, raids, unseenRaids, missions, progress, signIn, items,
        clan, clanRequestTime, friends, inbox, notices, usedInviteCode);
    // clang-format on
};

}  // namespace server
