#pragma once

// What the battle's HUDs and its result panel have in common.

#include <string>

#include "data/Records.h"
#include "scene/Sprite.h"

inline constexpr char kClanTroopsCard[] = "lm_10.png";

/// The picture of a troop or a spell with its count and research level. Null for a hero or an unknown kind.
engine::Sprite* createUnitCard(const struct_TrainingSomeType& entry);
void showCountOnCard(engine::Node* card, int count);

/// Shows the children tagged 0, 1 and 2 for the stars won so far.
void showBattleStars(engine::Node* holder);
/// The share of the base that has been destroyed: "55%".
std::string destructionText();
