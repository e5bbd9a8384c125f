#pragma once

// The rows of the player lists. They only display; their buttons belong to the list.

#include "economy/host/LumoBuilderInterface.h"

struct struct_playerInfo;

/// A friend, or a player who was found or recommended as one.
class LumoBuildFriends : public LumoBuilderInterface<LumoBuildFriends> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildFriends";
    void setUp(const struct_playerInfo& player);
};

/// A player of the ranking.
class LumoBuildTopPlayers : public LumoBuilderInterface<LumoBuildTopPlayers> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTopPlayers";
    void setUp(int index);
};

/// A member on a clan's page.
class LumoBuildClan : public LumoBuilderInterface<LumoBuildClan> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildClan";
    void setUp(int index);
};
