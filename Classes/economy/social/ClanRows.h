#pragma once

// The rows of the clan lists and the headers above them. They only display; their buttons belong to the list.

#include "economy/host/LumoBuilderInterface.h"

/// A clan that the search has found.
class LumoBuildFindClan : public LumoBuilderInterface<LumoBuildFindClan> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildFindClan";
    void setUp(int index);
};

/// A recommended clan.
class LumoBuildJoinClan : public LumoBuilderInterface<LumoBuildJoinClan> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildJoinClan";
    void setUp(int index);
};

/// A clan of the ranking.
class LumoBuildTopClans : public LumoBuilderInterface<LumoBuildTopClans> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTopClans";
    void setUp(int index);
};

/// The artwork above the clan ranking.
class LumoBuildTopClanInfo : public LumoBuilderInterface<LumoBuildTopClanInfo> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTopClanInfo";
};

/// The head of a clan's page, from the hub's `clanInfo`.
class LumoBuildClanInfo : public LumoBuilderInterface<LumoBuildClanInfo> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildClanInfo";
    void setUp();
};
