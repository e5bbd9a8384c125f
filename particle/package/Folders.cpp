/*
 * Creates folders by trying the whole path first and walking it from the top only when that fails.
 */
#include "package/Folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace particle {

int zipmymkdir(const std::string& path) { return mkdir(path.c_str(), 0775); }

bool makeFolders(const std::string& path) {
    const std::string folder = path.ends_with('/') ? path.substr(0, path.size() - 1) : path;
    if (zipmymkdir(folder) == 0) return true;
    for (size_t end = 1; end <= folder.size(); ++end) {
        const bool atSeparator = end == folder.size() || folder[end] == '/' || folder[end] == '\\';
        // Only ENOENT ends the walk: for "a/b" where "a" exists, the EEXIST for "a" is passed
        // over.
        if (atSeparator && zipmymkdir(folder.substr(0, end)) != 0 && errno == ENOENT) return false;
    }
    return true;
}

bool zipmakedir(const std::string& path) { return !path.empty() && path.size() < kPathCapacity && makeFolders(path); }

}  // namespace particle
