/*
 * Reads the basic fields of effect records; vectors and colours are read part by part, so each
 * part follows the rules of its own type.
 */
#include "definition/EffectFields.h"

#include <bit>
#include <cmath>

#include "streams/CONSTANT_Utf8.h"

namespace particle {

void ReadField(InputStream& stream, float& value) {
    // Swaps the bytes as an integer: the bits 0x0000803F become 0x3F800000, which is 1.
    value = std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(stream.ReadFloat())));
    if (!std::isfinite(value)) value = 0;
}

void ReadField(InputStream& stream, Vector3f& value) { ReadFields(stream, value.x, value.y, value.z); }

void ReadField(InputStream& stream, ColorValue& value) { ReadFields(stream, value.red, value.green, value.blue); }

void ReadField(InputStream& stream, std::string& text) {
    CONSTANT_Utf8 field;
    field.Read4HeadUTF(stream);
    text = field.GetText();
}

}  // namespace particle
