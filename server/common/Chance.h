#pragma once

#include <cstdint>
#include <utility>

namespace server {

/// A source of chance that gives the same draws for the same seed on every platform, which the standard library's
/// distributions do not; generated bases are stored as nothing but their seed.
class Chance {
public:
    explicit Chance(std::uint64_t seed) : state_(seed) {}

    /// From `low` to `high`, both included.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<unsigned>(high - low + 1)); }
    bool percent(int likelihood) { return between(1, 100) <= likelihood; }

    /// One of as many places, each as likely: what pick() draws for a list of that size.
    std::size_t indexBelow(std::size_t size) { return next() % size; }

    template <class List>
    const auto& pick(const List& list) {
        return list[indexBelow(list.size())];
    }

    template <class List>
    void shuffle(List& list) {
        for (std::size_t left = list.size(); left > 1; --left) std::swap(list[left - 1], list[indexBelow(left)]);
    }

private:
    // SplitMix64.
    std::uint64_t next() {
        std::uint64_t bits = state_ += 0x9e3779b97f4a7c15;
        bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
        bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
        return bits ^ (bits >> 31);
    }

    std::uint64_t state_;
};

}  // namespace server
