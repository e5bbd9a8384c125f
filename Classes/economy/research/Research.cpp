/*
 * Starts, shows and finishes a laboratory's research. Payments go through the spending gate
 * together with the action to perform, and the countdown on the laboratory tells whether research
 * is running.
 */
#include "economy/research/Research.h"

#include "GemPrices.h"
#include "data/GameTimer.h"
#include "economy/research/UnitCard.h"
#include "economy/shop/resourceFunction.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

// Null for a missing laboratory as well as for one without a timer, so callers need a single
// check.
const GameTimer* countdownOf(const TileMapSprite* laboratory) { return laboratory ? laboratory->getTimer() : nullptr; }

}  // namespace

void payForResearch(TileMapSprite* laboratory, UnitKind kind) {
    if (!laboratory) return;
    const UnitFamily& family = *kind.family;
    spending().executeCostResource(kind.researchPrice().amount, family.currency, laboratory, family.researchAction,
                                   Json(family.category, kind.id()));
}

void showResearchProgress(Node& panel, const TileMapSprite* laboratory, UnitKind kind) {
    const GameTimer* countdown = countdownOf(laboratory);
    // Without a countdown the card shows a time of 0 and the price for it.
    const float left = countdown ? countdown->getTime() : 0;
    UnitCard(panel, kind).showProgress(GameTimer::getTimeToString(left), getGamfromTime(left));
}

void finishResearchWithGems(TileMapSprite* laboratory) {
    const GameTimer* countdown = countdownOf(laboratory);
    if (!countdown) return;
    // Priced at the moment of the call, so the sum can differ from the one on the card.
    spending().executeCostResource(getGamfromTime(countdown->getTime()), ResourceType::Gem, laboratory,
                                   NorlmalResourceFunction::FinishResearch);
}
