/*
 * Parses the central directory of a mapped ZIP file once, in the constructor, and serves lookups
 * and extraction from the resulting entries. Names and stored bytes are views into the mapping, so
 * they hold only while the archive lives. Reading an entry goes from its directory record to its
 * local header, from there to the start of its data, and then through a bounds check before
 * anything is copied or inflated.
 */
#include "package/ZipArchive.h"

#include <sys/stat.h>

#define ZLIB_CONST
#include <zlib.h>

#include <cstdio>

#include "package/Folders.h"
#include "streams/Utf8.h"

namespace particle {
namespace {

// The records of the ZIP format: signature, fixed size and the offsets of the fields that are read.
namespace localHeader {
constexpr uint32_t kSignature = 0x04034b50;
constexpr size_t kSize = 30, kExtraLength = 28;
}  // namespace localHeader

namespace centralRecord {
constexpr uint32_t kSignature = 0x02014b50;
constexpr size_t kSize = 46, kMethod = 10, kCompressedSize = 20, kUncompressedSize = 24, kNameLength = 28,
                 kExtraLength = 30, kCommentLength = 32, kHeaderOffset = 42;
}  // namespace centralRecord

namespace endRecord {
constexpr uint32_t kSignature = 0x06054b50;
constexpr size_t kSize = 22, kEntryCount = 8, kDirectoryOffset = 16;
}  // namespace endRecord

enum Method { kStored = 0, kDeflated = 8 };

/// Deflate cannot pack tighter than this, so a larger size is damage and is not worth allocating.
constexpr size_t kBestDeflateRatio = 1032;

uint32_t hashOf(std::string_view name) { return UTF8CharHashCode(name.data(), static_cast<int>(name.size())); }

std::optional<ZipArchive::Bytes> inflateRaw(std::span<const uint8_t> packed, size_t size) {
    // Ten packed bytes may claim at most 10320; the check comes before the buffer is allocated.
    if (size > packed.size() * kBestDeflateRatio) return std::nullopt;
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data, without the zlib header and
    // checksum, as ZIP entries hold it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;

    ZipArchive::Bytes bytes(size + 1);  // The spare byte shows up content that is longer than its entry says.
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = bytes.data();
    stream.avail_out = static_cast<uInt>(bytes.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    const bool finished = status == Z_STREAM_END || (status == Z_OK && stream.avail_in == 0);
    // For a size of 100 the buffer holds 101, so longer content brings the total to 101 and fails
    // here, as shorter content does.
    const bool whole = finished && stream.total_out == size;
    inflateEnd(&stream);

    if (!whole) return std::nullopt;
    bytes.pop_back();
    return bytes;
}

// True for a name that starts with '/', holds a NUL, which would cut the C string short, or has
// ".." as a whole component: "a/../b" is caught and "a..b" is not.
bool leavesFolder(std::string_view name) {
    if (name.starts_with('/') || name.find('\0') != name.npos) return true;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool writeFile(const std::string& path, const ZipArchive::Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the file only in `fclose`, so its result counts too. It is called
    // first, so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

}  // namespace

ZipArchive::ZipArchive(const std::string& path) : m_file(path) {
    if (ReadDirectory()) return;
    // The names point into the mapping, so the entries go before it does.
    m_entries.clear();
    m_index.clear();
    m_file.Release();
}

// Walks the directory from the offset and entry count in the end record. Each record's fixed part,
// and then its name, must lie inside the file before it is read.
bool ZipArchive::ReadDirectory() {
    using namespace centralRecord;
    const size_t length = GetArchiveLength();
    // The length is tested first because `FindEndRecord` subtracts the record's size from it. An
    // archive with other data in front of its first local header is refused.
    if (length < endRecord::kSize || Field(0, 4) != localHeader::kSignature) return false;
    const std::optional<size_t> end = FindEndRecord();
    if (!end) return false;

    size_t record = Field(*end + endRecord::kDirectoryOffset, 4);
    for (uint32_t left = Field(*end + endRecord::kEntryCount, 2); left > 0; --left) {
        if (record + kSize > length || Field(record, 4) != kSignature) return false;
        const size_t nameLength = Field(record + kNameLength, 2);
        if (record + kSize + nameLength > length) return false;

        const std::string_view name(reinterpret_cast<const char*>(GetArchiveData()) + record + kSize, nameLength);
        // A hash that is already present now leads to this entry, but the earlier one stays in
        // `m_entries` and `UncompressTo` still visits it.
        m_index[hashOf(name)] = m_entries.size();
        m_entries.push_back({.name = name,
                             .method = static_cast<int>(Field(record + kMethod, 2)),
                             .compressedSize = Field(record + kCompressedSize, 4),
                             .uncompressedSize = Field(record + kUncompressedSize, 4),
                             .headerOffset = Field(record + kHeaderOffset, 4)});
        // With a name of 9 bytes, 4 extra bytes and no comment, the next record starts 46 + 9 + 4
        // = 59 bytes on.
        record += kSize + nameLength + Field(record + kExtraLength, 2) + Field(record + kCommentLength, 2);
    }
    return true;
}

// A comment of any length may follow the record.
std::optional<size_t> ZipArchive::FindEndRecord() const {
    // Searches backwards, so the last signature wins. The decrement in the condition makes the
    // first offset tried the length minus 22, the last place where a whole record fits.
    for (size_t offset = GetArchiveLength() - endRecord::kSize + 1; offset-- > 0;)
        if (Field(offset, 4) == endRecord::kSignature) return offset;
    return std::nullopt;
}

// Reads a little-endian number from its highest byte down: the bytes 50 4b 03 04 give 0x04034b50.
// The offset is not checked here, so callers must keep it inside the archive.
uint32_t ZipArchive::Field(size_t offset, int byteCount) const {
    uint32_t value = 0;
    while (byteCount-- > 0) value = value << 8 | GetArchiveData()[offset + byteCount];
    return value;
}

const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
    const auto found = m_index.find(hashOf(name));
    return found == m_index.end() ? nullptr : &m_entries[found->second];
}

// The extra field's length comes from the local header, as it can differ from the one in the
// directory. A header at 0 with a name of 9 and 4 extra bytes gives 43. The result may still lie
// beyond the archive's end.
std::optional<size_t> ZipArchive::DataOffset(const Entry& entry) const {
    const size_t headerEnd = entry.headerOffset + localHeader::kSize;
    if (headerEnd > GetArchiveLength()) return std::nullopt;
    return headerEnd + entry.name.size() + Field(entry.headerOffset + localHeader::kExtraLength, 2);
}

// The output arguments are written only when an entry is returned.
const ZipArchive::Entry* ZipArchive::GetFileInfo(std::string_view name, size_t& offset, size_t& compressedSize,
                                                 size_t& uncompressedSize) const {
    const Entry* entry = Find(name);
    const std::optional<size_t> start = entry ? DataOffset(*entry) : std::nullopt;
    if (!start) return nullptr;
    offset = *start;
    compressedSize = entry->compressedSize;
    uncompressedSize = entry->uncompressedSize;
    return entry;
}

std::optional<std::span<const uint8_t>> ZipArchive::GetStoredBytes(const Entry& entry) const {
    const std::optional<size_t> start = DataOffset(entry);
    if (!start || *start + entry.compressedSize > GetArchiveLength()) return std::nullopt;
    return m_file.GetBytes().subspan(*start, entry.compressedSize);
}

std::optional<ZipArchive::Bytes> ZipArchive::UncompressFile(const Entry& entry) const {
    const auto stored = GetStoredBytes(entry);
    if (!stored) return std::nullopt;
    if (entry.method == kDeflated) return inflateRaw(*stored, entry.uncompressedSize);
    // Stored content is its own uncompressed form, so both sizes must agree; other methods give no
    // content.
    if (entry.method == kStored && stored->size() == entry.uncompressedSize)
        return Bytes(stored->begin(), stored->end());
    return std::nullopt;
}

std::optional<ZipArchive::Bytes> ZipArchive::UncompressFile(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? UncompressFile(*entry) : std::nullopt;
}

// An entry with bytes outside the archive or a refused name ends the extraction at once, and what
// was written before stays. An overlong name or a failed write only turns the result false, and
// the remaining entries are still tried.
bool ZipArchive::UncompressTo(const std::string& folder) const {
    if (!isFolder(folder)) return false;
    bool complete = true;
    for (const Entry& entry : m_entries) {
        if (!GetStoredBytes(entry) || leavesFolder(entry.name)) return false;
        complete &= entry.name.size() < kPathCapacity && Extract(entry, folder);
    }
    return complete;
}

bool ZipArchive::Extract(const Entry& entry, const std::string& folder) const {
    const std::string name(entry.name);
    const size_t separator = name.find_last_of("/\\");
    if (separator != name.npos && !makeFolders(folder + '/' + name.substr(0, separator))) return false;
    // Entries of size 0 write no file; for a folder entry such as "a/b/" the folders have been
    // made above.
    if (entry.uncompressedSize == 0) return true;

    const std::optional<Bytes> bytes = UncompressFile(entry);
    return bytes && writeFile(folder + '/' + name, *bytes);
}

}  // namespace particle
