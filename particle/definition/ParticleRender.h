#pragma once

#include <cstdint>
#include <string>

namespace particle {

class InputStream;

/// How a generator's particles are drawn: picture, blending, frame grid and texture movement.
struct ParticleRender {
    void Load(InputStream& stream);
    /// The generator draws, with these settings.
    void OnRender() {}

    std::string imagePath;
    /// OpenGL ES blend factors.
    int16_t srcBlend = 0;
    int16_t dstBlend = 0;
    bool renderFlag = true;
    /// The frame grid and the steps that one frame lasts; each is at least 1.
    int16_t columns = 1;
    int16_t rows = 1;
    int16_t ticksPerFrame = 1;
    bool repeatU = false;
    bool repeatV = false;
    /// Every draw of every live copy of the effect moves these on by their speeds.
    float scrollU = 0;
    float scrollV = 0;
    float scrollSpeedU = 0;
    float scrollSpeedV = 0;
    /// Otherwise the last frame is held.
    bool loopFrames = true;
    float uvSpin = 0;
    float uvAngle = 0;
};

}  // namespace particle
