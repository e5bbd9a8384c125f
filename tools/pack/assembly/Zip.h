#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pack {

/// Writes a ZIP file whose bytes depend on the arguments alone. Pictures and sounds are stored, the rest deflated.
void writeZip(const std::string& path, const std::map<std::string, std::string_view>& entries,
              const std::string& comment);

/// Empty if there is no such ZIP file.
std::string readZipComment(const std::string& path);

}  // namespace pack
