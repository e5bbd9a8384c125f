/*
 * Small helpers that build flag pictures and text fields, fit labels into their places and keep
 * popups within the window.
 */
#include "economy/social/SocialWidgets.h"

#include <algorithm>

#include "Engine.h"
#include "dialog/TextField.h"
#include "dialog/Widgets.h"
#include "economy/shop/Labels.h"

using namespace engine;

Node* createFlag(int flag, FlagPicture picture) {
    if (flag < 0) return nullptr;
    SpriteFrame::loadSheet("Public_pictures/ally_fort_icon.plist");
    // Flag 3 is clan_03.png in a clan's row, icon_3_0.png when large and icon_3.png in a player's
    // row.
    const std::string name = picture == FlagPicture::ClanRow
                                 ? fmt::format("clan_{:02}.png", flag)
                                 : fmt::format("icon_{}{}.png", flag, picture == FlagPicture::Large ? "_0" : "");
    // A flag number that the sheet has no picture for, from a garbled reply, shows as no flag.
    SpriteFrame* frame = SpriteFrame::cached(name);
    return frame ? make<Sprite>(frame) : nullptr;
}

void showFlag(Node* holder, int flag, FlagPicture picture) {
    holder->removeAllChildren();
    holder->addChild(createFlag(flag, picture));
}

void setFittedText(Node* label, std::string text) {
    setText(label, std::move(text));
    fitSmallScreen(label);
}

void setFittedText(Node* label, int number) { setFittedText(label, std::to_string(number)); }

void shrinkToWidth(Node* label, float width) {
    // A label 200 wide with room for 150 gets the scale 0.75; one that fits keeps its scale.
    if (label->boundingBox().width > width) label->setScale(width / label->width());
}

TextField* createSocialField(Vec2 position, int maxLength) {
    return TextField::create(position, {250, 34}, false, maxLength);
}

Vec2 keepInWindow(Vec2 wanted, Size size) {
    // In a window of 800 by 480, something 148 by 116 may be centred from (74, 58) to (726, 422),
    // so a wish for (780, 30) gives (726, 58). If it is larger than the window, `lowest` wins,
    // because the maximum is taken last.
    const Vec2 lowest = size.center(), highest = windowSize().at(1, 1) - lowest;
    return {std::max(lowest.x, std::min(wanted.x, highest.x)), std::max(lowest.y, std::min(wanted.y, highest.y))};
}
