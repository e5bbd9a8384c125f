/*
 * Loads the tables of a folder into two trees, one for the game and one for the server, and wraps
 * a fault met on the way in an error that names the folder. The game's tree is expanded first,
 * then its entries with a "name_cn" are indexed by name, and the optional check runs last, when
 * lookups already work.
 */
#include "config/Config.h"

#include <nlohmann/json.hpp>

#include "common/Refusal.h"
#include "config/Expansion.h"

namespace server {
namespace {

Json readFiles(const std::string& folder, std::initializer_list<const char*> names) {
    Json merged = Json::object();
    // Merges by section: where two files share a top-level key, the later file's section replaces
    // the earlier one whole.
    for (const char* name : names) merged.update(readJsonFile(folder + "/" + name + ".json"));
    return merged;
}

const Json& member(const Json& table, const std::string& key, const std::string& owner) {
    const auto found = table.find(key);
    if (found == table.end()) throw std::runtime_error(owner + " lacks \"" + key + "\"");
    return *found;
}

}  // namespace

const Json& Kind::value(const std::string& key) const { return member(*table, key, name); }

const Json& Kind::value(int level, const std::string& key) const {
    return member(value(std::to_string(level)), key, name);
}

int Kind::number(const std::string& key) const { return value(key); }

int Kind::number(int level, const std::string& key) const { return value(level, key); }

std::string Kind::text(const std::string& key) const { return value(key); }

Config::Config(const std::string& folder, Check check) try {
    forGame_ = std::make_unique<Json>(readFiles(folder, {"buildings", "scenery", "army", "heroes", "shop", "general"}));
    forServer_ = std::make_unique<Json>(readFiles(folder, {"draw", "goals", "signin", "towns", "missions"}));
    expandTables(*forGame_);
    // Each kind points into the game's tree and reads its "max_level", so the tree must be fully
    // expanded before this and stay unchanged afterwards.
    indexKinds();
    if (check) check(*this);
} catch (const std::exception& fault) {
    throw std::runtime_error("faulty configuration in " + folder + ": " + fault.what());
}

Config::~Config() = default;

void Config::indexKinds() {
    for (const auto& [type, section] : forGame_->items()) {
        for (const auto& [name, entry] : section.items()) {
            if (!entry.contains("name_cn")) continue;
            // The size before the push is the new kind's index. Names must be unique across all
            // sections, as lookups take no type.
            if (!positions_.emplace(name, kinds_.size()).second) throw std::runtime_error(name + " appears twice");
            kinds_.push_back({type, name, &entry, entry.value("space", 0), entry.value("max_level", 0)});
        }
    }
}

const Json& Config::table(const std::string& name) const { return member(*forServer_, name, "the configuration"); }

const Kind* Config::find(const std::string& name) const {
    const auto found = positions_.find(name);
    return found == positions_.end() ? nullptr : &kinds_[found->second];
}

const Kind& Config::kind(const std::string& name) const {
    const Kind* found = find(name);
    require(found, "未知的名称 " + name);
    return *found;
}

int Config::allowed(const Kind& kind, int baseLevel) const {
    // The list starts at base level 1, so level 3 reads index 2; a level outside the list throws.
    if (kind.table->contains("allowed")) return kind.value("allowed").at(baseLevel - 1);
    return kind.table->value("max_num", 0);
}

}  // namespace server
