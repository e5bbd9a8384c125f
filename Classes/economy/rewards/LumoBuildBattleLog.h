#pragma once

#include <string>

#include "economy/host/LumoBuilderInterface.h"

namespace engine {
class Json;
}

class LumoBuildBattleLog;
struct LumoBuildBattleLogLoader : LumoBuildLoaderInterface<LumoBuildBattleLog> {};

/// A row of the battle log: one attack on the player's base, with the buttons for revenge and for its replay.
class LumoBuildBattleLog : public LumoBuilderInterface<LumoBuildBattleLog, LumoBuildBattleLogLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildBattleLog";

    /// `index` is the entry's place in the hub's list.
    void setUp(int index);

private:
    Bindings bindings() override {
        return {selector("OnMenucallbackattackClicked", &LumoBuildBattleLog::OnMenucallbackattackClicked)};
    }

    void OnMenucallbackattackClicked(engine::Node* sender);
    void attack(const engine::Json& reply);

    std::string attackerId_;
    int recordIndex_ = 0;
};
