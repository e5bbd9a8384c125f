#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pack {

std::string readFile(const std::string& path);

/// Creates the folders on the way. Other processes see the old file or the whole new one, never half of it.
void writeFile(const std::string& path, std::string_view bytes);

/// The paths of all files below `folder` that end in `suffix`, sorted. A missing folder has none.
std::vector<std::string> listFiles(const std::string& folder, std::string_view suffix = "");

/// "a/b.png" gives "b.png".
std::string fileName(const std::string& path);

/// "a/b.png" gives "b".
std::string fileStem(const std::string& path);

/// 32 hexadecimal digits that stand for the bytes.
std::string hashOf(std::string_view bytes);

}  // namespace pack
