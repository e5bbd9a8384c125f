/*
 * Maps a ZIP archive read-only and unpacks entries straight from the mapping. The constructor
 * walks the archive's central directory once to build the index, whose names are views into the
 * mapping and live only as long as the package. Reading an entry goes from the index to its local
 * header, then to the packed bytes, and ends with a checksum. Offsets and lengths found in the
 * archive pass through `slice`, so one that points outside it yields an empty range.
 */
#include "storage/Package.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

namespace engine {
namespace {

constexpr std::string_view kAssets = "assets/";
constexpr std::string_view kEndSignature = "PK\5\6", kEntrySignature = "PK\1\2";
constexpr size_t kEntryHeaderSize = 46, kLocalHeaderSize = 30;
constexpr uint32_t kStored = 0, kDeflated = 8;
/// Deflate cannot do better, so a larger claim is damage and not worth allocating for.
constexpr size_t kBestRatio = 1032;

std::optional<std::string> inflated(std::string_view packed, size_t size) {
    z_stream stream{};
    // Negative window bits ask zlib for raw deflate data, since ZIP entries carry no zlib header.
    if (size > packed.size() * kBestRatio || inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    std::string bytes(size, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = packed.size();
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = size;
    // All input and the whole output buffer are there, so one call must reach the end of the
    // stream. A stream that needs more room than `size` fails here; a shorter one leaves zeros at
    // the end, which count in the checksum.
    bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return bytes;
}

}  // namespace

Package::Package(const std::string& path) {
    int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    off_t size = lseek(file, 0, SEEK_END);
    // An empty file cannot be mapped, so it takes the same way out as a failed mapping.
    void* mapping = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0) : MAP_FAILED;
    // The mapping stays valid without the descriptor.
    close(file);
    if (mapping == MAP_FAILED) return;
    bytes_ = {static_cast<const char*>(mapping), static_cast<size_t>(size)};
    readDirectory();
}

Package::~Package() {
    if (!bytes_.empty()) munmap(const_cast<char*>(bytes_.data()), bytes_.size());
}

std::string_view Package::slice(size_t offset, size_t length) const {
    // Subtracting instead of adding keeps a huge length from wrapping round. With 100 bytes,
    // offset 90 and length 20, the test is 20 <= 10, and the result is empty.
    return offset <= bytes_.size() && length <= bytes_.size() - offset ? bytes_.substr(offset, length) : "";
}

uint32_t Package::field(size_t offset, size_t width) const {
    uint32_t value = 0;
    int shift = 0;
    // The lowest byte comes first: 0x34, 0x12 gives 0x1234. A width above 4 would not fit the
    // value.
    for (unsigned char byte : slice(offset, width)) value |= uint32_t{byte} << 8 * shift++;
    return value;
}

void Package::readDirectory() {
    // The end record lies at the back of the archive, followed at most by a comment, so the search
    // runs backwards.
    size_t end = bytes_.rfind(kEndSignature);
    if (end == bytes_.npos) return;
    // Anything but an entry signature ends the walk, and so does running off the archive, where
    // the slice is empty.
    for (size_t at = field(end + 16, 4); slice(at, 4) == kEntrySignature;) {
        size_t nameLength = field(at + 28, 2);
        std::string_view name = slice(at + kEntryHeaderSize, nameLength);
        if (name.starts_with(kAssets) && !name.ends_with('/')) {
            entries_[name.substr(kAssets.size())] = {.method = field(at + 10, 2),
                                                     .checksum = field(at + 16, 4),
                                                     .packedSize = field(at + 20, 4),
                                                     .size = field(at + 24, 4),
                                                     .headerOffset = field(at + 42, 4)};
        }
        // The name, the extra field and the comment follow the fixed header, each with its own
        // length.
        at += kEntryHeaderSize + nameLength + field(at + 30, 2) + field(at + 32, 2);
    }
}

void Package::forget(std::string_view range) const {
    if (range.empty()) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start: with pages of 4096 bytes, address 10000 becomes 8192.
    // Neighbouring entries on the same pages are dropped too and come back from the file when next
    // touched.
    const auto start = reinterpret_cast<uintptr_t>(range.data()) / page * page;
    madvise(reinterpret_cast<void*>(start), reinterpret_cast<uintptr_t>(range.data()) + range.size() - start,
            MADV_DONTNEED);
}

std::optional<std::string> Package::read(std::string_view name) const {
    auto found = entries_.find(name);
    if (found == entries_.end()) return std::nullopt;
    const Entry& entry = found->second;
    size_t header = entry.headerOffset;
    // The local header has its own name and extra lengths, and its extra field may differ from the
    // directory's, so the data's start is worked out from here.
    std::string_view packed =
        slice(header + kLocalHeaderSize + field(header + 26, 2) + field(header + 28, 2), entry.packedSize);

    std::optional<std::string> bytes;
    // Any method other than these two leaves `bytes` unset, and the entry reads as nothing.
    if (entry.method == kStored) bytes = packed;
    if (entry.method == kDeflated) bytes = inflated(packed, entry.size);
    forget(packed);
    if (bytes && crc32_z(0, reinterpret_cast<const Bytef*>(bytes->data()), bytes->size()) != entry.checksum) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
