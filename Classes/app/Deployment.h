#pragma once

#include <string>

/// Where the game finds its services, and the few texts that it must share with them. The host sets these before the
/// launch. An address is "host:port".
struct Deployment {
    std::string statusServer = "127.0.0.1:8008";
    std::string smallScreenStatusServer = "127.0.0.1:8008";
    std::string passportServer = "127.0.0.1:8080";
    /// What the passport service appends to an account name.
    std::string accountSuffix = "@vantrel.local";
    /// The password with which a channel's users log in at the passport service.
    std::string channelPassword = "907518";
    /// What the Java side of channel "91" knows its portal's community centre by.
    std::string portalCentreCommand = "enterPortalCenter";
    /// The operator's notice in the carrier build.
    std::string carrierAbout = "Vantrel\n客服信息请见运营方公告。";
};

inline Deployment& deployment() {
    static Deployment settings;
    return settings;
}
