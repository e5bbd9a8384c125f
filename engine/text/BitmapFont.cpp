/*
 * Turns a line-based font description into a glyph table and keeps one parsed font for each path.
 * The first load of a path runs read, and later ones return the stored entry. In read, the font
 * line has to come before the glyph lines, since they need its texture, scale and line height.
 */
#include "text/BitmapFont.h"

#include "core/Text.h"
#include "render/Texture.h"
#include "storage/Files.h"

namespace engine {
namespace {

struct Fields {
    std::vector<std::string_view> words;

    std::string_view text(std::string_view key) const {
        for (const std::string_view word : words) {
            // The '=' must follow the key directly, so looking up x passes over a word such as
            // xy=3.
            if (word.starts_with(key) && word.substr(key.size()).starts_with('=')) return word.substr(key.size() + 1);
        }
        return {};
    }
    float operator[](std::string_view key) const { return toFloat(text(key)); }
};

}  // namespace

const BitmapFont& BitmapFont::load(const std::string& path) {
    // try_emplace leaves an existing entry alone, so a file that failed to read is not tried
    // again.
    const auto [entry, isNew] = immortal<std::unordered_map<std::string, BitmapFont>>().try_emplace(path);
    if (isNew) entry->second.read(path);
    return entry->second;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t character) const {
    const auto found = glyphs_.find(character);
    return found == glyphs_.end() ? nullptr : &found->second;
}

void BitmapFont::read(const std::string& path) {
    const std::string file = Files::read(path).value_or("");
    float scale = 1;
    for (const std::string_view line : split(file, "\r\n")) {
        const Fields fields{split(line, " ")};
        if (line.starts_with("font ")) {
            texture_ = Texture::load(Files::relativePath(fields.text("texture"), path));
            if (fields["scale"] > 0) scale = fields["scale"];
            lineHeight_ = fields["lineHeight"] / scale;
        } else if (line.starts_with("glyph ") && texture_) {
            const Rect pixels{fields["x"], fields["y"], fields["width"], fields["height"]};
            // The file measures top downwards, the box upwards. With scale 2, a line height of 20
            // points, top 6 and height 24, the bottom edge is at 20 - 30 / 2 = 5.
            const Vec2 corner{fields["left"] / scale, lineHeight_ - (fields["top"] + pixels.height) / scale};
            glyphs_[toInt(fields.text("code"))] = {
                pixels, {corner, pixels.size() * (1 / scale)}, fields["advance"] / scale};
        }
    }
}

}  // namespace engine
