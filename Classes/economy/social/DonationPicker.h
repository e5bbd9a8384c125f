#pragma once

#include <string>

#include "json/Json.h"
#include "scene/Sprite.h"
#include "widgets/MenuItem.h"

/// The panel beside a troop request on the clan board: a button for each kind of troop, and how far the request is met.
class DonationPicker : public engine::Sprite {
public:
    /// How many troops a player may give to one request.
    static constexpr int kSendLimit = 5;

    /// A troop button's tag is its index in GameConstants::TroopCodes.
    DonationPicker(const engine::Json& request, const engine::MenuItem::Handler& onTroop,
                   engine::MenuItem::Handler onClose);

    /// Who asked. The feed may change under an open picker, so it does not go by the row.
    const std::string& memberId() const { return memberId_; }
    bool takesMore() const { return sendCount_ < kSendLimit && filled_ < capacity_; }
    /// Shows the request as it stands now, and the player's stock.
    void refresh(const engine::Json& request);

private:
    void addTroop(int kind, const engine::MenuItem::Handler& onTroop);
    void addBar(int fillTag, const char* caption, float height);
    void showBar(int fillTag, int value, int limit);

    const std::string memberId_;
    const int capacity_;
    int filled_ = 0, sendCount_ = 0;
};
