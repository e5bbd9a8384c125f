#include <gtest/gtest.h>

#include <numeric>

#include "common/Chance.h"

using server::Chance;

// What is drawn from the shuffle is what the whole list's shuffle gives, and the draws after it are the same.
TEST(Chance, AShuffleReadAFewPlacesAtATimeIsTheWholeListsShuffle) {
    for (const std::uint64_t seed : {0ULL, 7ULL, 0xffffffffffffffffULL}) {
        for (const std::size_t size : {0, 1, 2, 3, 10, 1000}) {
            Chance whole(seed), few(seed);
            std::vector<std::size_t> list(size);
            std::iota(list.begin(), list.end(), 0);
            whole.shuffle(list);
            const Chance::Shuffle shuffle = few.shuffled(size);
            EXPECT_EQ(few.between(0, 1'000'000), whole.between(0, 1'000'000)) << seed << ", " << size;

            std::vector<std::size_t> read;
            for (std::size_t from = 0, count = 1; from <= size; from += count, count *= 3) {
                const std::vector<std::size_t> some = shuffle.sources(from, from + count);
                read.insert(read.end(), some.begin(), some.end());
            }
            EXPECT_EQ(read, list) << seed << ", " << size;
        }
    }
}
