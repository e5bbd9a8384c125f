#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "connections/MemoryBudget.h"
#include "connections/OpenFiles.h"
#include "server-allocations/FailingNew.h"

namespace {

using namespace std::chrono_literals;
using server::ClientKey;
using server::MemoryBudget;
using server::OpenFiles;

/// Ends what a connection holds of a resource.
using End = std::function<void()>;

/// One of the connections' resources, with room for three connections.
struct Resource {
    const char* name;
    /// Makes a resource, and gives what admits a connection from the address to it: one that may give way, told by
    /// `tell`, or one that may not. It gives the connection's end, or nothing if it is refused.
    std::function<std::function<End(const std::string& address, std::function<void()> tell, bool mayGiveWay)>()> make;
};

const Resource kResources[] = {
    {"memory",
     [] {
         const auto budget = std::make_shared<MemoryBudget>(3 * MemoryBudget::kConnectionCost);
         return [budget](const std::string& address, std::function<void()> tell, bool mayGiveWay) -> End {
             const auto held = budget->open(ClientKey::of(address), [tell](MemoryBudget::Loss) { tell(); });
             if (!held) return {};
             if (!mayGiveWay) {
                 budget->setState(*held, server::ConnectionState::kReadingBody);
                 budget->setState(*held, server::ConnectionState::kWithGame);
             }
             return [budget, held] { budget->close(*held); };
         };
     }},
    {"open files",
     [] {
         const auto files = std::make_shared<OpenFiles>(6, 0);
         return [files](const std::string& address, std::function<void()> tell, bool mayGiveWay) -> End {
             // The place ends with the last one holding it, here every copy of the end.
             const auto place = std::make_shared<std::shared_ptr<OpenFiles::Place>>(files->admit(
                 OpenFiles::Port::kHttp, ClientKey::of(address), [tell](server::ConnectionState) { tell(); }));
             if (!*place) return {};
             if (!mayGiveWay) (*place)->setState(server::ConnectionState::kWithGame);
             return [files, place] { place->reset(); };
         };
     }},
};

/// The work that endsSoon() left waiting: the test waits for it before it ends, so that none of it outlives the
/// program's own objects.
std::vector<std::shared_future<void>> stillWaiting;

/// Runs the work on a thread of its own: whether it ends within a few seconds. One that does not is left waiting,
/// keeping what it uses alive, rather than holding up the test; it lets go of that before it says it has ended.
bool endsSoon(End work, std::chrono::milliseconds within = 5s) {
    auto ended = std::make_shared<std::promise<void>>();
    std::shared_future<void> future = ended->get_future().share();
    std::thread([work = std::move(work), ended]() mutable {
        work();
        work = nullptr;
        ended->set_value();
    }).detach();
    if (future.wait_for(within) == std::future_status::ready) return true;
    stillWaiting.push_back(future);
    return false;
}

}  // namespace

// Both resources tell a connection that it gave way alike: on the newcomer's thread, outside the resource's lock, so
// that a tell on its way holds up no other connection's end, while the end of the one being told waits for it; and a
// tell that throws, as a post that cannot allocate does, leaves the newcomer his room and every end free.
TEST(GivingWay, AConnectionsEndWaitsForItsOwnTellsAlone) {
    for (const Resource& resource : kResources) {
        const auto admit = resource.make();
        const auto nothing = [] {};
        // The network that holds the most gives way first, and of it the one connection that may.
        std::promise<void> telling, told;
        const std::shared_future<void> letGo = told.get_future().share();
        const End slow = admit(
            "203.0.113.1",
            [&telling, letGo] {
                telling.set_value();
                letGo.wait();
            },
            true);
        const End kept = admit("203.0.113.2", nothing, false);
        const End other = admit("198.51.100.1", nothing, true);
        ASSERT_TRUE(slow && kept && other) << resource.name;

        End newcomer;
        std::thread making([&] { newcomer = admit("192.0.2.1", nothing, true); });
        telling.get_future().wait();
        EXPECT_TRUE(endsSoon(other)) << resource.name;
        EXPECT_FALSE(endsSoon(slow, 100ms)) << resource.name;
        told.set_value();
        making.join();
        ASSERT_TRUE(newcomer) << resource.name;
        newcomer();

        const End throwing = admit(
            "198.51.100.1", [] { throw std::bad_alloc(); }, true);
        const End keptToo = admit("198.51.100.2", nothing, false);
        ASSERT_TRUE(throwing && keptToo) << resource.name;
        End next;
        EXPECT_NO_THROW(next = admit("192.0.2.1", nothing, true)) << resource.name;
        EXPECT_TRUE(next) << resource.name;
        EXPECT_TRUE(endsSoon([throwing, keptToo, kept, next] {
            for (const End& end : {throwing, keptToo, kept, next})
                if (end) end();
        })) << resource.name;
    }
    for (const std::shared_future<void>& waiting : std::exchange(stillWaiting, {}))
        EXPECT_EQ(waiting.wait_for(5s), std::future_status::ready);
}

