#pragma once

// The rows of the clan lists and the headers above them. They only display; their buttons belong to the list.

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildFindClan;
struct LumoBuildFindClanLoader : LumoBuildLoaderInterface<LumoBuildFindClan> {};

/// A clan that the search has found.
class LumoBuildFindClan : public LumoBuilderInterface<LumoBuildFindClan, LumoBuildFindClanLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildFindClan";
    void setUp(int index);
};

class LumoBuildJoinClan;
struct LumoBuildJoinClanLoader : LumoBuildLoaderInterface<LumoBuildJoinClan> {};

/// A recommended clan.
class LumoBuildJoinClan : public LumoBuilderInterface<LumoBuildJoinClan, LumoBuildJoinClanLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildJoinClan";
    void setUp(int index);
};

class LumoBuildTopClans;
struct LumoBuildTopClansLoader : LumoBuildLoaderInterface<LumoBuildTopClans> {};

/// A clan of the ranking.
class LumoBuildTopClans : public LumoBuilderInterface<LumoBuildTopClans, LumoBuildTopClansLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTopClans";
    void setUp(int index);
};

class LumoBuildTopClanInfo;
struct LumoBuildTopClanInfoLoader : LumoBuildLoaderInterface<LumoBuildTopClanInfo> {};

/// The artwork above the clan ranking.
class LumoBuildTopClanInfo : public LumoBuilderInterface<LumoBuildTopClanInfo, LumoBuildTopClanInfoLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildTopClanInfo";
};

class LumoBuildClanInfo;
struct LumoBuildClanInfoLoader : LumoBuildLoaderInterface<LumoBuildClanInfo> {};

/// The head of a clan's page, from the hub's `clanInfo`.
class LumoBuildClanInfo : public LumoBuilderInterface<LumoBuildClanInfo, LumoBuildClanInfoLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildClanInfo";
    void setUp();
};
