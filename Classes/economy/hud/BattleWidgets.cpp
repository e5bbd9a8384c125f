/*
 * Builds the unit cards and formats the figures that several battle panels show. A card carries
 * its count in a tagged label, so showCountOnCard() can change the number later without rebuilding
 * the card.
 */
#include "economy/hud/BattleWidgets.h"

#include <fmt/core.h>

#include <algorithm>
#include <span>

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace {

constexpr int kCountLabel = 1;
constexpr int kHighestBadge = 5;

/// The pictures are numbered in the order of the kinds.
Sprite* pictureAmong(std::span<const char* const> kinds, const char* stem, const std::string& name) {
    // The position in the list is the number in the file name: the third troop code gives
    // "lm_2.png".
    const auto kind = std::find(kinds.begin(), kinds.end(), name);
    return kind != kinds.end() ? Sprite::create(fmt::format("{}_{}.png", stem, kind - kinds.begin())) : nullptr;
}

}  // namespace

Sprite* createUnitCard(const struct_TrainingSomeType& entry) {
    Sprite* card = entry.category == "soldiers"  ? pictureAmong(GameConstants::TroopCodes, "lm", entry.name)
                   : entry.category == "special" ? pictureAmong(GameConstants::SpellCodes, "mm", entry.name)
                                                 : nullptr;
    if (!card) return nullptr;

    // There are badges for 0 to 5, so a unit at level 7 gets "lv_5.png".
    const int level = std::clamp(hub().getArmyLv(entry.name), 0, kHighestBadge);
    addPicture(card, fmt::format("lv_{}.png", level), 0.95f, 0.07f)->setAnchor({1, 0});
    place(card, getNumberLable(""), 0.05f, 0.07f, 0, kCountLabel)->setAnchor({0, 0});
    showCountOnCard(card, entry.count);
    return card;
}

void showCountOnCard(Node* card, int count) { setText(card->child(kCountLabel), fmt::format("x{}", count)); }

// Stars are only switched on here, never off, so they must start out hidden. A star without a
// child is skipped.
void showBattleStars(Node* holder) {
    for (int star = 0; star < hub().getBattleStar(); ++star)
        if (Node* lit = holder->child(star)) lit->setVisible(true);
}

std::string destructionText() { return fmt::format("{}%", hub().getRobPer()); }
