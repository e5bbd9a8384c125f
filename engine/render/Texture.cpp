/*
 * Makes textures from package files or raw pixels and leaves the decoding and upload for later:
 * `load` reads the file but decodes only its size, and the storage keeps the bytes. Loaded
 * textures are shared through a cache by full path, while a failed load is not remembered and is
 * tried again at the next call.
 */
#include "render/Texture.h"

#include <algorithm>
#include <unordered_map>

#include "core/Text.h"
#include "render/GlDevice.h"
#include "render/TextureStorage.h"
#include "storage/Files.h"

namespace engine {
namespace {

struct Cache : std::unordered_map<std::string, Ref<Texture>> {};

/// The package builder marks art drawn at a higher resolution with a PNG text chunk right after the header.
int scaleOf(std::string_view file) {
    constexpr char kChunk[] = "tEXtscale";
    constexpr size_t kWithin = 64;
    // The size of kChunk includes its closing zero, which in a PNG text chunk parts the keyword
    // from the text. The one character after it is the scale; without the chunk it is 1.
    const size_t chunk = file.substr(0, kWithin).find(kChunk, 0, sizeof kChunk);
    return chunk == file.npos ? 1 : std::max(1, toInt(file.substr(chunk + sizeof kChunk, 1)));
}

}  // namespace

Texture::Texture() : storage_(std::make_unique<Storage>()) {}

Texture::~Texture() {
    if (storage_->glName) GlDevice::freeTexture(storage_->glName);
}

Texture* Texture::load(const std::string& path) {
    Cache& cache = immortal<Cache>();
    const std::string fullPath = Files::fullPath(path);
    if (auto found = cache.find(fullPath); found != cache.end()) return found->second;

    std::optional<std::string> file = Files::exists(fullPath) ? Files::read(fullPath) : std::nullopt;
    const std::optional<Image> header = file ? Image::decodeSize(*file) : std::nullopt;
    if (!header) {
        Files::reportMissing("picture", fullPath);
        return nullptr;
    }
    auto* texture = make<Texture>();
    texture->path_ = fullPath;
    texture->pixelSize_ = {header->width, header->height};
    texture->scale_ = static_cast<float>(scaleOf(*file));
    // A PNG may hold alpha, so none counts as opaque.
    texture->storage_->opaque = !file->starts_with("\x89PNG");
    texture->storage_->file = std::move(*file);
    return cache[fullPath] = texture;
}

Texture* Texture::fromPixels(int width, int height, std::span<const uint8_t> rgba) {
    auto* texture = make<Texture>();
    texture->pixelSize_ = {width, height};
    Image& image = texture->storage_->image = {width, height, {rgba.begin(), rgba.end()}};
    // Missing pixels become transparent black and surplus ones are cut off.
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    return texture;
}

void Texture::dropUnused() {
    // A single owner is the cache itself.
    std::erase_if(immortal<Cache>(), [](const auto& entry) { return entry.second->ownerCount() == 1; });
}

bool Texture::isOpaque() const { return storage_->opaque; }

void Texture::setZoomable() { storage_->zoomable = true; }

void Texture::setRepeat(bool horizontally, bool vertically) {
    // Or-ed, so that repeating a setting does not lose a change still pending.
    storage_->wrapChanged |= storage_->repeatsX != horizontally || storage_->repeatsY != vertically;
    storage_->repeatsX = horizontally;
    storage_->repeatsY = vertically;
}

}  // namespace engine
