#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/support/ScriptedServer.h"
#include "core/Host.h"
#include "data/DataManager.h"

/// A Java side whose answers a test chooses, and which writes down what it is told.
struct RecordingHost : engine::Host {
    std::map<std::string, std::string> answers = {{"getDeviceID", "A1"},
                                                  {"getVersionCode", "12"},
                                                  {"getChannelType", "UC"},
                                                  {"getChannelID", "100"},
                                                  {"getisOfficialLogin", "strue"}};
    std::vector<std::string> alerts, calls;
    LoginHandler channelLoginHandler;

    void showAlert(const std::string& title, const std::string& text) override;
    bool call(const std::string&, const std::string& method) override;
    bool callWithText(const std::string&, const std::string& method, const std::string& text) override;
    std::optional<std::string> askText(const std::string&, const std::string& method) override;
    void channelLogin(LoginHandler handler) override { channelLoginHandler = std::move(handler); }
};

/// A fresh hub over an empty scene, with a standing clock and a scripted server in the place of every real one.
class HubTest : public testing::Test {
protected:
    static constexpr int kNow = 1800000000;
    static constexpr char kNetworkError[] = "网络连接错误，点击确定尝试重新连接";

    HubTest();
    ~HubTest() override;

    static engine::Json json(std::string_view text);
    /// Runs frames until no request is under way.
    static void settle();
    static void runSeconds(float seconds);
    /// The texts of the message box on the scene, joined; empty when there is none.
    static std::string boxText();
    /// Passes the server checks as the account "ann@home" and forgets their requests.
    void connect();
    /// A map object of the configuration on tile (m, n), kept by the scene and added to `list`.
    static TileMapSprite* place(SpriteList& list, const char* type, const char* name, int level, Tile tile = {10, 10});

    RecordingHost host;
    ScriptedServer server;
};
