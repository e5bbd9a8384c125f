#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A ZIP archive mapped into memory, with an index of what lies under "assets/". Used through `Files`.
class Package {
public:
    /// An archive that cannot be read has no entries.
    explicit Package(const std::string& path);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    struct Entry {
        uint32_t method, checksum, packedSize, size, headerOffset;
    };
    const std::map<std::string_view, Entry>& entries() const { return entries_; }

    /// Nothing if the entry is absent or damaged.
    std::optional<std::string> read(std::string_view name) const;

private:
    void readDirectory();
    /// A little-endian field; 0 beyond the end of the archive.
    uint32_t field(size_t offset, size_t width) const;
    /// Empty unless the whole range lies inside the archive.
    std::string_view slice(size_t offset, size_t length) const;
    /// The mapping's pages hold only what is on disk, so those of an entry that has been read need not stay in memory,
    /// where a town's pictures would keep tens of megabytes.
    void forget(std::string_view range) const;

    std::string_view bytes_;
    std::map<std::string_view, Entry> entries_;
};

}  // namespace engine
