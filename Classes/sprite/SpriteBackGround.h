#pragma once

#include "scene/Node.h"

/// Whether a building rests, or is lifted over a place that is taken or free.
enum class PlateState { Normal, Collision, NoCollision };

/// The patch of ground under a building, in the map's theme. It is hidden while the building is lifted.
class SpriteBackGround : public engine::Node {
public:
    /// `side` counts tiles; a plate of one tile has no picture.
    static SpriteBackGround* create(int side) { return engine::make<SpriteBackGround>(side); }
    explicit SpriteBackGround(int side);

    static engine::Node* createLayer(const char* name);

    PlateState getState() const { return state_; }
    /// Leaves the picture as it is until the next `update`.
    void setState(PlateState state) { state_ = state; }
    /// Shows the theme in use, and the state.
    void update();
    void normal() { show(PlateState::Normal); }
    void collision() { show(PlateState::Collision); }
    void noCollison() { show(PlateState::NoCollision); }

private:
    void show(PlateState state);

    int side_;
    PlateState state_ = PlateState::Normal;
};
