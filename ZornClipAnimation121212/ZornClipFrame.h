#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Object.h"

namespace zorn {

/// One piece of a sprite sheet, placed in a frame.
struct ZornClipModule {
    static ZornClipModule moduleWithSpriteFrameName(std::string name, engine::Vec2 position, bool flipX = false,
                                                    float rotation = 0) {
        return {std::move(name), position, flipX, rotation};
    }

    std::string spriteFrameName;
    /// Where its lower left corner goes.
    engine::Vec2 position;
    bool flipX = false;
    /// Degrees, clockwise.
    float rotation = 0;
};
/// A file lists a module just as it is kept.
using ZornModuleData = ZornClipModule;

/// A frame as its file lists it.
struct ZornFrameData {
    std::string name;
    /// In the space of the node that shows the frame; all zero when the frame has none.
    engine::Rect attackRect, collisionRect;
    /// Later ones are drawn on top.
    std::vector<ZornModuleData> modules;
};

/// One picture of a clip. Animations of the same file may share it.
class ZornClipFrame : public engine::Object, public ZornFrameData {
public:
    static ZornClipFrame* clipFrame() { return engine::make<ZornClipFrame>(); }
    static ZornClipFrame* clipFrameWithClipSprites(std::vector<ZornClipModule> modules) {
        return engine::make<ZornClipFrame>(ZornFrameData{.modules = std::move(modules)});
    }
    explicit ZornClipFrame(ZornFrameData data = {}) : ZornFrameData(std::move(data)) {}

    void addClipModule(ZornClipModule module) { modules.push_back(std::move(module)); }
};

}  // namespace zorn
