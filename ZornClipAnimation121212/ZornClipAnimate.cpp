/*
 * Turns an action's progress into a frame of a shared animation and shows it on the target sprite.
 * The duration is fixed at creation as frame count times delay, so ten frames at 0.082 seconds
 * last 0.82.
 */
#include "ZornClipAnimate.h"

#include <algorithm>

#include "ZornClipAnimation.h"
#include "ZornClipSprite.h"
#include "core/Log.h"

using namespace engine;

namespace zorn {

ZornClipAnimate* ZornClipAnimate::actionWithClipAnimation(ZornClipAnimation* animation) {
    auto* action = make<ZornClipAnimate>();
    return action->initWithClipAnimation(animation) ? action : nullptr;
}

bool ZornClipAnimate::initWithClipAnimation(ZornClipAnimation* animation) {
    if (!verify(animation != nullptr)) return false;
    m_animation = animation;
    setDuration(static_cast<float>(animation->frames.size()) * animation->delay);
    return true;
}

void ZornClipAnimate::update(float progress) {
    const int count = static_cast<int>(m_animation->frames.size());
    auto* sprite = dynamic_cast<ZornClipSprite*>(target());
    if (count == 0 || !sprite) return;

    // Progress 1 would give an index one past the end, hence the clamp: with 4 frames, 0.5 gives 2
    // and 1 gives 3.
    const int index = std::clamp(static_cast<int>(static_cast<float>(count) * progress), 0, count - 1);
    ZornClipFrame* frame = m_animation->frames[index];
    if (!sprite->isFrameDisplayed(frame)) sprite->setDisplayFrame(frame, m_animation->name);
}

Action* ZornClipAnimate::reversed() const {
    // Shares the frame objects and reverses only their order. The new animation has no name.
    const ZornClipAnimation::Frames backwards(m_animation->frames.rbegin(), m_animation->frames.rend());
    return actionWithClipAnimation(ZornClipAnimation::clipAnimationWithClipFrames(backwards, m_animation->delay));
}

}  // namespace zorn
