#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace server {

/// Records by id. It remembers how each one stood before the running transaction touched it, so that only what
/// changed is written and a refused request can be undone; the undo allocates nothing, so that a request that failed
/// for want of memory is undone as well. An id that is set aside is that of a damaged record, which stays in the file
/// as it is, or of a missing one that another record still names: the table holds nothing under it, and it is never
/// given to another record.
template <class Record>
class Table {
public:
    const std::map<std::string, Record>& all() const { return records_; }

    const Record* find(const std::string& id) const {
        const auto found = records_.find(id);
        return found == records_.end() ? nullptr : &found->second;
    }

    /// Null if there is none. The pointer is good for this transaction.
    Record* edit(const std::string& id) {
        if (!find(id)) return nullptr;
        remember(id);
        return &records_.at(id);
    }

    /// In use by a record or set aside.
    bool isTaken(const std::string& id) const { return find(id) || setAside_.contains(id); }
    bool isSetAside(const std::string& id) const { return setAside_.contains(id); }
    void setAside(const std::string& id) { setAside_.insert(id); }

    Record& put(const std::string& id, Record record) {
        remember(id);
        return records_[id] = std::move(record);
    }

    void remove(const std::string& id) {
        remember(id);
        // Its node stays for the undo, which then puts it back without allocating.
        if (auto node = records_.extract(id)) before_.find(id)->second.removed = std::move(node);
    }

    std::vector<std::string> changedIds() const {
        std::vector<std::string> ids;
        for (const auto& [id, before] : before_) {
            const Record* now = find(id);
            if (now ? before.record != *now : before.record.has_value()) ids.push_back(id);
        }
        return ids;
    }

    /// Those that the running transaction has put, edited or removed, whether or not they differ now, each with the
    /// record as it stands now: null once it is removed.
    template <class Visit>
    void forEachTouched(Visit visit) const {
        for (const auto& [id, before] : before_) visit(id, find(id));
    }

    void keepChanges() noexcept { before_.clear(); }

    void undoChanges() noexcept {
        putBack();
        keepChanges();
    }

    /// Puts every record back as it stood before the running transaction. They still count as touched, for
    /// forEachTouched(), until keepChanges(), which is all that may follow.
    void putBack() noexcept {
        static_assert(std::is_nothrow_move_assignable_v<Record>);
        for (auto& [id, before] : before_) {
            const auto now = records_.find(id);
            if (!before.record) {
                if (now != records_.end()) records_.erase(now);
            } else if (now != records_.end()) {
                now->second = std::move(*before.record);
            } else {
                before.removed.mapped() = std::move(*before.record);
                records_.insert(std::move(before.removed));
            }
        }
    }

private:
    using Records = std::map<std::string, Record>;
    struct Before {
        /// Nothing if there was none.
        std::optional<Record> record;
        /// The node of the record, once the transaction has removed it.
        typename Records::node_type removed;
    };

    void remember(const std::string& id) {
        if (before_.contains(id)) return;
        const Record* record = find(id);
        before_.emplace(id, Before{record ? std::optional(*record) : std::nullopt});
    }

    Records records_;
    std::map<std::string, Before> before_;
    std::set<std::string> setAside_;
};

}  // namespace server
