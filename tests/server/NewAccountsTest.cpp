#include <fmt/core.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "accounts/NewAccounts.h"
#include "common/Refusal.h"

using server::NewAccounts;

namespace {

constexpr server::Seconds kNow = 1'800'000'000;
const server::ClientKey kAddress = server::ClientKey::of(std::string("10.0.0.1"));

/// An account of its own each time.
std::string anyAccount() {
    static int made = 0;
    return "player" + std::to_string(++made) + "@vantrel.local";
}

bool isRefused(NewAccounts& accounts, const std::string& address, const std::string& account = anyAccount(),
               server::Seconds now = kNow) {
    try {
        accounts.reserve(server::ClientKey::of(address), account, now).keep();
        return false;
    } catch (const server::Refusal&) {
        return true;
    }
}

}  // namespace

TEST(NewAccounts, CountAnIpv6NetworkAsOneAddress) {
    const struct {
        const char *first, *second;
        bool isSameAddress;
    } cases[] = {
        {"10.1.2.3", "10.1.2.3", true},
        {"::ffff:10.1.2.3", "10.1.2.3", true},
        {"10.1.2.3", "10.1.2.4", false},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:fffe", true},
        {"2001:DB8:1:2:0:0:0:1", "2001:db8:1:2::9", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"::1", "::2", true},
    };
    for (const auto& c : cases) {
        NewAccounts accounts(1);
        accounts.reserve(server::ClientKey::of(std::string(c.first)), anyAccount(), kNow).keep();
        EXPECT_EQ(isRefused(accounts, c.second), c.isSameAddress) << c.first << " " << c.second;
    }
}

TEST(NewAccounts, AnAccountBeingMadeHoldsItsPlaceUntilItFails) {
    NewAccounts accounts(2);
    accounts.reserve(kAddress, anyAccount(), kNow).keep();
    {
        const NewAccounts::Slot beingMade = accounts.reserve(kAddress, anyAccount(), kNow);
        EXPECT_TRUE(isRefused(accounts, "10.0.0.1"));
    }
    EXPECT_FALSE(isRefused(accounts, "10.0.0.1"));
    EXPECT_TRUE(isRefused(accounts, "10.0.0.1"));
}

TEST(NewAccounts, RequestsMakingOneAccountAtOnceTakeOnePlace) {
    NewAccounts accounts(2);
    accounts.reserve(kAddress, anyAccount(), kNow).keep();
    {
        const NewAccounts::Slot first = accounts.reserve(kAddress, "anna@vantrel.local", kNow);
        NewAccounts::Slot second = accounts.reserve(kAddress, "anna@vantrel.local", kNow);
        EXPECT_TRUE(isRefused(accounts, "10.0.0.1"));
        second.keep();
    }
    EXPECT_TRUE(isRefused(accounts, "10.0.0.1", "anna@vantrel.local"));
}

// A site of thousands of addresses makes five addresses' worth in an hour, however it spreads them over them; another
// network is not held up by it, and the next hour the site makes as many again.
TEST(NewAccounts, ANetworkMakesFiveAddressesWorthInAnHour) {
    const struct {
        const char* network;
        /// Its addresses, by number.
        std::function<std::string(int)> address;
        const char* otherNetwork;
    } cases[] = {
        {"an IPv4 /24", [](int n) { return "10.0.0." + std::to_string(n + 1); }, "10.0.1.1"},
        {"an IPv6 /48", [](int n) { return "2001:db8:1:" + std::to_string(n) + "::1"; }, "2001:db8:2::1"},
    };
    constexpr int kPerHour = 2;
    constexpr int kOfANetwork = NewAccounts::kAddressesOfANetwork * kPerHour;
    for (const auto& c : cases) {
        NewAccounts accounts(kPerHour);
        const auto madeFrom = [&](int addresses, server::Seconds now) {
            int made = 0;
            for (int n = 0; n < addresses; ++n) made += !isRefused(accounts, c.address(n), anyAccount(), now);
            return made;
        };
        EXPECT_EQ(madeFrom(3 * kOfANetwork, kNow), kOfANetwork) << c.network << ": one from each address";
        EXPECT_FALSE(isRefused(accounts, c.otherNetwork)) << c.network;
        EXPECT_EQ(madeFrom(3 * kOfANetwork, kNow + server::kHour - 1), 0) << c.network;
        EXPECT_EQ(madeFrom(3 * kOfANetwork, kNow + server::kHour), kOfANetwork) << c.network;
    }
}

// A clock set back, as a system's may be, makes the hour no longer: an address that has made its hour's worth makes
// more an hour after the step, and one that is never heard from again is forgotten then.
TEST(NewAccounts, AClockSetBackLengthensNoHour) {
    NewAccounts accounts(1);
    accounts.reserve(kAddress, anyAccount(), kNow).keep();
    const server::Seconds stepped = kNow - server::kHour;
    EXPECT_TRUE(isRefused(accounts, "10.0.0.1", anyAccount(), stepped));
    EXPECT_TRUE(isRefused(accounts, "10.0.0.1", anyAccount(), stepped + server::kHour - 1));
    accounts.reserve(server::ClientKey::of(std::string("10.0.9.1")), anyAccount(), stepped + server::kHour).keep();
    EXPECT_EQ(accounts.remembered(), 2u);
    EXPECT_FALSE(isRefused(accounts, "10.0.0.1", anyAccount(), stepped + server::kHour));
}

// A limit set far beyond what anyone makes is no limit at all: a network's five addresses' worth of it still counts.
TEST(NewAccounts, ALargeLimitLetsAccountsBeMade) {
    for (const int perHour : {600'000'000, INT_MAX}) {
        NewAccounts accounts(perHour);
        EXPECT_FALSE(isRefused(accounts, "10.0.0.1")) << perHour;
    }
}

// An account that is not made after all, as when its hash is turned away, leaves nothing behind: a site would otherwise
// leave a record for each of its 65,536 /64s, and as many again each hour, however few accounts it made.
TEST(NewAccounts, WhatIsNotMadeLeavesNothingBehind) {
    NewAccounts accounts(20);
    for (int address = 0; address < 1000; ++address) {
        const NewAccounts::Slot given =
            accounts.reserve(server::ClientKey::of(fmt::format("2001:db8:1:{:x}::1", address)), anyAccount(), kNow);
    }
    EXPECT_EQ(accounts.remembered(), 0u);
    accounts.reserve(kAddress, anyAccount(), kNow).keep();
    EXPECT_EQ(accounts.remembered(), 2u);
}
