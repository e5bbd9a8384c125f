#pragma once

#include <functional>
#include <mutex>

#include "Server.h"
#include "core/Context.h"
#include "core/Parameters.h"
#include "core/Passport.h"
#include "core/ProvenAddresses.h"

namespace server {

/// The whole server but for its sockets: the configuration, the saved world, and the one lock under which requests
/// take their turns.
class Game {
public:
    /// Throws a one-line error if the configuration or the database is unusable.
    explicit Game(const Options& options);

    /// Runs the work alone. What it changed is on disk when this returns, or undone if it throws.
    void transact(const std::function<void(Context&)>& work);

    /// Called once with the body of a reply, on whichever thread finished the work, perhaps before answer() returns.
    using GameReply = std::function<void(std::optional<std::string>)>;
    using ServiceReply = std::function<void(std::string)>;

    /// The reply to a game request from that address; nothing if its account does not check out.
    void answer(const Parameters& parameters, const std::string& peerAddress, GameReply done);
    /// The reply of a passport service to a client at that address.
    void answer(Passport::Service service, const Parameters& parameters, const std::string& peerAddress,
                ServiceReply done);

    Passport& passport() { return passport_; }
    /// Filled by the game requests whose password checks out.
    const ProvenAddresses& provenAddresses() const { return provenAddresses_; }

private:
    std::mutex turn_;
    std::function<Seconds()> clock_;
    Config config_;
    World world_;
    Chance chance_;
    Passport passport_;
    ProvenAddresses provenAddresses_;
};

}  // namespace server
