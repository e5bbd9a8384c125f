#include "common/Chance.h"

#include <algorithm>

namespace server {

Chance::Shuffle Chance::shuffled(std::size_t size) {
    const Shuffle shuffle(state_, size);
    if (size > 1) state_ += kStep * (size - 1);
    return shuffle;
}

// shuffle() swaps the item at `left - 1` with the one at a place drawn below `left`, for `left` from the size down to
// 2. Undoing the swaps from the last back to the first leads each place followed to where its item stood before; only
// the few swaps that touch a place followed move anything.
std::vector<std::size_t> Chance::Shuffle::sources(std::size_t from, std::size_t to) const {
    std::vector<std::size_t> places;
    for (std::size_t place = from; place < std::min(to, size_); ++place) places.push_back(place);
    if (places.empty()) return places;
    std::vector<bool> isFollowed(size_);
    for (const std::size_t place : places) isFollowed[place] = true;
    for (std::size_t left = 2; left <= size_; ++left) {
        const std::size_t top = left - 1;
        // The draw for `left`, which comes after those for the sizes above it.
        const std::size_t drawn = mix(state_ + kStep * (size_ - left + 1)) % left;
        if (drawn == top || (!isFollowed[top] && !isFollowed[drawn])) continue;
        for (std::size_t& place : places) {
            if (place == top) {
                place = drawn;
            } else if (place == drawn) {
                place = top;
            }
        }
        const bool wasTop = isFollowed[top];
        isFollowed[top] = isFollowed[drawn];
        isFollowed[drawn] = wasTop;
    }
    return places;
}

}  // namespace server
