#pragma once

#include <cstdint>
#include <utility>
#include <vector>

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

    /// What shuffle() makes of a list of some size, read a few places at a time, without the list.
    class Shuffle {
    public:
        /// Of the places from `from` to `to` of the shuffled list, in that order, where each one's item stood before.
        /// It costs a draw for each of the list's items, as shuffle() does, however few it gives.
        std::vector<std::size_t> sources(std::size_t from, std::size_t to) const;

    private:
        friend class Chance;
        Shuffle(std::uint64_t state, std::size_t size) : state_(state), size_(size) {}

        /// The state before shuffle()'s first draw.
        std::uint64_t state_;
        std::size_t size_;
    };
    /// The same as shuffle() of a list of that size, and draws what it draws, so that the draws after it are the same.
    Shuffle shuffled(std::size_t size);

private:
    static constexpr std::uint64_t kStep = 0x9e3779b97f4a7c15;

    // SplitMix64, whose draws each come from the state after so many steps: the shuffle finds any of them at once.
    static std::uint64_t mix(std::uint64_t bits) {
        bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
        bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
        return bits ^ (bits >> 31);
    }
    std::uint64_t next() { return mix(state_ += kStep); }

    std::uint64_t state_;
};

}  // namespace server
