#include "assembly/Sheet.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/Files.h"

namespace pack {
namespace {

constexpr int kLargestSide = 4096;
constexpr int kGap = 2;  // keeps a frame's neighbours out of its filtered edge

/// Where each distinct picture lies on the sheet, by its encoded pixels.
using Places = std::map<std::string_view, PixelRect>;

/// Drops each rectangle in turn to the highest spot where it fits, and returns the height used.
int arrange(const std::vector<PixelRect*>& rects, int width) {
    std::vector<int> skyline(width, kGap);
    for (PixelRect* rect : rects) {
        const int span = rect->width + kGap;
        rect->y = kLargestSide;
        for (int x = kGap; x + span <= width; ++x) {
            if (x > kGap && skyline[x] == skyline[x - 1]) continue;
            const int y = *std::max_element(&skyline[x], &skyline[x] + span);
            if (y < rect->y) *rect = {x, y, rect->width, rect->height};
        }
        if (rect->y == kLargestSide) return kLargestSide + 1;
        std::fill_n(&skyline[rect->x], span, rect->y + rect->height + kGap);
    }
    return std::ranges::max(skyline);
}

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

std::string describe(const Output::Frame& frame, const PixelRect& place) {
    return fmt::format(
        "<key>{}</key><dict><key>rect</key><string>{{{{{},{}}},{{{},{}}}}}</string>"
        "<key>offset</key><string>{{{},{}}}</string><key>size</key><string>{{{},{}}}</string></dict>\n",
        frame.name, place.x, place.y, place.width, place.height, frame.visible.x,
        frame.height - frame.visible.y - frame.visible.height, frame.width, frame.height);
}

}  // namespace

void packSheet(const std::string& sheet, const std::vector<const Output::Frame*>& frames, Output& output) {
    const int scale = frames.front()->scale;
    Places places;
    for (const auto* frame : frames) {
        if (frame->scale != scale) throw std::runtime_error("'" + frame->name + "' differs in scale from its sheet");
        places.emplace(frame->png, frame->visible);
    }
    output.addPicture(sheet + ".png", compose(sheet, places, scale));

    std::string list = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
        "<key>texture</key><string>{}.png</string>\n<key>scale</key><integer>{}</integer>\n<key>frames</key><dict>\n",
        fileName(sheet), scale);
    for (const auto* frame : frames) list += describe(*frame, places.at(frame->png));
    output.addFile(sheet + ".plist", list + "</dict>\n</dict></plist>\n");
}

}  // namespace pack
