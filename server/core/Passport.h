#pragma once

#include <map>
#include <string>

#include "Server.h"
#include "core/Context.h"
#include "core/Parameters.h"

namespace server {

/// Accounts and their passwords, which are stored only as slow hashes. The game repeats its password with every
/// request, so one that has passed is remembered, in memory and as a keyed digest.
class Passport {
public:
    using Service = Credentials (Passport::*)(Context&, const Parameters&);

    Passport(bool cheapHashes, std::string channelPassword);

    Credentials logIn(Context& context, const Parameters& parameters);
    Credentials signUp(Context& context, const Parameters& parameters);
    Credentials quickAccount(Context& context, const Parameters& parameters);

    /// The account of a game request, if its "passport", "password", "md5" and "uid" all belong together.
    const Account* check(const World& world, const Parameters& parameters);

    /// Makes or replaces the account that leads to a player.
    Credentials openAccount(World& world, const std::string& name, const std::string& password,
                            const std::string& playerId);

    /// The name with the default suffix, unless it has one.
    static std::string fullName(const std::string& name);

private:
    Credentials openNewPlayer(Context& context, const std::string& name, const std::string& password);
    bool matches(const Account& account, const std::string& password);

    bool cheapHashes_;
    std::string channelPassword_;
    std::string digestKey_;
    /// By password hash.
    std::map<std::string, std::string> passedDigests_;
};

}  // namespace server
