#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Json.h"

namespace server {

/// One entry of the configuration: a kind of building, obstacle, troop, spell, hero or shop item. Asking for a value
/// that it lacks throws an error that names both.
struct Kind {
    std::string type, name;
    const Json* table = nullptr;
    /// The side of its footprint; 0 for what does not stand on the map.
    int space = 0;
    int maxLevel = 0;

    const Json& value(const std::string& key) const;
    const Json& value(int level, const std::string& key) const;
    int number(const std::string& key) const;
    int number(int level, const std::string& key) const;
    std::string text(const std::string& key) const;

    bool isObstacle() const { return type == "block"; }
    bool isOrnament() const { return type == "decor" || type == "item"; }
    bool isBuilding() const { return space > 0 && !isObstacle() && !isOrnament(); }
    bool isProducer() const { return name == "oil_field" || name == "iron_ore"; }
    bool isTroop() const { return type == "soldiers" && name != "worker"; }
    bool isSpell() const { return type == "special"; }
};

/// The balance tables of server/data, expanded into the tree that the game reads, and the server's own tables.
class Config {
public:
    /// Run once the tables are read; throws at what they may not hold. The game passes the rules between the tables
    /// (play/ConfigRules.h), which read them as the game's rules do.
    using Check = void (*)(const Config& config);

    /// Throws a one-line error if a file is faulty or the tables fail the check.
    explicit Config(const std::string& folder, Check check = nullptr);
    ~Config();

    /// What "config.get_config" answers.
    const Json& forGame() const { return *forGame_; }
    /// A table that only the server reads, such as "missions" or "achievements".
    const Json& table(const std::string& name) const;

    /// In the order of the files.
    const std::vector<Kind>& kinds() const { return kinds_; }
    /// Null for an unknown name.
    const Kind* find(const std::string& name) const;
    /// Refuses the request for an unknown name.
    const Kind& kind(const std::string& name) const;

    /// How many of a kind a town may hold at a level of its main base.
    int allowed(const Kind& kind, int baseLevel) const;

private:
    void indexKinds();

    std::unique_ptr<Json> forGame_, forServer_;
    std::vector<Kind> kinds_;
    std::map<std::string, std::size_t> positions_;
};

}  // namespace server
