#pragma once

#include <span>
#include <string_view>

#include "data/Records.h"

namespace engine {
class Node;
}

/// How one list of the social window looks and where its entries are. Heights are fractions of the list frame's.
struct SocialList {
    enum class RowButton { None, PlayerActions, VisitMember, VisitAttacker, ShowClan };

    struct Spacing {
        float top, step;
        int rowsPerPage;
        /// How much further the list scrolls with each row beyond a page.
        float scrollPerRow;
    };

    std::string_view name;
    Spacing spacing;
    RowButton button;
    engine::Node* (*makeRow)(int index);
};

/// Null for a name that is no list's.
const SocialList* findSocialList(std::string_view name);

/// The hub's entries behind a list of players, or of clans; none for any other list.
std::span<const struct_playerInfo> listedPlayers(std::string_view name);
std::span<const struct_clan> listedClans(std::string_view name);
