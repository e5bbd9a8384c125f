/*
 * Places and animates the thumb between two limits, set half its height inside the ends of the
 * list's view. Each move stops the one before it, and a glide that ends at or past a limit is set
 * back onto it.
 */
#include "chat/BlockScorlling.h"

#include <algorithm>

#include "actions/Actions.h"

using namespace engine;

bool BlockScorlling::init(const Rect& view) {
    setPicture("Chatspirte_Drag.png");
    upperBoundary_ = view.maxY() - height() / 2;
    lowerBoundary_ = view.y + height() / 2;
    setAnchor({1, 0.5f});
    setPosition({view.maxX(), lowerBoundary_});
    setVisible(false);
    return true;
}

void BlockScorlling::moveToShare(float share) {
    stopAllActions();
    // A share of 0.25 on a route of 200 puts the thumb 50 below the upper limit.
    setY(upperBoundary_ - getRoute() * std::clamp(share, 0.f, 1.f));
}

void BlockScorlling::Scorlling(float dy, float contentHeight) {
    glideTo(position().y - dy / contentHeight * getRoute());
}

void BlockScorlling::BeyondTheBoundaryContral(bool towardUpper) {
    glideTo(towardUpper ? upperBoundary_ : lowerBoundary_);
}

void BlockScorlling::glideTo(float y) {
    stopAllActions();
    runAction(act::sequence({act::sineOut(act::moveTo(0.5f, {position().x, y})),
                             act::call({this, &BlockScorlling::BlockScorllingCallBack})}));
}

void BlockScorlling::BlockScorllingCallBack() {
    if (IsBeyondTheLowerBoundary()) {
        MoveLowerBoundary();
    } else if (IsBeyondTheUpperBoundary()) {
        MoveUpperBoundary();
    }
}
