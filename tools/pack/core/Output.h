#pragma once

#include <string>
#include <vector>

#include "core/Image.h"

namespace pack {

/// What one job adds to the package. Paths start below "assets/".
struct Output {
    struct File {
        std::string path;
        std::string bytes;
    };
    struct Frame {
        std::string sheet;
        /// Empty for a sheet of its own.
        std::string page;
        std::string name;
        std::string png;  ///< of the visible part only
        PixelRect visible;
        int width = 0, height = 0, scale = 1;
    };
    struct Reference {
        std::string name;
        int line = 0;
    };

    std::vector<File> files;
    std::vector<Frame> frames;
    std::vector<Reference> references;

    void addFile(std::string path, std::string bytes);
    /// A loose ".png" or ".jpg".
    void addPicture(const std::string& path, const Image& image);
    /// A frame of the sheet `sheet` + ".plist", to which any job may add. Transparent borders and repeats of the same
    /// pixels take no room there. All frames of a sheet have one scale. Sheets that name the same `page` keep their
    /// pictures together on as few textures as hold them, `page` + "_0.png" and so on: what is drawn together then
    /// takes fewer draw calls.
    void addFrame(std::string sheet, std::string name, const Image& image, std::string page = {});
    /// Stops the build unless some job adds a frame or file of that name. `line` is one of the job's source file.
    void require(std::string name, int line = 0);
};

}  // namespace pack
