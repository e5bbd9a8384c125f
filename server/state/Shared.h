#pragma once

#include <memory>

namespace server {

/// A part of a record that its copies share until one of them changes it. A request's undo keeps a copy of each record
/// it touches, and a part that others fill, such as a player's inbox, would otherwise be copied whole by every request
/// of his, however little it changes.
template <class Value>
class Shared {
public:
    Shared() : value_(std::make_shared<Value>()) {}
    Shared(Value value) : value_(std::make_shared<Value>(std::move(value))) {}

    const Value& operator*() const { return *value_; }
    const Value* operator->() const { return value_.get(); }
    /// Copies it first if another record holds it too. Records are used under the game's one lock, and the count that
    /// tells is only read there.
    Value& edit() {
        if (value_.use_count() > 1) value_ = std::make_shared<Value>(*value_);
        return *value_;
    }

    /// Unchanged since the copy is told at once.
    bool operator==(const Shared& other) const { return value_ == other.value_ || *value_ == *other.value_; }

private:
    std::shared_ptr<Value> value_;
};

}  // namespace server
