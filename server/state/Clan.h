#pragma once

#include <string>

#include "state/Saved.h"

namespace server {

/// Its members are the players whose membership names it.
struct Clan {
    static constexpr int kMaxMembers = 50;

    std::string id, name, description;
    int flag = 0;

    SAVED_FIELDS(Clan, id, name, description, flag);
};

}  // namespace server
