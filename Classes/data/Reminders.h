#pragma once

#include <string>
#include <vector>

/// What the device tells a player who is away when work at home is done.
struct Reminder {
    float delay = 0;
    std::string text;
};

/// One for each construction and upgrade, one for all troops and one for all spells. None away from home.
std::vector<Reminder> composeReminders();

/// `level` is the one that the building has before the upgrade.
std::string TEXT_PUSH_UPGRADEDONE(const std::string& name, int level);
