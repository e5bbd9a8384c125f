/*
 * Writes animation clips as an XML file with a sheet of pictures, and single scenes as loose
 * pictures. A Studio turns each scene into placed pictures, and their numbers link the sprites in
 * the XML to the frames of the sheet. The XML is made first, and the studio's pictures are added
 * to the sheet after all clips have been shot.
 */
#include "models/ClipWriter.h"

#include <fmt/format.h>

#include "core/Files.h"
#include "models/Studio.h"

namespace pack::models {
namespace {

constexpr int kPixelsPerPoint = 2;
/// Everything on the map is drawn in one order from back to front, so the clips of all of it share textures.
constexpr char kMapPage[] = "Animation/map";

// Used for both the XML and the sheet, which must name a picture alike.
std::string frameName(const ClipFile& file, int picture) {
    return fmt::format("{}#{}.png", fileName(file.path), picture);
}

/// Grown to whole points.
Window storedWindow(const Raster& picture) {
    Window window = picture.window();
    window.right += window.width() % kPixelsPerPoint;
    window.bottom += window.height() % kPixelsPerPoint;
    return window;
}

std::string frameXml(const ClipFile& file, const Scene& scene, Studio& studio) {
    std::string xml = "<frame>";
    for (const auto& [picture, x, y, mirrored] : studio.shoot(scene)) {
        const Window window = storedWindow(studio.pictures()[picture]);
        // Mirroring happens about x = 0 after the shift, so the right edge becomes the left one. A
        // window from -3 to 5 with x = 2 starts at -1, or mirrored at -7. The y axis of the output
        // points up, hence the minus signs.
        const float left = mirrored ? -window.right - x : window.left + x, bottom = -window.bottom - y;
        xml += fmt::format("<sprite><texture>{}</texture><position>{{{},{}}}</position>{}</sprite>",
                           frameName(file, picture), left / kPixelsPerPoint, bottom / kPixelsPerPoint,
                           mirrored ? "<flipx>true</flipx>" : "");
    }
    return xml + "</frame>\n";
}

}  // namespace

void writeClipFile(const ClipFile& file, Output& output) {
    Studio studio(kPixelsPerPoint);
    std::map<std::string, int> frameIds;
    std::string frames, actions;
    for (const Clip& clip : file.clips) {
        actions += fmt::format("<action><name>{}</name>", clip.name);
        for (const Scene& scene : clip.frames) {
            // The XML itself is the map's key, so equal frames share one id. Ids count from 0 in
            // the order in which the frames are written.
            const auto [frame, isNew] = frameIds.try_emplace(frameXml(file, scene, studio), frameIds.size());
            if (isNew) frames += frame->first;
            // A frame is held by repeating its id.
            for (int tick = 0; tick < clip.hold; ++tick) actions += fmt::format("<id>{}</id>", frame->second);
        }
        actions += "</action>\n";
    }
    output.addFile(
        file.path + ".xml",
        fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<clips>\n<plists><plist>{}.plist</plist></plists>\n"
                    "<frames>\n{}</frames>\n<actions>\n{}</actions>\n</clips>\n",
                    fileName(file.path), frames, actions));
    for (size_t i = 0; i < studio.pictures().size(); ++i) {
        const Raster& picture = studio.pictures()[i];
        if (picture.window().empty()) continue;
        output.addFrame(file.path, frameName(file, i), picture.cropped(storedWindow(picture)).image(kPixelsPerPoint),
                        kMapPage);
    }
}

void writePicture(const Picture& picture, Output& output) {
    const Raster raster = Studio(kPixelsPerPoint).flatten(picture.scene);
    const Window& used = raster.window();
    // Takes the larger reach on either side, so that the scene's origin lands in the middle of the
    // picture: from -3 to 5 across becomes -5 to 5. This also makes both sizes even, thus whole
    // points.
    const int across = std::max(-used.left, used.right), down = std::max(-used.top, used.bottom);
    output.addPicture(picture.path, raster.cropped({-across, -down, across, down}).image(kPixelsPerPoint));
}

}  // namespace pack::models
