/*
 * Turns the ".pic" scripts into jobs of a plan, one for each picture or font line. planPictures
 * has a Planner read the kit file first, since the palette's fingerprint and the shared
 * definitions must be complete before any other script is read. Each job is added with a text of
 * what it is drawn from and a function that does the drawing when it is given an Output. For
 * pictures that function is drawPicture, which paints each wanted state and sends it to the sheet,
 * the folder or both.
 */
#include "pictures/Pictures.h"

#include <memory>

#include "core/Files.h"
#include "models/Library.h"
#include "pictures/BitmapFont.h"
#include "pictures/Layer.h"
#include "pictures/Script.h"

namespace pack {
namespace {

constexpr int kScale = 2;  // sharp in a window twice the design size
constexpr double kLargestSide = 2048;

/// Where the pictures that follow a `sheet` or `folder` line go. Either may be empty; the root folder is "/".
struct Destination {
    std::string sheet;
    std::string folder;
    std::string page;

    // With both a sheet and a folder set, the image goes to both. The page matters to the sheet
    // alone.
    void add(const std::string& name, const Image& image, Output& output) const {
        if (!sheet.empty()) output.addFrame(sheet, name, image, page);
        if (!folder.empty()) output.addPicture(folder == "/" ? name : folder + "/" + name, image);
    }
};

/// "ok_[0,1]" gives "ok_0.png" and "ok_1.png": the names of the normal, the pressed and the disabled picture.
std::vector<std::string> namesOf(const Line& picture) {
    // The place in the brackets decides the state, so "-" holds a place without giving a picture:
    // "ok_[0,-,2]" yields a normal and a disabled one. A name without brackets stands for the
    // normal state only.
    std::string pattern = picture.word(0);
    if (!pattern.ends_with(".png") && !pattern.ends_with(".jpg")) pattern += ".png";
    const size_t open = pattern.find('['), close = pattern.find(']');
    if (open == pattern.npos) return {pattern};
    auto names = split(pattern.substr(open + 1, close - open - 1), ',');
    if (close == pattern.npos || names.size() > 3) picture.fail("the states are written [normal,pressed,disabled]");
    for (auto& name : names) name = name == "-" ? "" : pattern.substr(0, open) + name + pattern.substr(close + 1);
    return names;
}

// Runs inside the job, so a wrong size or name pattern is reported when the picture is drawn and
// not while the script is read.
void drawPicture(const Kit& kit, const Line& picture, const Destination& destination, Output& output) {
    picture.allow("scale");
    const auto sides = split(picture.word(1), 'x');
    if (sides.size() != 2 || picture.words.size() > 2) picture.fail("a picture is written NAME WIDTHxHEIGHT | LAYER");
    const double width = picture.toNumber(sides[0]), height = picture.toNumber(sides[1]);
    // The limits are in points, before scaling: at scale 2 the largest image is 4096 pixels wide.
    if (std::min(width, height) < 1 || std::max(width, height) > kLargestSide)
        picture.fail("this size is out of range");

    const auto names = namesOf(picture);
    // The index becomes the State, so the order of names must match that enum.
    for (size_t state = 0; state < names.size(); ++state) {
        if (names[state].empty()) continue;
        // A JPEG file has no way to tell its scale.
        const int scale = picture.number("scale", names[state].ends_with(".jpg") ? 1 : kScale);
        destination.add(names[state], paintPicture(kit, picture, width, height, scale, State(state)), output);
    }
}

class Planner {
public:
    explicit Planner(Plan& plan)
        : plan_(plan),
          kit_(std::make_shared<Kit>(Palette(), Icons(plan.path("pictures")),
                                     models::Library::load(plan.path("models")))) {}

    void readKit(const std::string& path) {
        for (const Line& line : readScript(path)) {
            if (line.word(0) == "colour") {
                kit_->palette.define(line);
            } else if (line.word(0) == "define") {
                shared_.add(line);
            } else {
                line.fail("this file holds only colours and definitions");
            }
        }
        // Taken once all colours are known. It is part of the text of every picture and font, so a
        // change to any colour alters them all.
        palette_ = kit_->palette.fingerprint();
    }

    void readPictures(const std::string& path) {
        // A copy for each file: what a script defines holds for its own later lines and does not
        // leak into other scripts.
        Definitions definitions = shared_;
        Destination destination;
        for (Line& line : readScript(path)) {
            const std::string& keyword = line.word(0);
            if (keyword == "sheet") {
                line.allow("folder page");
                destination = {line.word(1), line.text("folder", ""), line.text("page", "")};
            } else if (keyword == "folder") {
                // Clears the sheet and page as well, so the pictures that follow go to the folder
                // only.
                destination = {"", line.word(1)};
            } else if (keyword == "define") {
                definitions.add(line);
            } else if (keyword == "font") {
                addFont(line);
            } else {
                // Must come before addPicture, whose search for icons and models has to see the
                // layers that definitions bring in.
                definitions.expand(line);
                addPicture(line, destination);
            }
        }
    }

private:
    void addFont(const Line& line) {
        // The function holds its own copy of the line and a share of the kit, because the Planner
        // is gone once planPictures returns.
        plan_.add(line.where, palette_ + line.fingerprint(),
                  [=, kit = kit_](Output& output) { drawBitmapFont(line, kit->palette, kScale, output); });
    }

    void addPicture(const Line& line, const Destination& destination) {
        // The line breaks keep the parts apart: sheet "ab" without a folder differs from sheet "a"
        // with folder "b".
        const std::string place = destination.sheet + '\n' + destination.folder + '\n' + destination.page;
        if (destination.sheet.empty() && destination.folder.empty())
            line.fail("a 'sheet' or 'folder' line must come before the first picture");
        plan_.add(line.where, palette_ + place + line.fingerprint() + sourcesUsedBy(line),
                  [=, kit = kit_](Output& output) { drawPicture(*kit, line, destination, output); });
    }

    // Gathers the sources of icons and models at any depth. The script line only names them, so
    // without this an edited icon would leave the picture's text unchanged.
    std::string sourcesUsedBy(const Line& line) {
        std::string sources;
        for (const Line& layer : line.children) {
            if (layer.word(0) == "icon") sources += kit_->icons.sourceOf(layer.word(1), layer);
            if (layer.has("icon")) sources += kit_->icons.sourceOf(layer.text("icon"), layer);
            if (layer.word(0) == "model") sources += modelSource(layer);
            sources += sourcesUsedBy(layer);
        }
        return sources;
    }

    std::string modelSource(const Line& layer) const {
        // Checked while planning, so a misspelt model fails before anything is drawn.
        if (!kit_->models->part(layer.word(1))) layer.fail("there is no model '" + layer.word(1) + "'");
        return plan_.codeOf("models") + kit_->models->fingerprint(layer.word(1));
    }

    Plan& plan_;
    std::shared_ptr<Kit> kit_;
    Definitions shared_;
    std::string palette_;
};

}  // namespace

void planPictures(Plan& plan) {
    const std::string kit = plan.path("pictures/kit.pic");
    const auto paths = listFiles(plan.path("pictures"), ".pic");
    // Returns before the Planner is built, as its constructor already loads icons and models.
    if (paths.empty()) return;
    Planner planner(plan);
    planner.readKit(kit);
    for (const auto& path : paths) {
        if (path != kit) planner.readPictures(path);
    }
}

}  // namespace pack
