#include "accounts/Passport.h"

#include <sodium.h>

#include <algorithm>
#include <memory>

#include "common/Refusal.h"
#include "play/NewPlayer.h"

namespace server {
namespace {

constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kQuickLength = 8;
constexpr std::size_t kDigestBytes = 16;
constexpr char kWrongPassword[] = "账号或密码错误";

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string digest(const std::string& text, const std::string& key = "") {
    unsigned char raw[kDigestBytes];
    char hex[2 * kDigestBytes + 1];
    crypto_generichash(raw, sizeof raw, bytes(text), text.size(), bytes(key), key.size());
    return sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
}

bool sameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

/// Leaves out the characters that are easily misread.
std::string randomWord(std::size_t length) {
    constexpr std::string_view kAlphabet = "abcdefghjkmnpqrstuvwxyz23456789";
    std::string word(length, ' ');
    for (char& letter : word) letter = kAlphabet[randombytes_uniform(kAlphabet.size())];
    return word;
}

bool isWellFormed(const std::string& fullName) {
    const auto isAllowed = [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '@';
    };
    return fullName.front() != '@' && std::ranges::count(fullName, '@') == 1 &&
           std::ranges::all_of(fullName, isAllowed);
}

void refuseTaken() { throw Refusal("该账号已被注册"); }

Credentials credentialsOf(const std::string& fullName, const Account& account, const std::string& password) {
    const auto suffix = fullName.find('@');
    return {fullName.substr(0, suffix), fullName.substr(suffix), password, digest(account.passwordHash)};
}

}  // namespace

Passport::Passport(const Options& options, const ProvenAddresses& provenAddresses)
    : cheapHashes_(options.cheapPasswords),
      channelPassword_(options.channelPassword),
      beforeHash_(options.beforeHash),
      provenAddresses_(provenAddresses),
      throttle_(options.clock),
      newAccounts_(options.accountsPerHour) {
    if (sodium_init() < 0) throw std::runtime_error("cannot start libsodium");
    digestKey_ = randomWord(crypto_generichash_KEYBYTES);
}

std::string Passport::fullName(const std::string& name) {
    return name.find('@') == name.npos ? name + kAccountSuffix : name;
}

void Passport::logIn(const Steps& steps, const Parameters& parameters, const ClientKey& client, const Finish& finish) {
    const std::string& user = parameters.text("user");
    const std::string& password = parameters.text("password");
    const std::string name = fullName(user);
    // A distribution channel's users never register: they arrive with a bare id and the channel's password.
    logInTo(steps, name, password, client, name != user && sameSecret(password, channelPassword_), finish);
}

void Passport::logInTo(const Steps& steps, const std::string& name, const std::string& password,
                       const ClientKey& client, bool opensAccount, const Finish& finish) {
    std::optional<Account> account;
    Throttle::Tries tries;
    steps.transact([&](Context& context) {
        if (const Account* found = context.world.accounts.find(name)) {
            account = *found;
            tries = triesOf(name, *found, client, context.now);
        }
    });
    if (!account && opensAccount) {
        // The same user may arrive several times at once on his first start; those who come second log in to the
        // account that the first has made.
        return openNewPlayer(steps, name, password, client, finish,
                             [=, this] { logInTo(steps, name, password, client, false, finish); });
    }
    require(account.has_value(), kWrongPassword);
    tryPassword(steps, tries, account->passwordHash, password, [=](bool isRight) {
        require(isRight, kWrongPassword);
        // The account may have been replaced meanwhile, and the md5 with it.
        steps.transact([&](Context& context) {
            const Account* stillThere = context.world.accounts.find(name);
            require(stillThere && stillThere->passwordHash == account->passwordHash, kWrongPassword);
        });
        finish(credentialsOf(name, *account, password));
    });
}

Throttle::Tries Passport::triesOf(const std::string& name, const Account& account, const ClientKey& client,
                                  Seconds now) const {
    return {name, provenAddresses_.containsNetwork(account.playerId, client.network, now)};
}

void Passport::tryPassword(const Steps& steps, const Throttle::Tries& tries, const std::string& hash,
                           const std::string& password, std::function<void(bool)> checked) {
    throttle_.admit(tries);
    const std::string offered = digest(password, digestKey_);
    std::optional<bool> recalled;
    std::shared_ptr<Hashing> hashing;
    {
        // Asked together, so that a try finds either the password that has passed or its hash under way.
        const std::lock_guard lock(lock_);
        if (const auto passed = passedDigests_.find(hash); passed != passedDigests_.end()) {
            recalled = sameSecret(passed->second, offered);
        } else {
            const auto found = hashing_.find(hash);
            std::size_t others = 0;
            if (found != hashing_.end()) {
                const auto same = std::ranges::find_if(found->second, [&](const std::shared_ptr<Hashing>& other) {
                    return sameSecret(other->digest, offered);
                });
                if (same != found->second.end()) {
                    (*same)->waiters.push_back({std::move(checked), steps.here, tries});
                    return;
                }
                others = std::ranges::count_if(found->second, [&](const std::shared_ptr<Hashing>& other) {
                    return other->isOwners == tries.isOwners;
                });
            }
            // Another password of the account under way among the same tries may yet be told wrong.
            throttle_.admit(tries, others);
            hashing = hashing_[hash].emplace_back(std::make_shared<Hashing>(Hashing{offered, tries.isOwners, {}}));
            hashing->waiters.push_back({std::move(checked), steps.here, tries});
        }
    }
    if (recalled) {
        told(tries, *recalled);
        return checked(*recalled);
    }
    const auto dropped = [=, this](const Refusal& refusal) {
        settle(hash, hashing, false, std::make_exception_ptr(refusal));
    };
    try {
        steps.later(dropped, [=, this] {
            bool isRight = false;
            std::exception_ptr failure;
            try {
                isRight = verify(hash, password);
            } catch (...) {
                failure = std::current_exception();
            }
            settle(hash, hashing, isRight, failure);
        });
    } catch (const Refusal& refusal) {
        // Turned away before its password was looked at, so it was no guess; nor were those that came meanwhile.
        dropped(refusal);
    } catch (...) {
        // Not handed on at all: answered as a hash that failed, or the tries of this password would wait without end.
        settle(hash, hashing, false, std::current_exception());
    }
}

void Passport::settle(const std::string& hash, const std::shared_ptr<Hashing>& hashing, bool isRight,
                      std::exception_ptr failure) {
    std::vector<Waiter> waiters;
    {
        const std::lock_guard lock(lock_);
        waiters.swap(hashing->waiters);
        // Counted while the hash still counts as under way, so that a try that comes meanwhile finds one or the other,
        // and never neither: it would pass the free tries.
        if (!failure) {
            try {
                for (const Waiter& waiter : waiters) told(waiter.tries, isRight);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        const auto underWay = hashing_.find(hash);
        std::erase(underWay->second, hashing);
        if (underWay->second.empty()) hashing_.erase(underWay);
    }
    // Each through its own request, so that what one of them throws is answered to that one alone.
    for (const Waiter& waiter : waiters) {
        waiter.here([&] {
            if (failure) std::rethrow_exception(failure);
            waiter.checked(isRight);
        });
    }
}

void Passport::told(const Throttle::Tries& tries, bool isRight) {
    if (isRight) {
        throttle_.forgive(tries);
    } else {
        throttle_.fail(tries);
    }
}

void Passport::signUp(const Steps& steps, const Parameters& parameters, const ClientKey& client, const Finish& finish) {
    const std::string& password = parameters.text("password");
    require(password.size() >= kShortestPassword, "密码至少需要6位");
    openNewPlayer(steps, fullName(parameters.text("user")), password, client, finish, refuseTaken);
}

void Passport::quickAccount(const Steps& steps, const Parameters&, const ClientKey& client, const Finish& finish) {
    openNewPlayer(steps, fullName(randomWord(kQuickLength)), randomWord(kQuickLength), client, finish, refuseTaken);
}

Passport::Check Passport::check(const World& world, const Parameters& parameters, const ClientKey& client,
                                Seconds now) {
    const std::string name = fullName(parameters.raw("passport"));
    const Account* account = world.accounts.find(name);
    if (!account || fullName(parameters.raw("uid")) != name ||
        !sameSecret(parameters.raw("md5"), digest(account->passwordHash))) {
        return {};
    }
    const Throttle::Tries tries = triesOf(name, *account, client, now);
    const std::optional<bool> isRight = recall(account->passwordHash, parameters.raw("password"));
    if (!isRight) return {.unsure = Unsure{account->passwordHash, tries}};
    // Told wrong without a hash, it is a guess all the same, as after one; a right one plays while the account waits.
    if (!*isRight) {
        throttle_.admit(tries);
        throttle_.fail(tries);
    }
    return {.account = *isRight ? account : nullptr};
}

bool Passport::verify(const std::string& hash, const std::string& password) {
    if (const std::optional<bool> isRight = recall(hash, password)) return *isRight;
    if (beforeHash_) beforeHash_();
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) return false;
    remember(hash, password);
    return true;
}

Credentials Passport::openAccount(World& world, const std::string& name, const std::string& password,
                                  const std::string& playerId) {
    const std::string hash = hashOf(password);
    remember(hash, password);
    return credentialsOf(fullName(name), world.accounts.put(fullName(name), {hash, playerId}), password);
}

void Passport::openNewPlayer(const Steps& steps, const std::string& name, const std::string& password,
                             const ClientKey& client, const Finish& finish, const std::function<void()>& whenTaken) {
    require(isWellFormed(name), "账号只能由字母和数字组成");
    // Asked before hashing, so that a taken name is answered at once, and again after it, when another may have come.
    bool isTaken = false;
    Seconds now = 0;
    steps.transact([&](const Context& context) {
        isTaken = context.world.accounts.isTaken(name);
        now = context.now;
    });
    if (isTaken) return whenTaken();
    // Given back unless the account is made, also when the hash never comes to run.
    const auto slot = std::make_shared<NewAccounts::Slot>(newAccounts_.reserve(client, name, now));
    steps.later(nullptr, [=, this] {
        const std::string hash = hashOf(password);
        // Before the account is there, so that a login that finds it at once need not hash again.
        remember(hash, password);
        std::optional<Credentials> credentials;
        steps.transact([&](Context& context) {
            if (context.world.accounts.isTaken(name)) return;
            const std::string id = context.world.nextPlayerId();
            context.world.players.put(id, newPlayer(context.config, id, context.now));
            credentials = credentialsOf(name, context.world.accounts.put(name, {hash, id}), password);
        });
        if (!credentials) {
            // Before the answer goes out, so that the client's next request finds the place free.
            slot->giveBack();
            return whenTaken();
        }
        slot->keep();
        finish(*credentials);
    });
}

std::string Passport::hashOf(const std::string& password) const {
    if (beforeHash_) beforeHash_();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          cheapHashes_ ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          cheapHashes_ ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("too little memory to hash a password");
    }
    return hash;
}

std::optional<bool> Passport::recall(const std::string& hash, const std::string& password) {
    const std::string offered = digest(password, digestKey_);
    const std::lock_guard lock(lock_);
    const auto passed = passedDigests_.find(hash);
    if (passed == passedDigests_.end()) return std::nullopt;
    return sameSecret(passed->second, offered);
}

void Passport::remember(const std::string& hash, const std::string& password) {
    std::string passed = digest(password, digestKey_);
    const std::lock_guard lock(lock_);
    passedDigests_[hash] = std::move(passed);
}

}  // namespace server
