#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace server {

/// Keeps its members in order, as the game reads some tables by position. Headers only name it; a source file that
/// works with it includes <nlohmann/json.hpp>.
using Json = nlohmann::ordered_json;

/// Throws a one-line error that names the file.
Json readJsonFile(const std::string& path);

}  // namespace server
