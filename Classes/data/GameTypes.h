#pragma once

#include <vector>

class TileMapSprite;

/// Map objects by kind. A list owns nothing; the hub takes an object out of its own lists when the object is freed.
using SpriteList = std::vector<TileMapSprite*>;

/// What the map scene shows. The numbers travel in the "changemap" notification.
enum class GamePlace { Home, Friend, Search, Revenge, Mission, Replay };

enum class GameStatus { NewPlayer, Playing };

enum class ResourceType { None = -1, Oil, Iron, Gem };

enum class WorkerCommand { Idle, Build, Upgrade, Clear };

/// The job of a building that gems finish at once.
enum class QuicklyFinishUseGold { Troops, Spells, Research, Construction };

/// The building that a tap tip points at.
enum class TIPS { IronStorage, OilStorage, Barracks };

/// Clan roles as the server numbers them.
enum ClanRole { kNoClanRole = -1, kClanCommander, kClanCaptain, kClanMember };

/// The clan id of a player who has no clan.
inline constexpr char kNoClan[] = "none";

/// What a cell of the occupancy grid holds.
enum GridCell { kCellScenery = -1, kCellFree, kCellBuilding, kCellWall };

/// The device platform laid out on 480 by 320, where screens rescale their labels.
inline constexpr int kSmallScreenPlatform = 5;
/// Platforms that differ only in a few pictures.
inline constexpr int kWidePhonePlatform = 3, kLowResolutionPlatform = 4;

/// Tiles along each side of the map, and cells along each side of the battle grid.
inline constexpr int kMapTiles = 46;
inline constexpr int kMapHalfTiles = 2 * kMapTiles;
