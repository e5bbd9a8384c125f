/*
 * Writes ZIP files with libzip and reads their comments back. Entries are only registered at
 * first: libzip reads their bytes when the archive is closed, so the views must stay valid until
 * then. An error before that discards the archive and writes nothing.
 */
#include "assembly/Zip.h"

#include <zip.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "core/Error.h"

namespace pack {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

/// ZIP files hold local times, so this date is written the same in every time zone.
time_t fixedDate() {
    // mktime takes the fields as local time and libzip turns the result back into local time, so
    // the zone cancels out. The -1 leaves summer time to the zone's rules.
    std::tm date{.tm_hour = 12, .tm_mday = 1, .tm_year = 100, .tm_isdst = -1};
    return std::mktime(&date);
}

bool addEntry(zip_t* archive, const std::string& name, std::string_view bytes) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only if adding succeeds; otherwise it still has to be
        // freed here.
        zip_source_free(source);
        return false;
    }
    // These formats are compressed already. The others use level 1, the fastest.
    const bool stored = name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".ogg");
    return zip_set_file_compression(archive, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 1) == 0 &&
           zip_file_set_mtime(archive, index, fixedDate(), 0) == 0;
}

}  // namespace

void writeZip(const std::string& path, const std::map<std::string, std::string_view>& entries,
              const std::string& comment) {
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    Archive archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr), zip_discard);
    if (!archive) throw Error({path}, "cannot be written");
    for (const auto& [name, bytes] : entries) {
        if (!addEntry(archive.get(), name, bytes)) throw Error({path}, name + ": " + zip_strerror(archive.get()));
    }
    zip_set_archive_comment(archive.get(), comment.data(), comment.size());
    if (zip_close(archive.get()) != 0) throw Error({path}, zip_strerror(archive.get()));
    archive.release();  // closing has freed it
}

std::string readZipComment(const std::string& path) {
    const Archive archive(zip_open(path.c_str(), ZIP_RDONLY, nullptr), zip_discard);
    return archive ? zip_get_archive_comment(archive.get(), nullptr, 0) : "";
}

}  // namespace pack
