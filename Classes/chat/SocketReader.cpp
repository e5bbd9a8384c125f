/*
 * Reads and writes the counted strings of chat frames, with bounds checked on both sides.
 */
#include "chat/SocketReader.h"

#include <algorithm>

std::string SocketReader::readString(In& in) {
    const int count = readShort(in);
    if (count < 0 || count > in.Available()) {
        // Going one byte past the end is what makes `isIntact` false for a bad count.
        in.Skip(in.Available() + 1);
        return {};
    }
    std::string text(count, '\0');
    in.Read(text.data(), count);
    return text.substr(0, text.find('\0'));
}

void SocketReader::writeString(Out& out, std::string_view text) {
    // Without a zero byte `find` gives the largest `size_t`, so the text's size or `INT16_MAX`
    // decides.
    const auto count = static_cast<int16_t>(std::min<size_t>({text.find('\0'), text.size(), INT16_MAX}));
    writeShort(out, count);
    out.Write(text.data(), count);
}
