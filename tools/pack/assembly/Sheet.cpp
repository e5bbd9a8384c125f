/*
 * Packs frames into textures of at most 4096 pixels square and writes a list for each sheet.
 * Frames are first entered into a map from encoded pixels to rectangles, so equal pictures take
 * one place. Composing the texture writes the final positions back into that map, and the lists
 * are made from them, so it has to come first. For a page, whole sheets are first shared out among
 * textures by trial, and each texture then goes the same way.
 */
#include "assembly/Sheet.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "core/Files.h"

namespace pack {
namespace {

constexpr int kLargestSide = 4096;
constexpr int kGap = 2;  // keeps a frame's neighbours out of its filtered edge
/// Below this share of a page, the frames are sure to fit without trying.
constexpr double kSurelyFits = 0.8;

/// Where each distinct picture lies on the sheet, by its encoded pixels.
using Places = std::map<std::string_view, PixelRect>;

/// Drops each rectangle in turn to the highest spot where it fits, and returns the height used.
int arrange(const std::vector<PixelRect*>& rects, int width) {
    // For each column, the first row that is still free. It starts below a gap at the top edge. In
    // a width of 128, a first frame of 10 by 20 goes to (2, 2) and raises columns 2 to 13 to 24; a
    // second of 10 by 10 then goes to (14, 2).
    std::vector<int> skyline(width, kGap);
    for (PixelRect* rect : rects) {
        const int span = rect->width + kGap;
        // This value means that no spot has been found yet.
        rect->y = kLargestSide;
        for (int x = kGap; x + span <= width; ++x) {
            // With equal columns, the spot one to the left is at least as high, so nothing is lost
            // by skipping this one.
            if (x > kGap && skyline[x] == skyline[x - 1]) continue;
            const int y = *std::max_element(&skyline[x], &skyline[x] + span);
            // Only a strictly higher spot replaces the last, so the leftmost of equal ones is
            // kept.
            if (y < rect->y) *rect = {x, y, rect->width, rect->height};
        }
        // The result is greater than any width that is tried, so callers take it as a failure.
        if (rect->y == kLargestSide) return kLargestSide + 1;
        std::fill_n(&skyline[rect->x], span, rect->y + rect->height + kGap);
    }
    return std::ranges::max(skyline);
}

// Tries widths of 128, 256 and so on, and takes the first whose height is no greater. The height
// is not rounded up. The sort puts tall pictures first and keeps the map's order among equals, so
// the same frames give the same layout.
Image compose(const std::string& sheet, Places& places, int scale) {
    std::vector<PixelRect*> rects;
    for (auto& [png, rect] : places) rects.push_back(&rect);
    std::ranges::stable_sort(rects, std::greater(), &PixelRect::height);
    for (int width = 128; width <= kLargestSide; width *= 2) {
        const int height = arrange(rects, width);
        if (height > width) continue;
        Image image(width, height, scale);
        for (const auto& [png, rect] : places) image.paste(decodeImage(std::string(png)), rect.x, rect.y);
        return image;
    }
    throw std::runtime_error(fmt::format("the frames of '{}' do not fit in {} pixels square", sheet, kLargestSide));
}

// The offset's y is counted from the bottom: in a frame 100 high whose visible part starts at 10
// and is 60 high, it is 100 - 10 - 60 = 30. Frames with equal pixels share a rectangle but keep
// their own offsets and sizes.
std::string describe(const Output::Frame& frame, const PixelRect& place) {
    return fmt::format(
        "<key>{}</key><dict><key>rect</key><string>{{{{{},{}}},{{{},{}}}}}</string>"
        "<key>offset</key><string>{{{},{}}}</string><key>size</key><string>{{{},{}}}</string></dict>\n",
        frame.name, place.x, place.y, place.width, place.height, frame.visible.x,
        frame.height - frame.visible.y - frame.visible.height, frame.width, frame.height);
}

// There must be at least one frame, as the first sets the scale that the others have to match.
int scaleOf(const std::string& sheet, const std::vector<const Output::Frame*>& frames) {
    const int scale = frames.front()->scale;
    for (const auto* frame : frames) {
        if (frame->scale != scale) throw std::runtime_error("'" + frame->name + "' differs in scale from " + sheet);
    }
    return scale;
}

void addPlaces(const std::vector<const Output::Frame*>& frames, Places& places) {
    for (const auto* frame : frames) places.emplace(frame->png, frame->visible);
}

/// The pixels that the frames take on a sheet, the gaps between them included.
long areaOf(const Places& places) {
    long area = 0;
    for (const auto& [png, rect] : places) area += long(rect.width + kGap) * (rect.height + kGap);
    return area;
}

// Takes a copy, because a trial arrangement overwrites the positions. Fuller sets are tried at the
// full width, the last that compose() would try.
bool fitsOnePage(Places places) {
    if (areaOf(places) <= kSurelyFits * kLargestSide * kLargestSide) return true;
    std::vector<PixelRect*> rects;
    for (auto& [png, rect] : places) rects.push_back(&rect);
    std::ranges::stable_sort(rects, std::greater(), &PixelRect::height);
    return arrange(rects, kLargestSide) <= kLargestSide;
}

/// The list of a sheet whose pixels lie in `picture`, a path from the list's folder.
void addList(const std::string& sheet, const std::string& picture, const std::vector<const Output::Frame*>& frames,
             const Places& places, int scale, Output& output) {
    std::string list = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
        "<key>texture</key><string>{}</string>\n<key>scale</key><integer>{}</integer>\n<key>frames</key><dict>\n",
        picture, scale);
    for (const auto* frame : frames) list += describe(*frame, places.at(frame->png));
    output.addFile(sheet + ".plist", list + "</dict>\n</dict></plist>\n");
}

}  // namespace

