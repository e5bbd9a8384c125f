#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/ClientKey.h"
#include "common/Shares.h"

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
        Shares::Piece piece = 0;
        for (const Held& held : c.held) {
            shares.take(client(held.holder), held.amount);
            if (std::ranges::find(c.keeping, std::string(held.holder)) == c.keeping.end())
                shares.offer(client(held.holder), ++piece, {});
        }
        const auto giver = shares.giverFor(client(c.asker), c.amount);
        const std::string expected = c.giver;
        if (expected.empty()) {
            EXPECT_TRUE(shares.fits(c.amount) && !giver) << c.name;
        } else if (expected == "refused") {
            EXPECT_FALSE(shares.fits(c.amount) || giver) << c.name;
        } else {
            ASSERT_TRUE(giver) << c.name;
            EXPECT_EQ(giver->holder, client(expected)) << c.name;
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

// What a resource caps by kind, such as an address's connections that have not sent a whole request.
TEST(Shares, CountsTheOfferedPiecesOfEachKind) {
    Shares shares(10);
    shares.take(client("a.1"), 3);
    shares.offer(client("a.1"), 1, {0, 1});
    shares.offer(client("a.1"), 2, {0, 2});
    shares.offer(client("a.1"), 3, {1, 3});
    shares.offer(client("a.1"), 2, {1, 4});  // its kind changes
    shares.withdraw(client("a.1"), 1);
    shares.withdraw(client("a.1"), 7);  // never offered
    EXPECT_EQ(shares.offeredBy(client("a.1"), 0), 0u);
    EXPECT_EQ(shares.offeredBy(client("a.1"), 1), 2u);
    EXPECT_EQ(shares.offeredBy(client("b.1"), 1), 0u);
    // What it offers stays counted when it holds nothing.
    shares.giveBack(client("a.1"), 3);
    EXPECT_EQ(shares.offeredBy(client("a.1"), 1), 2u);
    shares.withdraw(client("a.1"), 2);
    shares.withdraw(client("a.1"), 3);
    EXPECT_EQ(shares.offeredBy(client("a.1"), 1), 0u);
}

// A crowd that fills the resource from thousands of addresses of one network loses all of it to newcomers, one piece
// at a time, until the newcomers' networks hold as much as it does.
TEST(Shares, ANewcomerTakesRoomPieceByPieceUntilItFits) {
    Shares shares(64);
    for (Shares::Piece address = 0; address < 64; ++address) {
        shares.take(client("a." + std::to_string(address)), 1);
        shares.offer(client("a." + std::to_string(address)), address, {});
    }
    int given = 0;
    for (int newcomer = 0; newcomer < 40; ++newcomer) {
        const ClientKey asker = client("n" + std::to_string(newcomer) + ".1");
        const bool fits = shares.makeRoom(asker, 1, [&](const Shares::Giver& giver) {
            shares.giveBack(giver.holder, 1);
            ++given;
        });
        if (fits) shares.take(asker, 1);
    }
    EXPECT_EQ(given, 40);
    EXPECT_EQ(shares.heldByNetwork("a"), 24u);
    EXPECT_EQ(shares.used(), 64u);
}

// Which of a holder's pieces go, and in which order; what may not give way is never named, however much it holds.
TEST(Shares, AGiverGivesUpItsPiecesInTheirOrder) {
    /// The holder takes `amount` for the piece and offers it at its order; a piece 0 is held but may not give way, and
    /// a piece offered again moves in its holder's line.
    struct Step {
        const char* holder;
        Shares::Piece piece;
        Shares::Order order;
        std::size_t amount = 1;
    };
    struct Case {
        const char* name;
        std::size_t capacity;
        std::vector<Step> steps;
        const char* asker;
        std::size_t amount;
        /// In the order they give way.
        std::vector<Shares::Piece> given;
        bool fits = true;
        std::vector<Shares::Piece> withdrawn = {};
    };
    const std::vector<Case> cases = {
        {"the lowest kind first, then the lowest turn",
         12,
         {{"a.1", 1, {1, 1}}, {"a.1", 2, {0, 5}}, {"a.1", 3, {0, 3}}, {"a.1", 0, {}, 5}, {"b.1", 0, {}, 4}},
         "c.1",
         3,
         {3, 2, 1}},
        {"until it fits, then no more",
         10,
         {{"a.1", 1, {0, 1}}, {"a.1", 2, {0, 2}}, {"a.1", 3, {0, 3}}, {"a.1", 0, {}, 5}, {"b.1", 0, {}, 2}},
         "c.1",
         2,
         {1, 2}},
        {"a piece offered again moves in the line",
         3,
         {{"a.1", 1, {0, 1}}, {"a.1", 2, {0, 2}}, {"a.1", 3, {0, 3}}, {"a.1", 1, {0, 4}, 0}},
         "b.1",
         1,
         {2}},
        {"a piece withdrawn stays", 3, {{"a.1", 1, {}}, {"a.1", 2, {}}, {"a.1", 3, {}}}, "b.1", 1, {3}, true, {1, 2}},
        {"an address that keeps all it holds is passed over for a smaller one",
         10,
         {{"a.1", 0, {}, 6}, {"a.2", 1, {}}, {"b.1", 2, {}, 3}},
         "c.1",
         1,
         {1}},
        {"a network that keeps all it holds is passed over for a smaller one",
         10,
         {{"a.1", 0, {}, 6}, {"b.1", 1, {}, 4}},
         "c.1",
         1,
         {1}},
        {"nobody with a piece to give: refused", 4, {{"a.1", 0, {}, 3}, {"a.2", 0, {}, 1}}, "c.1", 1, {}, false},
        {"the giver's every piece is not enough",
         10,
         {{"a.1", 1, {}}, {"a.1", 0, {}, 6}, {"b.1", 0, {}, 3}},
         "c.1",
         3,
         {1},
         false},
    };
    for (const Case& c : cases) {
        Shares shares(c.capacity);
        std::map<Shares::Piece, std::size_t> amounts;
        for (const Step& step : c.steps) {
            shares.take(client(step.holder), step.amount);
            if (step.piece == 0) continue;
            amounts[step.piece] += step.amount;
            shares.offer(client(step.holder), step.piece, step.order);
        }
        for (const Shares::Piece piece : c.withdrawn) shares.withdraw(client("a.1"), piece);
        std::vector<Shares::Piece> given;
        const bool fits = shares.makeRoom(client(c.asker), c.amount, [&](const Shares::Giver& giver) {
            given.push_back(giver.piece);
            shares.giveBack(giver.holder, amounts.at(giver.piece));
        });
        EXPECT_EQ(given, c.given) << c.name;
        EXPECT_EQ(fits, c.fits) << c.name;
    }
}

// Among holders that hold alike, networks or addresses, the one that came last gives way first, whatever their names;
// one that went, holding and offering nothing, and came again, comes anew.
TEST(Shares, AmongHoldersThatHoldAlikeTheNewestGivesWayFirst) {
    /// Takes so much and offers a piece of it; a step of 0 gives back all that the holder holds and withdraws its
    /// piece, so that it goes.
    struct Step {
        const char* holder;
        std::size_t amount;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        /// Newcomers, each taking 1 once the room is made.
        std::vector<const char*> askers;
        /// The addresses that give way, in turn.
        std::vector<const char*> givers;
    };
    const std::vector<Case> cases = {
        {"networks", {{"b.1", 2}, {"c.1", 2}, {"a.1", 2}}, {"d.1", "e.1", "f.1"}, {"a.1", "c.1", "b.1"}},
        {"addresses of a network", {{"a.3", 2}, {"a.1", 2}, {"a.2", 2}}, {"c.1", "c.2", "c.3"}, {"a.2", "a.1", "a.3"}},
        {"within the newcomer's own network", {{"a.2", 2}, {"a.3", 2}, {"a.1", 2}}, {"a.4"}, {"a.1"}},
        {"one that went and came again", {{"a.1", 3}, {"a.2", 3}, {"a.1", 0}, {"a.1", 3}}, {"c.1"}, {"a.1"}},
    };
    for (const Case& c : cases) {
        Shares shares(6);
        std::map<std::string, Shares::Piece> pieces;
        Shares::Piece next = 0;
        for (const Step& step : c.steps) {
            if (step.amount == 0) {
                shares.giveBack(client(step.holder), shares.heldBy(client(step.holder)));
                shares.withdraw(client(step.holder), pieces.at(step.holder));
                continue;
            }
            shares.take(client(step.holder), step.amount);
            pieces[step.holder] = ++next;
            shares.offer(client(step.holder), next, {});
        }
        std::vector<std::string> givers;
        for (const char* asker : c.askers) {
            const bool fits = shares.makeRoom(client(asker), 1, [&](const Shares::Giver& giver) {
                givers.push_back(giver.holder.address);
                shares.giveBack(giver.holder, 1);
                // It may give way again.
                shares.offer(giver.holder, giver.piece, {});
            });
            EXPECT_TRUE(fits) << c.name << ": " << asker;
            shares.take(client(asker), 1);
        }
        EXPECT_EQ(givers, std::vector<std::string>(c.givers.begin(), c.givers.end())) << c.name;
    }
}

// Holders whose every piece may not give way cost a newcomer nothing: the book names the one that may, or nobody, as
// it would among a few. One IPv6 site's /64s each hold one piece that may not give way.
TEST(Shares, ThousandsOfAddressesThatKeepTheirPiecesAreNoGivers) {
    constexpr std::size_t kKeeping = 30000;
    const struct {
        const char* name;
        /// The address of the site that offers a piece of 2 it holds; none when "".
        const char* offering;
        const char* asker;
        const char* giver;
    } cases[] = {
        {"nobody offers: another network's newcomer is refused", "", "c.1", ""},
        {"nobody offers: nor is the site's own newcomer given to", "", "a.new", ""},
        {"one offers: another network's newcomer takes its piece", "a.17", "c.1", "a.17"},
        {"one offers: the site's own newcomer takes its piece", "a.29999", "a.new", "a.29999"},
        {"his own address is no giver", "a.new", "a.new", ""},
    };
    for (const auto& c : cases) {
        Shares shares(kKeeping + 2);
        for (std::size_t address = 0; address < kKeeping; ++address)
            shares.take(client("a." + std::to_string(address)), 1);
        if (*c.offering) {
            shares.take(client(c.offering), 1);
            shares.offer(client(c.offering), 1, {});
        }
        while (shares.fits(1)) shares.take(client("b.1"), 1);
        const auto giver = shares.giverFor(client(c.asker), 1);
        if (*c.giver) {
            ASSERT_TRUE(giver) << c.name;
            EXPECT_EQ(giver->holder, client(c.giver)) << c.name;
            EXPECT_EQ(giver->piece, 1u) << c.name;
        } else {
            EXPECT_FALSE(giver) << c.name;
        }
    }
}

}  // namespace
