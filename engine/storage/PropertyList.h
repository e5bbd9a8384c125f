#pragma once

#include <string_view>

#include "json/Json.h"

namespace engine {

/// An XML property list as a node: a dict is an object and an array an array, both in order; true and false are
/// flags, and every other scalar keeps its text, which converts on use. A malformed list gives a null node.
Json parsePropertyList(std::string_view xml, std::string_view source = "property list");

/// The same from a file of the package.
Json readPropertyList(std::string_view path);

}  // namespace engine
