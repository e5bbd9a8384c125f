#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accounts/NewAccounts.h"
#include "accounts/ProvenAddresses.h"
#include "accounts/Throttle.h"
#include "common/Options.h"
#include "common/Parameters.h"
#include "common/Refusal.h"
#include "play/Context.h"

namespace server {

/// Accounts and their passwords, which are stored only as slow hashes. The game repeats its password with every
/// request, so one that has passed is remembered, in memory and as a keyed digest.
/// The slow hashes take their time outside the game's lock and on threads of their own, so a service reads and writes
/// the world in turns of its own, hands its slow hash on and carries on where that ends. It answers through `finish`,
/// or by throwing a Refusal, on whichever thread it ends.
class Passport {
public:
    /// Runs the work alone, as Game::transact does.
    using Transact = std::function<void(const std::function<void(Context&)>&)>;
    /// What a service runs its steps with.
    struct Steps {
        Transact transact;
        /// Runs the rest of the service on another thread, one that hashes; refuses at once when too many wait. If it
        /// never comes to run, as when the server stops first, `dropped` has the refusal answered, or without one the
        /// request is refused with it.
        std::function<void(std::function<void(const Refusal&)> dropped, std::function<void()> work)> later;
        /// Runs a step of the service at once on this thread, its refusal or failure answered as one that `later`
        /// runs; for a try whose password another's hash checks.
        std::function<void(const std::function<void()>&)> here;
    };
    /// Called with the account that was logged in to or made.
    using Finish = std::function<void(const Credentials&)>;
    /// Answers a client at that address.
    using Service = void (Passport::*)(const Steps&, const Parameters&, const ClientKey& client, const Finish&);

    /// The tries of a password from where its player has lately played are told apart by `provenAddresses`.
    Passport(const Options& options, const ProvenAddresses& provenAddresses);

    void logIn(const Steps& steps, const Parameters& parameters, const ClientKey& client, const Finish& finish);
    void signUp(const Steps& steps, const Parameters& parameters, const ClientKey& client, const Finish& finish);
    void quickAccount(const Steps& steps, const Parameters& parameters, const ClientKey& client, const Finish& finish);

    /// A password that only the slow hash can tell.
    struct Unsure {
        /// The hash to verify() the password against before checking again.
        std::string slowHash;
        /// Among which the try counts.
        Throttle::Tries tries;
    };
    /// How the "passport", "password", "md5" and "uid" of a game request stand, without the slow hash.
    struct Check {
        /// If they all belong together.
        const Account* account = nullptr;
        /// If only the slow hash can tell.
        std::optional<Unsure> unsure;
    };
    /// A password it tells wrong is a try among the account's from that client, refused while wrong ones make them
    /// wait.
    Check check(const World& world, const Parameters& parameters, const ClientKey& client, Seconds now);
    /// Whether the password is the hashed one. Slow unless it has passed before, so never under the game's lock.
    bool verify(const std::string& hash, const std::string& password);
    /// Checks a password offered for the account, of which that is the hash, as one of those tries: refused at once
    /// while wrong ones make them wait, else handed to `checked`, after the slow hash if need be, which runs through
    /// `later`. Tries of the same password that come while its hash runs wait for that one and are handed its result
    /// through their own `here`. A try counts among the wrong ones only once it is told wrong.
    void tryPassword(const Steps& steps, const Throttle::Tries& tries, const std::string& hash,
                     const std::string& password, std::function<void(bool)> checked);

    /// Makes or replaces the account that leads to a player, hashing in the running transaction.
    Credentials openAccount(World& world, const std::string& name, const std::string& password,
                            const std::string& playerId);

    /// The name with the default suffix, unless it has one.
    static std::string fullName(const std::string& name);

private:
    /// A try that waits for the hash of its password.
    struct Waiter {
        std::function<void(bool)> checked;
        std::function<void(const std::function<void()>&)> here;
        Throttle::Tries tries;
    };
    /// One password of an account being hashed, and the tries that wait for it.
    struct Hashing {
        /// Keyed, as the passwords that have passed are.
        std::string digest;
        /// Whether it was sent from where the account has lately played, among whose tries it may be told wrong.
        bool isOwners = false;
        std::vector<Waiter> waiters;
    };

    /// Which tries of the account a try from that client is among.
    Throttle::Tries triesOf(const std::string& name, const Account& account, const ClientKey& client,
                            Seconds now) const;
    /// Hands the result of the hash, or what kept it from running, to each try that waited for it.
    void settle(const std::string& hash, const std::shared_ptr<Hashing>& hashing, bool isRight,
                std::exception_ptr failure);
    /// A try told wrong counts among its tries; the right password starts them afresh.
    void told(const Throttle::Tries& tries, bool isRight);
    /// With `opensAccount`, one that is not there is made.
    void logInTo(const Steps& steps, const std::string& name, const std::string& password, const ClientKey& client,
                 bool opensAccount, const Finish& finish);
    /// When the name is taken, before or after the hash, whenTaken goes on instead.
    void openNewPlayer(const Steps& steps, const std::string& name, const std::string& password,
                       const ClientKey& client, const Finish& finish, const std::function<void()>& whenTaken);
    std::string hashOf(const std::string& password) const;
    /// Nothing if this hash has never passed.
    std::optional<bool> recall(const std::string& hash, const std::string& password);
    void remember(const std::string& hash, const std::string& password);

    const bool cheapHashes_;
    const std::string channelPassword_;
    const std::function<void()> beforeHash_;
    std::string digestKey_;
    /// Held briefly, for what follows; never while waiting for the game's lock.
    std::mutex lock_;
    /// By password hash.
    std::map<std::string, std::string> passedDigests_;
    /// By password hash: what is being hashed, no more than the hashing threads take in.
    std::map<std::string, std::vector<std::shared_ptr<Hashing>>> hashing_;
    const ProvenAddresses& provenAddresses_;
    Throttle throttle_;
    NewAccounts newAccounts_;
};

}  // namespace server
