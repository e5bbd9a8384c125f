#pragma once

#include "core/Object.h"
#include "render/DrawList.h"

namespace engine {

/// Every OpenGL call of the engine. Made once a context is current, and lives as long as that does.
class GlDevice {
public:
    GlDevice();

    /// Clears the screen.
    void beginFrame(Size framePixels, Size designSize);
    void draw(const DrawList::Batch& batch);
    std::vector<uint8_t> readPixels() const;

    /// Sends drawing into the texture, which it clears; null sends it to the screen again.
    void setTarget(Texture* texture);

    static void freeTexture(unsigned name);

private:
    void bind(Texture& texture);
    void setScissor(const Rect& clip) const;

    Size framePixels_, designSize_;
    Ref<Texture> white_;
    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, captureBuffer_ = 0;
};

}  // namespace engine
