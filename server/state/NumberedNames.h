#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace server {

/// The numbers that names in use end in, by the stem before them and the count of their digits, kept as runs: a clan
/// founded under a taken name gets the first number that is free, and a crowd of clans under one name would otherwise
/// have it try each of theirs. A name is counted under every split of the digits it ends in, since a stem may end in a
/// digit itself; a split whose number begins with a nought is none that a number is written as.
class NumberedNames {
public:
    void add(const std::string& name);
    void remove(const std::string& name);
    /// The first number from `low` on that the stem does not take with that many digits.
    std::int64_t firstFree(const std::string& stem, int digits, std::int64_t low) const;

private:
    /// First and last of each run.
    using Runs = std::map<std::int64_t, std::int64_t>;
    /// The stem and the count of digits.
    using Key = std::pair<std::string, int>;

    template <class Change>
    void forEachSplit(const std::string& name, Change change);

    std::map<Key, Runs> taken_;
};

}  // namespace server
