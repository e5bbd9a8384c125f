#pragma once

namespace engine {
class Node;
}

/// What the town HUD shares with the tutorial's reduced copy of it: the tags of their layouts and the player's figures.
namespace homeHud {

enum Widget {
    kNickname = 0,
    kLevel = 1,
    kTrophies = 2,
    kIronCapacity = 3,
    kOilCapacity = 4,
    kIron = 5,
    kOil = 6,
    kShieldAnchor = 7,
    kWorkers = 8,
    kGems = 10,
    kExperience = 11,
    kExperienceBar = 12,
    kIronBar = 13,
    kOilBar = 14,
    kTaskBadge = 15,
    kAchievementBadge = 16,
    kRecordsBadge = 17,
    kIronIcon = 98,
    kShield = 101,
    kMenu = 1000,
    kTaskPanel = 1001,
};

/// The items of the menu.
enum Button {
    kShieldShop = 0,
    kResourceShop = 1,
    kAttack = 3,
    kShop = 4,
    kFriends = 5,
    kAchievements = 6,
    kRecords = 7,
    kSettings = 8,
    kRankings = 9,
    kClanBoard = 10,
    kInventory = 11,
    kDailyTasks = 12,
    kHeroDraw = 13,
    kFold = 19,
    kChat = 20,
    kMainTask = 21,
    kNoticeBoard = 22,
    kSignIn = 23,
};

/// Level, workers, gems and experience.
void showCounts(engine::Node* hud);
/// Those, the nickname, the stocks with their capacities, and the three bars, without animation.
void showAllFigures(engine::Node* hud);
/// Ends the selection on the map, if there is one, and hides the building's action menu.
void deselectBuilding();

}  // namespace homeHud
