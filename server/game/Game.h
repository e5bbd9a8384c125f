#pragma once

#include <functional>
#include <mutex>

#include "accounts/Passport.h"
#include "accounts/ProvenAddresses.h"
#include "admission/HashPool.h"
#include "common/ClientKey.h"
#include "common/Options.h"
#include "common/Parameters.h"
#include "game/FormBounds.h"
#include "game/ResultSenders.h"
#include "play/Context.h"

namespace server {

struct Refusal;

/// The whole server but for its sockets: the configuration, the saved world, and the one lock under which requests
/// take their turns.
class Game {
public:
    /// Throws a one-line error if the configuration or the database is unusable.
    explicit Game(const Options& options);

    /// Runs the work alone. What it changed is on disk when this returns, or undone if it throws.
    void transact(const std::function<void(Context&)>& work) { transact(nullptr, 0, false, work); }

    /// Posts work to the game's turns under a client's key, to take that client's share of the worker.
    using TurnPoster = std::function<void(const ClientKey&, std::function<void()>)>;
    /// From now on, the open attacks that have lapsed are ended, each on the account of the network whose game was
    /// shown its base: up to two of them by each request from that network, before its own work, and the rest in
    /// turns of their own posted through `post` under that game's address, one at a time, so that a network gone quiet
    /// pays for them with its own share and another waits for about one of them at most. Without turns (and after
    /// this is given nothing, as the turns are about to go) each transaction ends up to two of any network's, as
    /// nothing else shares the worker then.
    void takeTurnsThrough(TurnPoster post);

    /// Called once with the body of a reply, on whichever thread finished the work, perhaps before answer() returns.
    /// A request that waits for a slow hash returns at once and is answered from the hashing threads; one that fails
    /// there unexpectedly is logged on stderr and answered as if the server were busy. answer() throws only what fails
    /// before it hands anything on, as transact() does.
    using GameReply = std::function<void(std::optional<std::string>)>;
    using ServiceReply = std::function<void(std::string)>;

    /// The reply to a game request from that client; nothing if its account does not check out.
    void answer(const Parameters& parameters, const ClientKey& client, GameReply done);
    /// The reply of a passport service to that client.
    void answer(Passport::Service service, const Parameters& parameters, const ClientKey& client, ServiceReply done);

    /// What a request that is not to run is answered when the server is too busy for it, in the form of its reply.
    static std::string busyReply(const Parameters& parameters);
    /// A refusal of a game request in the form of its reply.
    static std::string refusalReply(const Parameters& parameters, const std::string& text);
    static std::string busyReply(Passport::Service service, const Parameters& parameters);

    /// Turns away the slow hashes from now on, answers those that wait as a busy server would, and returns once those
    /// under way are answered; for a server that is about to close its fronts.
    void stopHashing() { hashes_.stop(); }

    Passport& passport() { return passport_; }
    /// What each method takes; it does not change while the game lives.
    const FormBounds& formBounds() const { return formBounds_; }
    /// Filled by the game requests whose password checks out.
    const ProvenAddresses& provenAddresses() const { return provenAddresses_; }

private:
    /// Runs the work alone, as transact() does, first ending up to `most` of the lapsed attacks shown to that network
    /// (see takeTurnsThrough()); a lapse's own turn says so.
    void transact(const std::string* network, std::size_t most, bool isLapseTurn,
                  const std::function<void(Context&)>& work);
    /// With the turn's lock held: posts a turn that ends lapsed attacks, if some have lapsed and none waits. A failure
    /// is logged and loses nothing: the next transaction tries again.
    void postLapseTurn(Seconds now) noexcept;
    /// One turn of a game request. Gives nothing if its account does not check out, or, with what is unsure, if only
    /// the slow hash can tell. A request that proves the password first takes the battle result held from its
    /// address, unless told not to.
    std::optional<std::string> playTurn(const Parameters& parameters, const ClientKey& client,
                                        std::optional<Passport::Unsure>& unsure, bool takesHeldResult = true);
    /// Takes the battle result held for the player from the client's address, now that it has proved his password.
    void takeHeldResult(const std::string& playerId, const ClientKey& client);
    /// What a passport service for that client runs its steps with, answering its refusals through refuse.
    Passport::Steps stepsFor(const ClientKey& client, const std::function<void(const Refusal&)>& refuse);
    /// Runs the work, and its refusal, or its failure as the busy server's, through refuse.
    static void answering(const std::function<void()>& work, const std::function<void(const Refusal&)>& refuse);
    /// Runs the work for a client on the hashing threads, answering as answering() does. Refuses at once when the
    /// pool finds no place for the client. If the work never comes to run, as when it gives way to another network's
    /// or the server stops, its refusal goes to dropped, if given, else through refuse.
    void later(std::function<void()> work, std::function<void(const Refusal&)> dropped, const ClientKey& client,
               const std::function<void(const Refusal&)>& refuse);

    std::mutex turn_;
    /// Under the turn's lock: where the turns that end lapsed attacks go, and whether one waits there.
    TurnPoster postTurn_;
    bool isLapseTurnPosted_ = false;
    std::function<Seconds()> clock_;
    Config config_;
    const FormBounds formBounds_;
    World world_;
    Chance chance_;
    ProvenAddresses provenAddresses_;
    Passport passport_;
    ResultSenders resultSenders_;
    /// Last, so that it stops before what its work uses goes.
    HashPool hashes_;
};

}  // namespace server
