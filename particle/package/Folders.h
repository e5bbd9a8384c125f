#pragma once

#include <string>

namespace particle {

/// Paths inside an archive are shorter than this.
constexpr size_t kPathCapacity = 128;

/// Creates one directory and returns the system call's result.
int zipmymkdir(const std::string& path);
/// Creates a directory and its missing parents; '/' and '\' both separate them.
bool makeFolders(const std::string& path);
/// `makeFolders` for a path that is neither empty nor too long for an archive.
bool zipmakedir(const std::string& path);

}  // namespace particle
