/*
 * Lays out a button for each troop kind and two bars, then keeps them in step with one troop
 * request. The constructor creates the number labels empty and ends in refresh(), which fills them
 * from the request and from the hub's stock. refresh() finds the nodes again by tag, so it must
 * use the same tag sums as addTroop() and addBar(). The request itself is not kept, only the
 * member's id, the capacity and the two running counts.
 */
#include "economy/social/DonationPicker.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"
#include "economy/social/ClanBoardParts.h"
#include "economy/social/SocialWidgets.h"

using namespace engine;
using namespace GameConstants;

namespace {

/// A bar's figures follow its fill; a kind's two counts are at their first tag plus the kind.
enum Tag { kSentBar = 0, kSpaceBar = 2, kFirstStock = 10, kFirstReceived = 20, kTroopMenu = 100 };

constexpr Color kUnavailable{128, 128, 128};

}  // namespace

// The capacity is read once, here. refresh() takes only the changing counts from a newer request.
DonationPicker::DonationPicker(const Json& request, const MenuItem::Handler& onTroop, MenuItem::Handler onClose)
    : Sprite(SpriteFrame::named("paibingkuang.png")),
      memberId_(request["uid"].asString()),
      capacity_(request["max_housing_space"].asInt()) {
    // Must come before the loop, since addTroop() looks this menu up by its tag.
    addChild(Menu::create(), 0, kTroopMenu);
    for (int kind = 0; kind < std::ssize(TroopCodes); ++kind) addTroop(kind, onTroop);
    addBar(kSentBar, "援兵数量:", 0.95f);
    addBar(kSpaceBar, "剩余数量:", 0.88f);
    addButton(this, ExitButton0Picture, ExitButton1Picture, 0.92f, 0.92f, std::move(onClose));
    refresh(request);
}

void DonationPicker::addTroop(int kind, const MenuItem::Handler& onTroop) {
    const Vec2 centre = clanBoard::troopPlace(this, kind, 0.65f);
    const Size size = child(kTroopMenu)
                          ->addAt(ImageItem::create(CcPictures[kind], CccPictures[kind], onTroop), centre, 0, kind)
                          ->size();

    // Stock sits on the button's lower left corner and the received count on its upper right. Kind
    // 3 gets the tags 13 and 23. An eleventh kind's stock would take tag 20, which is the first
    // received count.
    addAt(getNumberLable(""), centre - size.center(), 0, kFirstStock + kind)->setAnchor({0, 0});
    addAt(getNumberLable(""), centre + size.center(), 0, kFirstReceived + kind)->setAnchor({1, 1});
    // A level beyond the pictures shows the last badge and one below zero the first: with 8
    // pictures, level 12 gives index 7.
    const int level = std::clamp<int>(hub().getArmyLv(TroopCodes[kind]), 0, LevelBadgePictures.size() - 1);
    addAt(Sprite::create(LevelBadgePictures[level]), centre + size.at(0.5f, -0.4f))->setAnchor({1, 0});
}

void DonationPicker::addBar(int fillTag, const char* caption, float height) {
    addPicture(this, "number_0.png", 0.63f, height)->setAnchor({0, 0.5f});
    // Both pictures are anchored at the left, so scaling the fill in refresh() makes it grow
    // rightwards over its background.
    addPicture(this, "number_1.png", 0.63f, height, 0, fillTag)->setAnchor({0, 0.5f});
    place(this, getNumberLable(""), 0.75f, height, 0, fillTag + 1);

    Label* label = place(this, getLable(caption, 22), 0.44f, height);
    label->setAnchor({0, 0.5f});
    label->setColor(kBlack);
    shrinkToWidth(label, width() * 0.18f);
}

void DonationPicker::showBar(int fillTag, int value, int limit) {
    child(fillTag)->setScaleX(barScale(value, limit));
    setText(child(fillTag + 1), fmt::format("{}/{}", value, limit));
}

void DonationPicker::refresh(const Json& request) {
    // Both counts must be set before the loop, because takesMore() reads them for the buttons.
    sendCount_ = request["send_soldier_count"].asInt();
    filled_ = request["cur_housing_space"].asInt();
    showBar(kSentBar, sendCount_, kSendLimit);
    showBar(kSpaceBar, filled_, capacity_);

    for (int kind = 0; kind < std::ssize(TroopCodes); ++kind) {
        const int stock = hub().getArmCount(TroopCodes[kind]);
        const int housing = hub().getDataFromUserData("soldiers", TroopCodes[kind], "housing_space").asInt();
        // With capacity 20, 18 filled and 2 sent, a troop in stock that needs 2 spaces can be
        // given and one that needs 5 is greyed out. At 5 sent, no button is enabled.
        const bool canGive = takesMore() && stock > 0 && housing <= capacity_ - filled_;
        auto* button = find<MenuItem>({kTroopMenu, kind});
        button->setEnabled(canGive);
        button->setColor(canGive ? kWhite : kUnavailable);
        setText(child(kFirstStock + kind), fmt::format("x{}", stock));
        setText(child(kFirstReceived + kind), request["soldier_record"][kind].asInt());
    }
}
