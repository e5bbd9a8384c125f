/*
 * Reads whole files, and replaces them by way of a draft in the same folder. The order of steps in
 * the replacement matters: the draft is written and synced, then renamed over the target, and last
 * the folder is synced. A failure before the rename leaves the target untouched.
 */
#include "storage/DiskFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace engine {
namespace {

// One call may take only part of the bytes, so the rest is offered again; an interrupted call is
// simply repeated.
bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return true;
}

/// A rename lasts only once its folder is on the disk.
void syncFolder(const std::filesystem::path& folder) {
    int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

}  // namespace

std::optional<std::string> readDiskFile(const std::string& path) {
    int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::string bytes;
    char block[65536];
    for (ssize_t count; (count = read(file, block, sizeof block)) > 0;) bytes.append(block, count);
    close(file);
    return bytes;
}

bool replaceDiskFile(const std::string& path, std::string_view bytes, bool ownerOnly) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    // A draft left by a kill might be readable by others, so it is never reused.
    std::string draft = path + ".new";
    unlink(draft.c_str());
    int file = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (file < 0) return false;
    // Without this sync, a power cut after the rename could leave the new name on contents that
    // never reached the disk.
    bool written = writeAll(file, bytes) && fsync(file) == 0;
    // Closing comes first in the condition so that it also happens after a failed write.
    if (close(file) != 0 || !written || rename(draft.c_str(), path.c_str()) != 0) return false;
    syncFolder(folder);
    return true;
}

}  // namespace engine
