#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Object.h"

namespace engine {

class Texture;

/// A picture: a rectangle of a texture. Sheets trim the clear margins away, which `content` puts back.
class SpriteFrame : public Object {
public:
    /// Loads a sheet's frames, which share one name space with all others. Loading it again costs nothing.
    static void loadSheet(const std::string& path);
    static void unloadSheet(const std::string& path);
    /// A frame of a loaded sheet, or null.
    static SpriteFrame* cached(const std::string& name);

    /// The picture of that name: a frame of a loaded sheet, else a file, else a frame of any sheet in the package.
    /// Null, and recorded as missing, when there is none.
    static SpriteFrame* named(const std::string& name);
    /// The whole of a picture file; null, and recorded as missing, when there is none.
    static SpriteFrame* fromFile(const std::string& path);
    /// Null for no texture. `points` counts from the texture's top left.
    static SpriteFrame* fromTexture(Texture* texture);
    static SpriteFrame* fromTexture(Texture* texture, const Rect& points);

    SpriteFrame();
    ~SpriteFrame() override;

    std::string name;
    Ref<Texture> texture;
    Rect pixels;   // within the texture, from its top left
    Size size;     // untrimmed, in points
    Rect content;  // where the pixels lie within that size
};

}  // namespace engine
