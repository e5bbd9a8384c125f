/*
 * Looks a name up in an archive and points the stream at the entry's bytes, either inside the
 * mapping or in `m_copy`.
 */
#include "package/ResourceInputStream.h"

#include <cstring>

#include "storage/Files.h"

namespace particle {
namespace {

constexpr size_t kMaxPathLength = 255;

// Opened on the first call and shared by the later ones.
const ZipArchive& appPackage() {
    static const ZipArchive package(engine::Files::packagePath());
    return package;
}

}  // namespace

ResourceInputStream::ResourceInputStream(const std::string& name, Endian endian)
    : ResourceInputStream(appPackage(), name, endian) {}

ResourceInputStream::ResourceInputStream(const ZipArchive& package, const std::string& name, Endian endian) {
    const std::string path = ("assets/" + name).substr(0, kMaxPathLength);
    const ZipArchive::Entry* entry = package.Find(path);
    if (!entry) return;

    std::span<const uint8_t> bytes;
    if (strcasestr(path.c_str(), ".png")) {
        // When the entry has no bytes inside the archive, the empty span is kept and the stream is
        // empty.
        bytes = package.GetStoredBytes(*entry).value_or(bytes);
    } else if (auto content = package.UncompressFile(*entry)) {
        m_copy = std::move(*content);
        bytes = m_copy;
    }
    Set(bytes.data(), static_cast<int>(bytes.size()), endian);
}

}  // namespace particle
