/*
 * Keeps two JSON stores in memory and writes them only when flushed. Setters pass through `set`,
 * which marks a store as changed only if the value differs, so a flush without real changes leaves
 * the disk alone. The mark goes only after a successful write, and a failed one is thus tried
 * again at the next flush. Opening a store discards what it held, including changes not yet
 * flushed.
 */
#include "storage/KeyValueStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "storage/DiskFile.h"

namespace engine {

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore store;
    return store;
}

KeyValueStore& KeyValueStore::secrets() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::openAll(const std::string& folder) {
    shared().open(folder.empty() ? "" : folder + "/settings.json");
    secrets().open(folder.empty() ? "" : folder + "/credentials.json", true);
}

void KeyValueStore::flushAll() {
    shared().flush();
    secrets().flush();
}

void KeyValueStore::open(std::string path, bool ownerOnly) {
    *this = {};
    path_ = std::move(path);
    ownerOnly_ = ownerOnly;
    std::optional<std::string> text = readDiskFile(path_);
    if (!text) return;
    // Sound JSON that is not an object counts as damage too, because values are looked up by key.
    if (std::optional<Json> saved = Json::parse(*text); saved && saved->isObject()) {
        values_ = *saved;
        return;
    }
    std::string aside = path_ + ".damaged";
    std::rename(path_.c_str(), aside.c_str());
    logWarning("{} is damaged; it is kept as {} and the game starts without it", path_, aside);
}

// The reader refuses malformed UTF-8, so one such text would cost the whole file.
void KeyValueStore::setString(std::string_view key, std::string_view text) {
    Json value{std::string(text)};
    if (!Json::parse(Json::array({value}).write())) {
        logWarning("The value of {} is not UTF-8 and is not stored", key);
        return;
    }
    set(key, std::move(value));
}

void KeyValueStore::set(std::string_view key, Json value) {
    if (values_[key] == value) return;
    values_.set(key, std::move(value));
    changed_ = true;
}

void KeyValueStore::remove(std::string_view key) {
    // This has to be asked before the erase; removing an absent key leaves the mark as it was.
    changed_ |= has(key);
    values_.erase(key);
}

bool KeyValueStore::flush() {
    // A store without a path reports success and goes on holding its values in memory.
    if (!changed_ || path_.empty()) return true;
    changed_ = !replaceDiskFile(path_, values_.write() + '\n', ownerOnly_);
    if (changed_) logWarning("Cannot write {}: {}", path_, std::strerror(errno));
    return !changed_;
}

}  // namespace engine
