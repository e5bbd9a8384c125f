/*
 * Turns names, paths and textures into frames, and shares the frames of sheets through one
 * process-wide cache. A lookup by name tries that cache, then a picture file, and last an index
 * made by reading the package's sheets, which leads back through loadSheet into the cache. Frames
 * made from a file or a texture bypass the cache, so each such call makes a new object. Sheets are
 * keyed by their normalised path, which lets two spellings of one path load and unload the same
 * sheet.
 */
#include "scene/SpriteFrame.h"

#include <unordered_map>

#include "render/Texture.h"
#include "storage/Files.h"
#include "storage/PropertyList.h"

namespace engine {
namespace {

struct FrameCache {
    std::unordered_map<std::string, Ref<SpriteFrame>> frames;
    // Lets unloading erase just the frames a sheet brought. An entry without names still marks its
    // sheet as tried.
    std::unordered_map<std::string, std::vector<std::string>> namesBySheet;
};

FrameCache& cache() { return immortal<FrameCache>(); }

SpriteFrame* readFrame(const Json& entry, Texture* texture, float scale) {
    auto* frame = make<SpriteFrame>();
    frame->name = entry.name();
    frame->texture = texture;
    frame->pixels = parseRect(entry["rect"].asString());
    // A sheet of scale 2 that gives a size of 100 by 60 makes a frame of 50 by 30 points, while
    // `pixels` keeps the texture's own units.
    const Vec2 size = parsePoint(entry["size"].asString()) / scale;
    frame->size = {size.x, size.y};
    frame->content = {parsePoint(entry["offset"].asString()) / scale, frame->pixels.size() * (1 / scale)};
    return frame;
}

/// Screens borrow frames from sheets that other screens load, and the player decides which opens first. This finds the
/// sheet by reading the package's sheets in turn, each at most once.
class SheetFinder {
public:
    const std::string* sheetOf(const std::string& frame) {
        // Reading stops at the sheet that has the frame, and the unread rest waits for the next
        // unknown name. A name that no sheet has uses up the list once; after that, a miss costs
        // only the map lookup.
        while (!sheetByFrame_.contains(frame) && !unread_.empty()) {
            const std::string path = std::move(unread_.back());
            unread_.pop_back();
            if (!path.ends_with(".plist")) continue;
            // The first sheet read keeps a name that several share.
            for (const Json& entry : readPropertyList(path)["frames"]) sheetByFrame_.emplace(entry.name(), path);
        }
        const auto found = sheetByFrame_.find(frame);
        return found == sheetByFrame_.end() ? nullptr : &found->second;
    }

private:
    std::vector<std::string> unread_ = Files::list();
    std::unordered_map<std::string, std::string> sheetByFrame_;
};

}  // namespace

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() = default;

void SpriteFrame::loadSheet(const std::string& path) {
    const auto [sheet, isNew] = cache().namesBySheet.try_emplace(Files::fullPath(path));
    if (!isNew) return;

    const Json list = readPropertyList(path);
    if (!list.has("texture")) return;
    Texture* texture = Texture::load(Files::relativePath(list["texture"].asString(), path));
    if (!texture) return;
    // A scale that does not read as positive counts as 1, so readFrame never divides by zero.
    const float scale = list["scale"].asFloat() > 0 ? list["scale"].asFloat() : 1;
    for (const Json& entry : list["frames"]) {
        cache().frames[entry.name()] = readFrame(entry, texture, scale);
        sheet->second.push_back(entry.name());
    }
}

void SpriteFrame::unloadSheet(const std::string& path) {
    const auto sheet = cache().namesBySheet.extract(Files::fullPath(path));
    if (!sheet) return;
    for (const std::string& name : sheet.mapped()) cache().frames.erase(name);
}

SpriteFrame* SpriteFrame::cached(const std::string& name) {
    const auto found = cache().frames.find(name);
    return found == cache().frames.end() ? nullptr : found->second.get();
}

SpriteFrame* SpriteFrame::named(const std::string& name) {
    if (SpriteFrame* frame = cached(name)) return frame;
    // A slash marks a path, so such a name never starts the search through the sheets.
    if (name.find('/') != name.npos || Files::exists(name)) return fromFile(name);
    if (const std::string* sheet = immortal<SheetFinder>().sheetOf(name)) loadSheet(*sheet);

    SpriteFrame* frame = cached(name);
    if (!frame) Files::reportMissing("frame", name);
    return frame;
}

SpriteFrame* SpriteFrame::fromFile(const std::string& path) { return fromTexture(Texture::load(path)); }

SpriteFrame* SpriteFrame::fromTexture(Texture* texture) {
    return texture ? fromTexture(texture, {{}, texture->size()}) : nullptr;
}

SpriteFrame* SpriteFrame::fromTexture(Texture* texture, const Rect& points) {
    if (!texture) return nullptr;
    auto* frame = make<SpriteFrame>();
    frame->name = texture->path();
    frame->texture = texture;
    // Points become texture pixels here: at scale 2, an origin of 10, 20 and a size of 30 by 40
    // give 20, 40 and 60 by 80.
    frame->pixels = {points.origin() * texture->scale(), points.size() * texture->scale()};
    frame->size = points.size();
    frame->content = {{}, points.size()};
    return frame;
}

}  // namespace engine
