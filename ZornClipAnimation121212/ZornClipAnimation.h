#pragma once

#include "ZornClipFrame.h"

namespace zorn {

/// A named run of frames, each shown for the same time.
class ZornClipAnimation : public engine::Object {
public:
    using Frames = std::vector<engine::Ref<ZornClipFrame>>;

    static ZornClipAnimation* clipAnimation() { return engine::make<ZornClipAnimation>(); }
    static ZornClipAnimation* clipAnimationWithClipFrames(Frames frames, float delay = 0) {
        ZornClipAnimation* animation = clipAnimation();
        animation->frames = std::move(frames);
        animation->delay = delay;
        return animation;
    }

    void addClipFrame(ZornClipFrame* frame) { frames.emplace_back(frame); }

    std::string name;
    /// The file's name followed by the animation's.
    std::string key;
    /// Seconds to a frame.
    float delay = 0;
    Frames frames;
};

}  // namespace zorn
