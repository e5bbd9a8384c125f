#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/Database.h"
#include "store/Records.h"

namespace server {

/// Records that stay in the database and are read one at a time as they are asked for, for a kind that comes by the
/// million and is seldom read, so that memory does not grow with it. It holds only what the running transaction has
/// put or removed, until the transaction is kept or undone, and the ids of the records that it has found damaged: such
/// a record stays in the file as it stands, nothing removes or replaces it, and asking for it finds nothing.
template <class Record>
class DiskTable {
public:
    /// The record that a body holds; nothing if it is damaged, which the reader tells the operator.
    using Reader = std::function<std::optional<Record>(const std::string& id, const std::string& body)>;
    /// Tells the operator of a record that lies on a page that SQLite finds damaged.
    using Unreadable = std::function<void(const std::string& id)>;

    DiskTable(Database& database, std::string kind, Reader reader, Unreadable unreadable)
        : database_(database), kind_(std::move(kind)), reader_(std::move(reader)), unreadable_(std::move(unreadable)) {}

    /// As the running transaction leaves it.
    std::optional<Record> find(const std::string& id) {
        if (const auto changed = changes_.find(id); changed != changes_.end()) return changed->second;
        if (setAside_.contains(id)) return std::nullopt;
        std::optional<std::string> body;
        try {
            body = database_.read(kind_, id);
        } catch (const Database::Damaged&) {
            // The start reads none of these, so damage in their pages is met here, and only this record is lost.
            unreadable_(id);
            setAside_.insert(id);
            return std::nullopt;
        }
        if (!body) return std::nullopt;
        std::optional<Record> record = reader_(id, *body);
        if (!record) setAside_.insert(id);
        return record;
    }

    /// Whether no record stands under the id as the running transaction leaves it, a damaged one neither; it reads
    /// no body.
    bool isFree(const std::string& id) {
        if (const auto changed = changes_.find(id); changed != changes_.end()) return !changed->second;
        return !setAside_.contains(id) && !database_.has(kind_, id);
    }

    void put(const std::string& id, Record record) {
        if (isSetAside(id)) throw std::logic_error(kind_ + " " + id + " is set aside in " + database_.path());
        changes_[id] = std::move(record);
    }

    /// One that is damaged stays.
    void remove(const std::string& id) {
        if (!isSetAside(id)) changes_[id] = std::nullopt;
    }

    /// What the running transaction has changed, to be written with the rest of it.
    std::vector<Database::Change> changes() const {
        std::vector<Database::Change> changes;
        for (const auto& [id, record] : changes_)
            changes.push_back({kind_, id, record ? std::optional(writeValue(*record).dump()) : std::nullopt});
        return changes;
    }

    void keepChanges() noexcept { changes_.clear(); }
    void undoChanges() noexcept { changes_.clear(); }

private:
    /// Reads what the file holds under the id, unless the running transaction has changed it already.
    bool isSetAside(const std::string& id) {
        if (!changes_.contains(id)) find(id);
        return setAside_.contains(id);
    }

    Database& database_;
    const std::string kind_;
    const Reader reader_;
    const Unreadable unreadable_;
    std::map<std::string, std::optional<Record>> changes_;
    std::set<std::string> setAside_;
};

}  // namespace server
