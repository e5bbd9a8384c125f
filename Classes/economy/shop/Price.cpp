/*
 * Tells whether the player can pay a price and which picture stands for its currency.
 */
#include "economy/shop/Price.h"

#include "data/GameConstants.h"
#include "economy/shop/resourceFunction.h"
#include "sprite/TileMapSprite.h"

bool Price::isAffordable() const {
    SpendRequest request;
    request.cost = amount;
    request.currency = currency;
    // Owning exactly the amount counts: 100 owned against a price of 100 leaves 0 missing.
    return request.missing() <= 0;
}

const char* Price::icon() const {
    switch (currency) {
        case ResourceType::Oil: return GameConstants::OilXPicture;
        case ResourceType::Iron: return GameConstants::SteelXPicture;
        default: return GameConstants::FarmersPicture;
    }
}
