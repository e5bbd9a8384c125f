#pragma once

#include <string>
#include <string_view>

/// The frame that shows a building at a level, or a decoration; empty for any other name.
std::string buildingPortrait(std::string_view name, int level);
