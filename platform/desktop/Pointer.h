#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "input/TouchDispatcher.h"

/// Turns a window's pointing devices into fingers: the mouse is one, the wheel is two that pinch, and real touches are
/// themselves.
class Pointer {
public:
    explicit Pointer(SDL_Window* window) : window_(window) {}

    void handle(const SDL_Event& event);
    /// Once a frame, after the events: moves the fingers, so that a frame's many small motions count as one step.
    void update(float seconds);
    /// Takes every finger away without a tap.
    void cancel();

private:
    using Finger = engine::TouchDispatcher::Finger;
    using Phase = engine::TouchDispatcher::Phase;

    /// The wheel's two fingers lie on either side of `center` and glide apart or together.
    struct Pinch {
        engine::Vec2 center;
        float reach, targetReach;
        float idleSeconds = 0;
    };

    engine::Vec2 designPoint(int x, int y) const;
    void press(Finger finger);
    void move(Finger finger);
    void release(Finger finger);
    void sendMoves();

    void turnWheel(float notches);
    void glidePinch(float seconds);
    void sendPinch(Phase phase) const;
    void endPinch();

    SDL_Window* window_;
    std::vector<Finger> down_;
    bool moved_ = false;
    std::optional<Pinch> pinch_;
};
