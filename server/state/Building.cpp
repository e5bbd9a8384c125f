/*
 * Scans the town by name; a building still under first construction counts as level 0, like none.
 */
#include "state/Building.h"

#include <algorithm>

namespace server {

int highestLevel(const Town& town, const std::string& name) {
    int highest = 0;
    for (const Building& object : town) {
        if (object.name == name) highest = std::max(highest, object.level);
    }
    return highest;
}

}  // namespace server
