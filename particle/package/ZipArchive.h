#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "package/MappedFile.h"

namespace particle {

/// Reads a ZIP archive in place. Entries are found by the hash of their name alone: of two that hash alike, the later
/// one wins. An archive that cannot be opened, or whose directory is damaged, has no entries.
class ZipArchive {
public:
    /// A record of the central directory.
    struct Entry {
        std::string_view name;
        int method = 0;
        size_t compressedSize = 0;
        size_t uncompressedSize = 0;
        size_t headerOffset = 0;
    };
    using Bytes = std::vector<uint8_t>;

    explicit ZipArchive(const std::string& path);

    const Entry* Find(std::string_view name) const;
    bool ExistFile(std::string_view name) const { return Find(name) != nullptr; }
    /// The entry and where its data starts; null when there is none or its local header lies outside the archive.
    const Entry* GetFileInfo(std::string_view name, size_t& offset, size_t& compressedSize,
                             size_t& uncompressedSize) const;
    /// The entry's bytes as they lie in the archive; none when they do not end inside it.
    std::optional<std::span<const uint8_t>> GetStoredBytes(const Entry& entry) const;

    /// The whole content, or none when it cannot be produced to the last byte.
    std::optional<Bytes> UncompressFile(const Entry& entry) const;
    std::optional<Bytes> UncompressFile(std::string_view name) const;
    /// Writes the entries below an existing folder. False when one could not be written in full or would leave it.
    bool UncompressTo(const std::string& folder) const;

    const uint8_t* GetArchiveData() const { return m_file.GetBytes().data(); }
    size_t GetArchiveLength() const { return m_file.GetBytes().size(); }
    int GetArchiveCount() const { return static_cast<int>(m_entries.size()); }

private:
    bool ReadDirectory();
    std::optional<size_t> FindEndRecord() const;
    std::optional<size_t> DataOffset(const Entry& entry) const;
    bool Extract(const Entry& entry, const std::string& folder) const;
    uint32_t Field(size_t offset, int byteCount) const;

    MappedFile m_file;
    std::vector<Entry> m_entries;
    std::map<uint32_t, size_t> m_index;  ///< From a name's hash to its place in `m_entries`.
};

}  // namespace particle