namespace {

/// A connection held of a resource: whether it still holds what it was given, and its end.
struct Holding {
    std::function<bool()> isHeld;
    End end;
};

/// One of the connections' resources, with room for two connections of a network and one place that may give way.
struct SmallResource {
    const char* name;
    /// Makes the resource, and gives what admits a connection to it from the address, told by `tell`; one that may not
    /// give way is told by nothing. It gives nothing if the connection is refused.
    std::function<std::function<std::optional<Holding>(const std::string&, std::function<void()>, bool)>()> make;
};

const SmallResource kSmallResources[] = {
    {"memory",
     [] {
         const auto budget = std::make_shared<MemoryBudget>(2 * MemoryBudget::kConnectionCost);
         return [budget](const std::string& address, std::function<void()> tell,
                         bool mayGiveWay) -> std::optional<Holding> {
             const auto held = budget->open(ClientKey::of(address), [tell](MemoryBudget::Loss) { tell(); });
             if (!held) return std::nullopt;
             if (!mayGiveWay) budget->setState(*held, server::ConnectionState::kWithGame);
             const auto state =
                 mayGiveWay ? server::ConnectionState::kReadingHeader : server::ConnectionState::kWithGame;
             return Holding{[budget, held, state] { return budget->setState(*held, state); },
                            [budget, held] { budget->close(*held); }};
         };
     }},
    {"open files",
     [] {
         const auto files = std::make_shared<OpenFiles>(4, 0);
         return [files](const std::string& address, std::function<void()> tell,
                        bool mayGiveWay) -> std::optional<Holding> {
             const auto place = std::make_shared<std::shared_ptr<OpenFiles::Place>>(files->admit(
                 OpenFiles::Port::kHttp, ClientKey::of(address), [tell](server::ConnectionState) { tell(); }));
             if (!*place) return std::nullopt;
             const auto state =
                 mayGiveWay ? server::ConnectionState::kReadingHeader : server::ConnectionState::kWithGame;
             (*place)->setState(state);
             return Holding{[place, state] { return (*place)->setState(state); }, [place] { place->reset(); }};
         };
     }},
};

}  // namespace

// Wherever an allocation fails as a newcomer is admitted, a connection that has given way to him is told so at once,
// as the admission ends, and not only at its next call.
TEST(GivingWay, AConnectionThatGaveWayIsToldWhateverFailsAfter) {
    for (const SmallResource& resource : kSmallResources) {
        for (int nth = 1;; ++nth) {
            ASSERT_LT(nth, 1000) << resource.name;
            const auto admit = resource.make();
            const auto kept = admit("203.0.113.2", {}, false);
            bool told = false;
            const auto giver = admit(
                "203.0.113.1", [&told] { told = true; }, true);
            ASSERT_TRUE(kept && giver && giver->isHeld()) << resource.name;
            std::optional<Holding> newcomer;
            failAllocation(nth - 1);
            try {
                newcomer = admit(
                    "192.0.2.1", [] {}, true);
            } catch (const std::bad_alloc&) {
            }
            const bool isToCome = !stopFailing();
            EXPECT_EQ(told, !giver->isHeld()) << resource.name << " after failure " << nth;
            for (const std::optional<Holding>& held : {kept, giver, newcomer})
                if (held) held->end();
            if (isToCome) break;
        }
    }
}
