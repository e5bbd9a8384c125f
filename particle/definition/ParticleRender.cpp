#include "definition/ParticleRender.h"

#include <algorithm>

#include "definition/EffectFields.h"

namespace particle {

void ParticleRender::Load(InputStream& stream) {
    ReadFields(stream, imagePath);
    // Whatever folder the effect was made in, its pictures lie in ours.
    if (const size_t slash = imagePath.find('/'); slash != imagePath.npos) imagePath.replace(0, slash, "particles");

    srcBlend = static_cast<int16_t>(stream.ReadInt());
    dstBlend = static_cast<int16_t>(stream.ReadInt());
    ReadFields(stream, renderFlag, columns, rows, ticksPerFrame, repeatU, repeatV, scrollU, scrollV, scrollSpeedU,
               scrollSpeedV, loopFrames, uvSpin, uvAngle);
    for (int16_t* divisor : {&columns, &rows, &ticksPerFrame}) *divisor = std::max<int16_t>(*divisor, 1);
}

}  // namespace particle
