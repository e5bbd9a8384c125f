#pragma once

#include "actions/Action.h"

namespace zorn {

class ZornClipAnimation;

/// Steps a `ZornClipSprite` through an animation once. The last frame stays when it ends.
class ZornClipAnimate : public engine::Action {
public:
    /// Null, after an assertion box, when there is no animation.
    static ZornClipAnimate* actionWithClipAnimation(ZornClipAnimation* animation);
    bool initWithClipAnimation(ZornClipAnimation* animation);

    void update(float progress) override;
    Action* reversed() const override;

private:
    engine::Ref<ZornClipAnimation> m_animation;
};

}  // namespace zorn
