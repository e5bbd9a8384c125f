/*
 * Collects what a job produces, encoding pictures at once so that only bytes and plain values are
 * kept.
 */
#include "core/Output.h"

namespace pack {

void Output::addFile(std::string path, std::string bytes) { files.push_back({std::move(path), std::move(bytes)}); }

void Output::addPicture(const std::string& path, const Image& image) {
    addFile(path, path.ends_with(".jpg") ? encodeJpeg(image) : encodePng(image));
}

void Output::addFrame(std::string sheet, std::string name, const Image& image, std::string page) {
    const PixelRect visible = image.visibleBounds();
    // Cropping loses the picture's place, so the visible bounds and the full size are kept beside
    // it.
    frames.push_back({std::move(sheet), std::move(page), std::move(name), encodePng(image.cropped(visible)), visible,
                      image.width, image.height, image.scale});
}

void Output::require(std::string name, int line) { references.push_back({std::move(name), line}); }

}  // namespace pack