void packSheet(const std::string& sheet, const std::vector<const Output::Frame*>& frames, Output& output) {
    const int scale = scaleOf(sheet, frames);
    Places places;
    addPlaces(frames, places);
    output.addPicture(sheet + ".png", compose(sheet, places, scale));
    // The list lies beside its picture, so it names the picture without a folder: "a/b.plist"
    // names "b.png".
    addList(sheet, fileName(sheet) + ".png", frames, places, scale, output);
}

void packPage(const std::string& page, std::vector<SheetFrames> sheets, Output& output) {
    // The many small things that stand between the large ones then share a texture with all of them.
    auto sizeOf = [](const SheetFrames& sheet) {
        Places places;
        addPlaces(sheet.frames, places);
        return areaOf(places);
    };
    std::ranges::stable_sort(sheets, {}, sizeOf);

    std::vector<std::vector<const SheetFrames*>> textures;
    Places filling;
    for (const SheetFrames& sheet : sheets) {
        // The sheet is added to a copy, so that a failed trial leaves no trace. Pictures already
        // on the texture take no further room.
        Places tried = filling;
        addPlaces(sheet.frames, tried);
        // Only the last texture is tried; earlier ones are not opened again. The first sheet
        // starts a texture without a trial.
        if (textures.empty() || !fitsOnePage(tried)) {
            textures.emplace_back();
            tried.clear();
            addPlaces(sheet.frames, tried);
        }
        textures.back().push_back(&sheet);
        filling = std::move(tried);
    }

    for (size_t i = 0; i < textures.size(); ++i) {
        const std::string picture = fmt::format("{}_{}.png", page, i);
        const int scale = scaleOf(page, textures[i].front()->frames);
        Places places;
        for (const SheetFrames* sheet : textures[i]) {
            // A texture has one scale, which its picture and all its lists state.
            if (scaleOf(sheet->name, sheet->frames) != scale)
                throw std::runtime_error(sheet->name + " differs in scale from " + page);
            addPlaces(sheet->frames, places);
        }
        output.addPicture(picture, compose(picture, places, scale));
        for (const SheetFrames* sheet : textures[i]) {
            // The path leads from the list's folder: for the picture "a/p_0.png" and the sheet
            // "a/b/c" it is "../p_0.png".
            const std::string fromList =
                std::filesystem::path(picture).lexically_relative(std::filesystem::path(sheet->name).parent_path());
            addList(sheet->name, fromList, sheet->frames, places, scale, output);
        }
    }
}

}  // namespace pack
