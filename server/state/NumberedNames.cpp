/*
 * Files a name under each split of its trailing digits, and per split holds the numbers as runs
 * from first to last that neither overlap nor touch. Adding and removing walk the same splits, so
 * what one enters the other takes out, and the search needs to look at one run only, because the
 * number after a run's last is free.
 */
#include "state/NumberedNames.h"

#include <algorithm>

namespace server {
namespace {

/// More would not fit in the number.
constexpr int kMostDigits = 18;

bool isDigit(char character) { return character >= '0' && character <= '9'; }

}  // namespace

template <class Change>
void NumberedNames::forEachSplit(const std::string& name, Change change) {
    std::int64_t number = 0, scale = 1;
    for (int digits = 1; digits <= std::min<int>(name.size(), kMostDigits); ++digits) {
        const char digit = name[name.size() - digits];
        if (!isDigit(digit)) return;
        number += (digit - '0') * scale;
        scale *= 10;
        // Only this split is skipped, as a longer one may count again: "x105" is filed as 5 after
        // "x10" and as 105 after "x", but not as 05 after "x1".
        if (digits > 1 && digit == '0') continue;
        change(std::pair(name.substr(0, name.size() - digits), digits), number);
    }
}

void NumberedNames::add(const std::string& name) {
    forEachSplit(name, [this](const Key& key, std::int64_t number) {
        Runs& runs = taken_[key];
        const auto next = runs.upper_bound(number);
        const auto before = next == runs.begin() ? runs.end() : std::prev(next);
        if (before != runs.end() && before->second >= number) return;
        const bool joinsBefore = before != runs.end() && before->second == number - 1;
        const bool joinsNext = next != runs.end() && next->first == number + 1;
        if (joinsBefore) {
            // With runs 3 to 4 and 6 to 9, adding 5 gives 3 to 9; the end of the next run is read
            // before that run is erased.
            before->second = joinsNext ? next->second : number;
            if (joinsNext) runs.erase(next);
        } else if (joinsNext) {
            const std::int64_t last = next->second;
            runs.erase(next);
            runs.emplace(number, last);
        } else {
            runs.emplace(number, number);
        }
    });
}

void NumberedNames::remove(const std::string& name) {
    forEachSplit(name, [this](const Key& key, std::int64_t number) {
        const auto found = taken_.find(key);
        if (found == taken_.end()) return;
        Runs& runs = found->second;
        const auto next = runs.upper_bound(number);
        if (next == runs.begin() || std::prev(next)->second < number) return;
        // Copied, since the erasure ends the entry: cutting 5 out of 3 to 9 leaves 3 to 4 and 6 to
        // 9.
        const auto [first, last] = *std::prev(next);
        runs.erase(std::prev(next));
        if (first < number) runs.emplace(first, number - 1);
        if (number < last) runs.emplace(number + 1, last);
        if (runs.empty()) taken_.erase(found);
    });
}

std::int64_t NumberedNames::firstFree(const std::string& stem, int digits, std::int64_t low) const {
    const auto found = taken_.find({stem, digits});
    if (found == taken_.end()) return low;
    const Runs& runs = found->second;
    const auto next = runs.upper_bound(low);
    if (next == runs.begin() || std::prev(next)->second < low) return low;
    // This may need more digits than were asked for: with 1 to 9 taken as single digits, it gives
    // 10.
    return std::prev(next)->second + 1;
}

}  // namespace server
