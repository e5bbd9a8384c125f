#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace server {

/// How a connection learns that it has given way to a newcomer, alike for each of the connections' resources (their
/// open files, connections/OpenFiles.h, and their memory, connections/MemoryBudget.h):
///  - it hands in what tells it with its admission, so that it can be told from the moment it holds anything, whichever
///    thread admits it and whichever thread makes room;
///  - it is told on the thread that made the room, once the resource's book has taken back what it gave up, and
///    outside the resource's lock;
///  - what tells it only posts to the connection's own executor: it neither calls the resource nor waits. If it throws
///    (a post allocates), the others are told all the same and the failure is logged; the connection then learns of
///    its loss from its next call, which the resource refuses;
///  - it is told nothing once its end (MemoryBudget::close(), the end of an OpenFiles::Place) has returned: that end
///    waits for the tells of its own connection that are on their way, and for no other connection's.
///
/// One call into a resource: declared before the resource's lock is taken, it tells those that gave way during the
/// call as the call ends, after the lock has been let go, whether the call returns or throws.
template <class Loss>
class Telling {
public:
    using Tell = std::function<void(Loss)>;

    /// The resource's lock, and what its connections' ends wait on.
    Telling(std::mutex& lock, std::condition_variable& told) : lock_(lock), told_(told) {}
    ~Telling();
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;

    /// Under the resource's lock: the connection that gave way is to be told, by `tell`, which must not change until it
    /// has been. Its count of tells on their way, for which its end waits with awaitTold(), stays raised until then.
    void add(const Tell& tell, Loss loss, int& beingTold) {
        if (!tell) return;
        losers_.push_back({&tell, loss, &beingTold});
        ++beingTold;
    }

    /// Under the resource's lock, taken by `locked`: waits until the connection has been told all it was to be told.
    static void awaitTold(std::unique_lock<std::mutex>& locked, std::condition_variable& told, const int& beingTold) {
        told.wait(locked, [&beingTold] { return beingTold == 0; });
    }

private:
    struct Loser {
        const Tell* tell;
        Loss loss;
        int* beingTold;
    };

    std::mutex& lock_;
    std::condition_variable& told_;
    std::vector<Loser> losers_;
};

/// Within a catch block: says on stderr, at most once a second, that a connection could not be told that it gave way.
void failedToTell() noexcept;

template <class Loss>
Telling<Loss>::~Telling() {
    if (losers_.empty()) return;
    for (const Loser& loser : losers_) {
        try {
            (*loser.tell)(loser.loss);
        } catch (...) {
            failedToTell();
        }
    }
    const std::lock_guard locked(lock_);
    for (const Loser& loser : losers_) --*loser.beingTold;
    told_.notify_all();
}

}  // namespace server
