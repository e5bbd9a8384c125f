/*
 * Turns SDL's mouse, wheel and touch events into finger phases for TouchDispatcher. Moves only
 * update down_ and set moved_, and update sends them together; presses and releases go out at
 * once, after any pending moves. The wheel drives pinch_, whose two fingers are kept apart from
 * down_. The two exclude each other: a press ends the pinch, and the wheel does nothing while a
 * finger is down.
 */
#include "desktop/Pointer.h"

#include <algorithm>

#include "scene/Director.h"

using namespace engine;

namespace {

/// Real fingers have the numbers from 0 up.
enum FingerId { kMouse = -1, kWheelLeft = -2, kWheelRight = -3 };

// A reach is the distance from the centre to either finger: one notch back aims for 378 instead of
// 400.
constexpr float kStartReach = 400, kLeastReach = 2, kReachPerNotch = 22;
constexpr float kGlidePerSecond = 20, kPinchEndsAfter = 0.25f;

// SDL gives touches as fractions with y downwards, so y = 0.1 becomes 0.9. The mask keeps the
// number from being negative, clear of the mouse and the wheel.
TouchDispatcher::Finger fingerOf(const SDL_TouchFingerEvent& touch) {
    return {static_cast<int>(touch.fingerId & INT32_MAX), windowSize().at(touch.x, 1 - touch.y)};
}

}  // namespace

void Pointer::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) press({kMouse, designPoint(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) release({kMouse, designPoint(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION: move({kMouse, designPoint(event.motion.x, event.motion.y)}); break;
        case SDL_MOUSEWHEEL: turnWheel(event.wheel.preciseY); break;
        case SDL_FINGERDOWN: press(fingerOf(event.tfinger)); break;
        case SDL_FINGERMOTION: move(fingerOf(event.tfinger)); break;
        case SDL_FINGERUP: release(fingerOf(event.tfinger)); break;
    }
}

void Pointer::update(float seconds) {
    sendMoves();
    if (pinch_) glidePinch(seconds);
}

void Pointer::cancel() {
    endPinch();
    // down_ is emptied too, so a button released later finds no finger and sends no Ended.
    if (!down_.empty()) TouchDispatcher::dispatch(Phase::Cancelled, std::exchange(down_, {}));
    moved_ = false;
}

Vec2 Pointer::designPoint(int x, int y) const {
    int width = 1, height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    // The half aims at the pixel's middle: in a height of 720, y = 719 gives 0.5 / 720, just above
    // the bottom edge.
    return windowSize().at((x + 0.5f) / width, 1 - (y + 0.5f) / height);
}

void Pointer::press(Finger finger) {
    endPinch();
    // If this finger still counts as down, it ends before it begins again, so down_ holds each
    // number once.
    release(finger);
    down_.push_back(finger);
    TouchDispatcher::dispatch(Phase::Began, {&finger, 1});
}

void Pointer::move(Finger finger) {
    // A mouse that merely hovers is not in down_ and moves nothing.
    const auto held = std::ranges::find(down_, finger.id, &Finger::id);
    if (held == down_.end() || held->location == finger.location) return;
    *held = finger;
    moved_ = true;
}

void Pointer::release(Finger finger) {
    sendMoves();
    if (std::erase_if(down_, [&](const Finger& held) { return held.id == finger.id; }) == 0) return;
    TouchDispatcher::dispatch(Phase::Ended, {&finger, 1});
}

void Pointer::sendMoves() {
    if (std::exchange(moved_, false)) TouchDispatcher::dispatch(Phase::Moved, down_);
}

void Pointer::turnWheel(float notches) {
    if (!down_.empty() || notches == 0) return;
    // Fingers that have met start over, so that the wheel can go on zooming out.
    if (pinch_ && pinch_->targetReach + notches * kReachPerNotch < kLeastReach) endPinch();
    if (!pinch_) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // The centre stays where the mouse was at the first notch, even if the mouse moves during
        // the pinch.
        pinch_ = {designPoint(x, y), kStartReach, kStartReach};
        sendPinch(Phase::Began);
    }
    // Quick notches add up in the target while the fingers glide after it: three back aim for 334.
    // The lower bound keeps the fingers from crossing.
    pinch_->targetReach = std::max(kLeastReach, pinch_->targetReach + notches * kReachPerNotch);
    pinch_->idleSeconds = 0;
}

void Pointer::glidePinch(float seconds) {
    // Covers a share of what is left: at 1/60 s a third, so 400 gliding to 378 goes first to about
    // 392.7. The cap stops frames longer than 0.05 s from overshooting.
    pinch_->reach += (pinch_->targetReach - pinch_->reach) * std::min(1.f, seconds * kGlidePerSecond);
    sendPinch(Phase::Moved);
    if ((pinch_->idleSeconds += seconds) > kPinchEndsAfter) endPinch();
}

void Pointer::sendPinch(Phase phase) const {
    const Vec2 center = pinch_->center, reach(pinch_->reach, 0);
    const Finger fingers[] = {{kWheelLeft, center - reach, center}, {kWheelRight, center + reach, center}};
    TouchDispatcher::dispatch(phase, fingers);
}

void Pointer::endPinch() {
    if (pinch_) sendPinch(Phase::Ended);
    pinch_.reset();
}
