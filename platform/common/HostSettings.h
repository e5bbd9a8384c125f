#pragma once

#include <string>

#include "app/Launch.h"

/// The entries of what a host runs. They are the game's, unless a test brings a scene of its own.
struct Program {
    void (*launch)(int width, int height) = launchGame;
    void (*toBackground)() = sendGameToBackground;
    void (*toForeground)() = bringGameToForeground;
    void (*shutDown)() = shutDownGame;
};

/// What a phone's packaging would fix: the app's version and its distribution channel.
struct ChannelSettings {
    std::string type = "desktop";
    std::string id = "1";
    std::string versionCode = "1";
    bool hasLogo = false;
    /// Who the channel's account service logs in. When empty, players take the passport road instead.
    std::string user;
};

/// Points the status and passport requests at one "host:port".
void useServer(const std::string& address);

/// Why a "host:port" given on the command line can be no server's address, or empty when it can be one. A slip there
/// would otherwise show only as the game's network error, which says nothing of the command line.
std::string addressProblem(const std::string& address);
