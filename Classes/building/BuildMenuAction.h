#pragma once

#include <vector>

class TileMapSprite;

/// What a button of the action menu does. Tutorial scripts name a button by its number.
enum class BuildMenuAction {
    Info = 0,
    Upgrade = 1,
    AskClanTroops = 2,
    ClanWindow = 3,
    TrainTroops = 5,
    Spells = 8,
    CancelWork = 9,
    FinishWithGems = 10,
    CollectIron = 11,
    CollectOil = 12,
    Remove = 13,
    Laboratory = 14,
    HeroAltar = 15,
};

/// What the player can do with the object here and now, in the order of the row.
std::vector<BuildMenuAction> actionsFor(const TileMapSprite& object);

const char* buttonPictureOf(BuildMenuAction action);
