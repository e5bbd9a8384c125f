#pragma once

#include "scene/Layer.h"

namespace engine {
class Sprite;
}

/// A small card in the middle of the screen with a close button and one large button. It claims only the touches on
/// those two, so whatever lies behind it stays live.
class CardDialog : public engine::Layer {
public:
    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch& touch) override;

    /// What the large button and the close button do.
    virtual void callbackButton() = 0;
    virtual void callbackClosed() = 0;

protected:
    void buildCard(int buttonPriority, int closePriority = engine::kMenuPriority);

    engine::Sprite* card_ = nullptr;
    engine::Sprite* button_ = nullptr;

private:
    bool isOnButton(const engine::Touch& touch) const;
};
