#pragma once

// The rows of the player lists. They only display; their buttons belong to the list.

#include "economy/host/LumoBuilderInterface.h"

struct struct_playerInfo;

class LumoBuildFriends;
struct LumoBuildFriendsLoader : LumoBuildLoaderInterface<LumoBuildFriends> {};

/// A friend, or a player who was found or recommended as one.
class LumoBuildFriends : public LumoBuilderInterface<LumoBuildFriends, LumoBuildFriendsLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildFriends";
    void setUp(const struct_playerInfo& player);
};

class LumoBuildTopPlayers;
struct LumoBuildTopPlayersLoader : LumoBuildLoaderInterface<LumoBuildTopPlayers> {};

/// A player of the ranking.
class LumoBuildTopPlayers : public LumoBuilderInterface<LumoBuildTopPlayers, LumoBuildTopPlayersLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTopPlayers";
    void setUp(int index);
};

class LumoBuildClan;
struct LumoBuildClanLoader : LumoBuildLoaderInterface<LumoBuildClan> {};

/// A member on a clan's page.
class LumoBuildClan : public LumoBuilderInterface<LumoBuildClan, LumoBuildClanLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildClan";
    void setUp(int index);
};
