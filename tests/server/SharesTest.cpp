#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ClientKey.h"
#include "core/Shares.h"

namespace {

using server::ClientKey;
using server::Shares;

TEST(ClientKey, CountsAnAddressWithinItsNetwork) {
    const struct {
        const char* peer;
        ClientKey key;
    } cases[] = {
        {"203.0.113.7", {"203.0.113.7", "203.0.113.7", "203.0.113.0/24"}},
        {"::ffff:203.0.113.7", {"203.0.113.7", "203.0.113.7", "203.0.113.0/24"}},
        {"2001:db8:1:2:3:4:5:6", {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64", "2001:db8:1::/48"}},
        {"::1", {"::1", "::/64", "::/48"}},
        {"not an address", {"not an address", "not an address", "not an address"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ClientKey::of(std::string(c.peer)), c.key) << c.peer;
}

/// "n.a" is address a of network n.
ClientKey client(const std::string& name) {
    const std::string network = name.substr(0, name.find('.'));
    return {name, name, network};
}

// The rule of shares, once for every resource that follows it.
TEST(Shares, AFullResourceMakesRoomForANewcomerFromTheLargestHolder) {
    struct Held {
        const char* holder;
        std::size_t amount;
    };
    struct Case {
        const char* name;
        std::size_t capacity;
        std::vector<Held> held;
        const char* asker;
        std::size_t amount;
        /// The address that gives way; "" when it fits, "refused" when nobody does.
        const char* giver;
        /// Addresses that have no piece that may give way.
        std::vector<const char*> keeping = {};
    };
    const std::vector<Case> cases = {
        {"room for anyone", 10, {{"a.1", 5}}, "a.1", 5, ""},
        {"the largest network gives way", 10, {{"a.1", 6}, {"b.1", 4}}, "c.1", 1, "a.1"},
        {"within it, its largest address", 10, {{"a.1", 2}, {"a.2", 5}, {"b.1", 3}}, "c.1", 1, "a.2"},
        {"many addresses are one network",
         8,
         {{"a.1", 1}, {"a.2", 1}, {"a.3", 2}, {"a.4", 1}, {"a.5", 1}, {"b.1", 2}},
         "c.1",
         1,
         "a.3"},
        {"a network as large as any shares its own", 10, {{"a.1", 5}, {"b.1", 5}}, "b.2", 1, "b.1"},
        {"a network holding as much as any is refused", 10, {{"a.1", 5}, {"b.1", 5}}, "b.1", 1, "refused"},
        {"from a larger network than his would be", 10, {{"a.1", 6}, {"b.1", 4}}, "b.1", 1, "a.1"},
        {"no trading places back and forth", 10, {{"a.1", 5}, {"b.1", 4}, {"c.1", 1}}, "b.1", 1, "refused"},
        {"a large ask needs a larger holder", 100, {{"a.1", 60}, {"b.1", 40}}, "c.1", 70, "refused"},
        {"a holder that cannot give is passed over", 10, {{"a.1", 6}, {"b.1", 4}}, "c.1", 1, "b.1", {"a.1"}},
        {"within his own network", 10, {{"a.1", 8}, {"a.2", 2}}, "a.3", 1, "a.1"},
        {"his own address is no giver", 10, {{"a.1", 10}}, "a.1", 1, "refused"},
        {"nor an address of his network no larger than his would be",
         10,
         {{"a.1", 5}, {"a.2", 5}},
         "a.2",
         1,
         "refused"},
    };
    for (const Case& c : cases) {
        Shares shares(c.capacity);
        for (const Held& held : c.held) shares.take(client(held.holder), held.amount);
        const auto giver = shares.giverFor(client(c.asker), c.amount, [&](const Shares::Holder& holder) {
            return std::ranges::find(c.keeping, holder.address) == c.keeping.end();
        });
        const std::string expected = c.giver;
        if (expected.empty()) {
            EXPECT_TRUE(shares.fits(c.amount) && !giver) << c.name;
        } else if (expected == "refused") {
            EXPECT_FALSE(shares.fits(c.amount) || giver) << c.name;
        } else {
            ASSERT_TRUE(giver) << c.name;
            EXPECT_EQ(giver->address, expected) << c.name;
            EXPECT_EQ(giver->network, client(expected).network) << c.name;
        }
    }
}

TEST(Shares, CountsWhatIsTakenAndGivenBackByAddressAndNetwork) {
    Shares shares(10);
    shares.take(client("a.1"), 3);
    shares.take(client("a.2"), 4);
    shares.giveBack(client("a.1"), 5);  // no more than it holds
    EXPECT_EQ(shares.used(), 4u);
    EXPECT_EQ(shares.heldBy(client("a.1")), 0u);
    EXPECT_EQ(shares.heldByNetwork("a"), 4u);
    shares.giveBack(client("a.2"), 4);
    EXPECT_EQ(shares.used(), 0u);
    EXPECT_EQ(shares.heldByNetwork("a"), 0u);
    shares.giveBack(client("b.1"), 1);  // nothing held
    EXPECT_EQ(shares.used(), 0u);
}

// A crowd that fills the resource from thousands of addresses of one network loses all of it to newcomers, one piece
// at a time, until the newcomers' networks hold as much as it does.
TEST(Shares, ANewcomerTakesRoomPieceByPieceUntilItFits) {
    Shares shares(64);
    for (int address = 0; address < 64; ++address) shares.take(client("a." + std::to_string(address)), 1);
    int given = 0;
    for (int newcomer = 0; newcomer < 40; ++newcomer) {
        const ClientKey asker = client("n" + std::to_string(newcomer) + ".1");
        while (const auto giver = shares.giverFor(asker, 1)) {
            shares.giveBack(*giver, 1);
            ++given;
        }
        if (shares.fits(1)) shares.take(asker, 1);
    }
    EXPECT_EQ(given, 40);
    EXPECT_EQ(shares.heldByNetwork("a"), 24u);
    EXPECT_EQ(shares.used(), 64u);
}

}  // namespace
