#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "admission/FairOrder.h"
#include "common/ClientKey.h"

namespace server {

/// What waits for a resource that serves its clients in turns, in the fair order (admission/FairOrder.h): the items of
/// each address in the order they came, and whose turn is next. It keeps both, so that what waits and what the order
/// knows of it cannot part: the game's requests, the hashes and the chat's frames wait here.
///
/// A turn is taken, charged what it cost, and finished; the charge may come as the turn is taken or once its cost is
/// known, and the holder is out of the order until it comes. An item served in slices goes back, for the rest, before
/// its address's later items. What a turn pushes as it runs, as a connection's next frame, is pushed before the turn is
/// finished, so that it waits as its holder's next, not as a newcomer's, which would go before those charged alike.
/// What needs memory, a push or the taking of a turn, fails before it changes anything; charging and finishing a turn
/// never fail, so that a turn taken can always be given back (the order says why).
/// For one thread at a time: the resource holds its own lock around it.
template <typename Item>
class FairQueue {
public:
    explicit FairQueue(FairOrder order) : order_(std::move(order)) {}

    struct Turn {
        Holder holder;
        Item item;
    };

    void push(const Holder& holder, const Item& item) {
        Item copy(item);
        push(holder, std::move(copy));
    }
    /// Where memory fails, it throws and `item` is left as it was.
    void push(const Holder& holder, Item&& item) { wait(holder, std::move(item), Place::Last); }
    /// Whether a turn can be taken.
    bool empty() const { return order_.empty(); }
    /// The oldest item of the client whose turn is next, when one can be taken: under way from now until finished.
    /// Where memory fails, it throws and the item waits still.
    Turn take() {
        Holder holder = order_.take();
        // The order takes only a holder with something waiting here.
        std::deque<Item>& items = waiting_.at(holder.address).items;
        Item item = std::move(items.front());
        items.pop_front();
        if (items.empty()) waiting_.erase(holder.address);
        return {std::move(holder), std::move(item)};
    }
    /// What the turn taken cost the resource.
    void charge(const Holder& holder, FairOrder::Charge cost) noexcept { order_.charge(holder, cost); }
    /// The turn taken is over.
    void finish(const Holder& holder) noexcept { order_.finish(holder); }
    /// The turn taken is over but for `rest`, which waits for the holder's next turn before its later items. Where
    /// there is no memory for it to wait, the turn is over all the same and it throws, `rest` left as it was.
    void finish(const Holder& holder, Item&& rest) {
        try {
            // Before it is finished, so that it comes back as one still holding something, not as a newcomer.
            wait(holder, std::move(rest), Place::First);
        } catch (...) {
            order_.finish(holder);
            throw;
        }
        order_.finish(holder);
    }

    /// The first of the holder's waiting items that `matches`, which goes without its turn; nothing if none does.
    template <typename Matches>
    std::optional<Item> withdraw(const Holder& holder, const Matches& matches) {
        const auto items = waiting_.find(holder.address);
        if (items == waiting_.end()) return std::nullopt;
        std::deque<Item>& queue = items->second.items;
        for (auto item = queue.begin(); item != queue.end(); ++item) {
            if (!matches(std::as_const(*item))) continue;
            std::optional<Item> withdrawn(std::move(*item));
            queue.erase(item);
            if (queue.empty()) waiting_.erase(items);
            order_.drop(holder);
            return withdrawn;
        }
        return std::nullopt;
    }
    /// Every waiting item, each going without its turn; by address, each's in the order they came.
    std::vector<Turn> withdrawAll() {
        std::vector<Turn> all;
        for (auto& [address, waiting] : waiting_) {
            for (Item& item : waiting.items) all.push_back({waiting.holder, std::move(item)});
        }
        for (const Turn& each : all) order_.drop(each.holder);
        waiting_.clear();
        return all;
    }

    /// How many networks and addresses gone quiet have what they were charged kept.
    std::size_t remembered() const { return order_.remembered(); }

private:
    struct Waiting {
        Holder holder;
        /// In the order they came.
        std::deque<Item> items;
    };

    enum class Place { First, Last };

    /// `item` waits among the holder's, and the holder in the order; where memory fails, it throws with neither
    /// changed and `item` as it was.
    void wait(const Holder& holder, Item&& item, Place place) {
        std::deque<Item>& items = waitingOf(holder);
        try {
            if (place == Place::First)
                items.push_front(std::move(item));
            else
                items.push_back(std::move(item));
        } catch (...) {
            forgetIfEmpty(holder);
            throw;
        }
        try {
            order_.arrive(holder);
        } catch (...) {
            if (place == Place::First) {
                item = std::move(items.front());
                items.pop_front();
            } else {
                item = std::move(items.back());
                items.pop_back();
            }
            forgetIfEmpty(holder);
            throw;
        }
    }
    std::deque<Item>& waitingOf(const Holder& holder) {
        const auto [waiting, isNew] = waiting_.try_emplace(holder.address);
        if (isNew) waiting->second.holder = holder;
        return waiting->second.items;
    }
    void forgetIfEmpty(const Holder& holder) noexcept {
        if (const auto waiting = waiting_.find(holder.address);
            waiting != waiting_.end() && waiting->second.items.empty())
            waiting_.erase(waiting);
    }

    FairOrder order_;
    /// By address.
    std::map<std::string, Waiting> waiting_;
};

}  // namespace server
