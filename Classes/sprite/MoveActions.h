#pragma once

#include "actions/Actions.h"

// Moves that keep a map object's model in step with its node on every frame.

class SpriteModel;
class TileMapSprite;

/// A straight move.
class LmMoveTk1 : public engine::MoveTo {
public:
    static LmMoveTk1* create(float duration, engine::Vec2 goal) { return engine::make<LmMoveTk1>(duration, goal); }
    using MoveTo::MoveTo;

    SpriteModel* getSpriteModel() const { return model_; }
    void setSpriteModel(SpriteModel* model);
    void update(float progress) override;

private:
    engine::Weak<SpriteModel> model_;
};

/// The base of a chase at `speed` pixels a second that ends `length` pixels from its quarry.
class LmFollowToLenth : public engine::Action {
public:
    static LmFollowToLenth* create(float duration, float length, float speed) {
        return engine::make<LmFollowToLenth>(duration, length, speed);
    }
    static constexpr auto actionWithDuration = create;
    LmFollowToLenth(float duration, float length, float speed) { initWithDuration(duration, length, speed); }
    bool initWithDuration(float duration, float length, float speed);

protected:
    void onStart() override;

    float length_ = 0, speed_ = 0;
    float lastElapsed_ = 0;
};

/// Chases a map object, which may move itself, and then calls back. A quarry that has gone ends the chase too.
class LmFollowToLenthTk1 : public LmFollowToLenth {
public:
    static LmFollowToLenthTk1* create(float duration, float length, float speed) {
        return engine::make<LmFollowToLenthTk1>(duration, length, speed);
    }
    using LmFollowToLenth::LmFollowToLenth;

    SpriteModel* getSpriteModel() const { return model_; }
    void setSpriteModel(SpriteModel* model);
    TileMapSprite* getTileMapSprite() const { return quarry_; }
    void setTileMapSprite(TileMapSprite* quarry);
    void setCallfunc(engine::Callback<void()> onArrival) { onArrival_ = std::move(onArrival); }
    void runCallfunc() const { onArrival_(); }
    void update(float progress) override;

private:
    void arrive();

    engine::Weak<SpriteModel> model_;
    engine::Weak<TileMapSprite> quarry_;
    engine::Callback<void()> onArrival_;
};
