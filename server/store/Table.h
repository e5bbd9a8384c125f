#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace server {

/// Records by id. It remembers how each one stood before the running transaction touched it, so that only what
/// changed is written and a refused request can be undone. An id that is set aside is that of a damaged record, which
/// stays in the file as it is, or of a missing one that another record still names: the table holds nothing under it,
/// and it is never given to another record.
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
        records_.erase(id);
    }

    std::vector<std::string> changedIds() const {
        std::vector<std::string> ids;
        for (const auto& [id, before] : before_) {
            const Record* now = find(id);
            if (now ? before != *now : before.has_value()) ids.push_back(id);
        }
        return ids;
    }

    /// Those that the running transaction has put, edited or removed, whether or not they differ now.
    std::vector<std::string> touchedIds() const {
        std::vector<std::string> ids;
        ids.reserve(before_.size());
        for (const auto& [id, before] : before_) ids.push_back(id);
        return ids;
    }

    /// The same, each with the record as it stands now: null once it is removed.
    template <class Visit>
    void forEachTouched(Visit visit) const {
        for (const auto& [id, before] : before_) visit(id, find(id));
    }

    void keepChanges() { before_.clear(); }

    void undoChanges() {
        for (auto& [id, before] : before_) {
            records_.erase(id);
            if (before) records_.emplace(id, std::move(*before));
        }
        before_.clear();
    }

private:
    void remember(const std::string& id) {
        if (before_.contains(id)) return;
        const Record* record = find(id);
        before_[id] = record ? std::optional(*record) : std::nullopt;
    }

    std::map<std::string, Record> records_;
    std::map<std::string, std::optional<Record>> before_;
    std::set<std::string> setAside_;
};

}  // namespace server
