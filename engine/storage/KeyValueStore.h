#pragma once

#include <string>
#include <string_view>

#include "json/Json.h"

namespace engine {

/// Small values that outlive the process, in one file that is replaced whole, so a kill never leaves half of it.
class KeyValueStore {
public:
    /// The device's settings and flags.
    static KeyValueStore& shared();
    /// The protected store for credentials: a separate file that only its owner can read.
    static KeyValueStore& secrets();
    /// Binds both to their files in `folder`. Without one they start empty and are kept in memory only.
    static void openAll(const std::string& folder);
    static void flushAll();

    /// Loads `path`, or nothing if it is empty. A damaged file is set aside with a message.
    void open(std::string path, bool ownerOnly = false);

    bool has(std::string_view key) const { return values_.has(key); }
    std::string getString(std::string_view key, std::string fallback = "") const {
        return has(key) ? values_[key].asString() : fallback;
    }
    bool getBool(std::string_view key, bool fallback = false) const {
        return has(key) ? values_[key].asBool() : fallback;
    }
    int64_t getInteger(std::string_view key, int64_t fallback = 0) const {
        return has(key) ? values_[key].asInt64() : fallback;
    }

    void setString(std::string_view key, std::string_view text);
    void setBool(std::string_view key, bool flag) { set(key, flag); }
    void setInteger(std::string_view key, int64_t number) { set(key, number); }
    void remove(std::string_view key);

    /// Returns once the changes are on the disk; false, with a message, if they could not be written.
    bool flush();

private:
    void set(std::string_view key, Json value);

    Json values_ = Json::object();
    std::string path_;
    bool ownerOnly_ = false;
    bool changed_ = false;
};

}  // namespace engine
