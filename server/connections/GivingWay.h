#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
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
/// One call into a resource, or several made together: declared before the resource's lock is taken, it tells those
/// that gave way during the calls as it ends, after the lock has been let go, whether the calls return or throw. A
/// caller that makes the calls within another resource's lock declares it before that lock too, so that they are told
/// outside every lock.
template <class Loss>
class DeferredTells {
public:
    using Tell = std::function<void(Loss)>;

    /// What a resource keeps of each connection to tell it: what tells it, handed in with its admission and not
    /// changed after, and what of it is on its way. Where the list of those to be told cannot grow for want of memory,
    /// the connection is named in a list of its own, which allocates nothing.
    class Recipient {
    public:
        explicit Recipient(Tell tell = {}) : tell(std::move(tell)) {}
        Recipient(const Recipient&) = delete;
        Recipient& operator=(const Recipient&) = delete;

        /// Under the resource's lock, taken by `locked`: waits until the connection has been told all it was to be
        /// told.
        void awaitTold(std::unique_lock<std::mutex>& locked, std::condition_variable& told) const {
            told.wait(locked, [this] { return beingTold_ == 0 && !listedBy_; });
        }

        Tell tell;

    private:
        friend class DeferredTells;
        // Under the resource's lock, but for what the telling that names it reads as it tells.
        int beingTold_ = 0;
        /// The telling whose list of its own names it, with what it is to be told, the last of what it gave up.
        const DeferredTells* listedBy_ = nullptr;
        Recipient* next_ = nullptr;
        Loss loss_{};
        /// What another call found it to give up while that telling was on its way.
        std::optional<Loss> later_;
    };

    /// The resource's lock, and what its connections' ends wait on.
    DeferredTells(std::mutex& lock, std::condition_variable& told) : lock_(lock), told_(told) {}
    ~DeferredTells();
    DeferredTells(const DeferredTells&) = delete;
    DeferredTells& operator=(const DeferredTells&) = delete;

    /// Under the resource's lock: the connection that gave way is to be told, in the order in which they gave way.
    /// Its end waits until it has been.
    void add(Recipient& recipient, Loss loss) noexcept {
        if (!recipient.tell) return;
        try {
            named_.push_back({&recipient, loss});
            ++recipient.beingTold_;
        } catch (...) {
            nameAlone(recipient, loss);
        }
    }

private:
    struct Named {
        Recipient* recipient;
        Loss loss;
    };

    void nameAlone(Recipient& recipient, Loss loss) noexcept {
        if (recipient.listedBy_ == this) {
            recipient.loss_ = loss;
        } else if (recipient.listedBy_) {
            recipient.later_ = loss;
        } else {
            recipient.listedBy_ = this;
            recipient.loss_ = loss;
            recipient.next_ = std::exchange(alone_, &recipient);
        }
    }
    static void tell(Recipient& recipient, Loss loss) noexcept;

    std::mutex& lock_;
    std::condition_variable& told_;
    std::vector<Named> named_;
    /// Those named in lists of their own.
    Recipient* alone_ = nullptr;
};

/// Within a catch block: says on stderr, at most once a second, that a connection could not be told that it gave way.
void failedToTell() noexcept;

template <class Loss>
void DeferredTells<Loss>::tell(Recipient& recipient, Loss loss) noexcept {
    try {
        recipient.tell(loss);
    } catch (...) {
        failedToTell();
    }
}

template <class Loss>
DeferredTells<Loss>::~DeferredTells() {
    if (named_.empty() && !alone_) return;
    for (const Named& named : named_) tell(*named.recipient, named.loss);
    Recipient* alone = alone_;
    for (;;) {
        for (Recipient* recipient = alone; recipient; recipient = recipient->next_) tell(*recipient, recipient->loss_);
        const std::lock_guard locked(lock_);
        for (const Named& named : std::exchange(named_, {})) --named.recipient->beingTold_;
        // Those that gave up more meanwhile are told again; the others are done with.
        Recipient* again = nullptr;
        for (Recipient* recipient = alone; recipient;) {
            Recipient* const next = std::exchange(recipient->next_, nullptr);
            if (recipient->later_) {
                recipient->loss_ = *std::exchange(recipient->later_, std::nullopt);
                recipient->next_ = std::exchange(again, recipient);
            } else {
                recipient->listedBy_ = nullptr;
            }
            recipient = next;
        }
        told_.notify_all();
        if (!again) return;
        alone = again;
    }
}

}  // namespace server
