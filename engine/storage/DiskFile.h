#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A whole file of the device's file system, or nothing if it cannot be opened.
std::optional<std::string> readDiskFile(const std::string& path);

/// Writes beside `path`, syncs and renames, so that the file is always either the old one or the new one.
/// Missing folders are made. On failure `errno` says why.
bool replaceDiskFile(const std::string& path, std::string_view bytes, bool ownerOnly = false);

}  // namespace engine
