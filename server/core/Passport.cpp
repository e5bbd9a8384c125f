/*
 * Logs players in, opens accounts and checks the credentials that a request carries. Logging in
 * and signing up use the world inside steps.transact() and leave the slow password hash to
 * steps.later(), then pass the credentials to `finish`. A password that has passed is remembered
 * as a keyed digest under its hash, so that recall() can answer next time without hashing. Tries
 * are counted by account name to slow down guessing. lock_ guards both the digests and the counts,
 * and is not held during a hash.
 */
#include "core/Passport.h"

#include <sodium.h>

#include <fmt/core.h>

#include <algorithm>

#include "core/Refusal.h"
#include "play/NewPlayer.h"

namespace server {
namespace {

constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kQuickLength = 8;
constexpr std::size_t kDigestBytes = 16;
constexpr char kWrongPassword[] = "账号或密码错误";
/// Wrong passwords in a row on one account that are answered at once. Each after them waits twice as long as the
/// last, up to a minute: about 70 tries an hour.
constexpr int kFreeGuesses = 5;
constexpr Seconds kFirstWait = 1;
constexpr Seconds kLongestWait = 60;

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string digest(const std::string& text, const std::string& key = "") {
    unsigned char raw[kDigestBytes];
    char hex[2 * kDigestBytes + 1];
    crypto_generichash(raw, sizeof raw, bytes(text), text.size(), bytes(key), key.size());
    return sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
}

// sodium_memcmp takes as long wherever the first difference lies, so the time tells nothing of how
// much was right. It reads the same number of bytes from both, hence the sizes are compared first.
bool sameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

/// Leaves out the characters that are easily misread.
std::string randomWord(std::size_t length) {
    constexpr std::string_view kAlphabet = "abcdefghjkmnpqrstuvwxyz23456789";
    std::string word(length, ' ');
    // A random byte's remainder would favour some of the 31 characters, since 256 is 8 * 31 + 8;
    // randombytes_uniform favours none.
    for (char& letter : word) letter = kAlphabet[randombytes_uniform(kAlphabet.size())];
    return word;
}

bool isWellFormed(const std::string& fullName) {
    // Taken as unsigned, for std::isalnum is undefined for the negative values that bytes beyond
    // ASCII may have as plain char.
    const auto isAllowed = [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '@';
    };
    return fullName.front() != '@' && std::ranges::count(fullName, '@') == 1 &&
           std::ranges::all_of(fullName, isAllowed);
}

void refuseTaken() { throw Refusal("该账号已被注册"); }

Credentials credentialsOf(const std::string& fullName, const Account& account, const std::string& password) {
    const auto suffix = fullName.find('@');
    // "ab@cd" is split into "ab" and "@cd". The last field is what check() expects back as "md5":
    // a digest, so that the stored hash itself does not leave the server, and one that stops
    // matching when that hash is replaced.
    return {fullName.substr(0, suffix), fullName.substr(suffix), password, digest(account.passwordHash)};
}

}  // namespace

Passport::Passport(bool cheapHashes, std::string channelPassword, std::function<void()> beforeHash)
    : cheapHashes_(cheapHashes), channelPassword_(std::move(channelPassword)), beforeHash_(std::move(beforeHash)) {
    if (sodium_init() < 0) throw std::runtime_error("cannot start libsodium");
    // Drawn after sodium_init(), and anew for each Passport: without this key the remembered
    // digests cannot be compared with those of guessed passwords.
    digestKey_ = randomWord(crypto_generichash_KEYBYTES);
}

std::string Passport::fullName(const std::string& name) {
    return name.find('@') == name.npos ? name + kAccountSuffix : name;
}

void Passport::logIn(const Steps& steps, const Parameters& parameters, const Finish& finish) {
    const std::string& user = parameters.text("user");
    const std::string& password = parameters.text("password");
    const std::string name = fullName(user);
    // A distribution channel's users never register: they arrive with a bare id and the channel's password.
    logInTo(steps, name, password, name != user && sameSecret(password, channelPassword_), finish);
}

void Passport::logInTo(const Steps& steps, const std::string& name, const std::string& password, bool opensAccount,
                       const Finish& finish) {
    std::optional<Account> account;
    Seconds now = 0;
    steps.transact([&](Context& context) {
        now = context.now;
        // Copied, because the account is used after the transaction, when the world may have
        // changed.
        if (const Account* found = context.world.accounts.find(name)) account = *found;
    });
    // The second attempt passes false, so if the account is missing even then, the login is
    // refused rather than tried in a circle.
    if (!account && opensAccount) {
        // The same user may arrive several times at once on his first start; those who come second log in to the
        // account that the first has made.
        return openNewPlayer(steps, name, password, finish,
                             [=, this] { logInTo(steps, name, password, false, finish); });
    }
    require(account.has_value(), kWrongPassword);
    // Reached only for a name that has an account, so invented names leave no entries in
    // failures_.
    admit(name, now);
    // The function holds copies of what it needs, since it may run after this call has returned.
    // The Passport is held by pointer and must still exist then.
    whenVerified(steps, account->passwordHash, password, [=, this](bool isRight) {
        if (isRight) forgive(name);
        require(isRight, kWrongPassword);
        // The account may have been replaced meanwhile, and the md5 with it.
        steps.transact([&](Context& context) {
            const Account* stillThere = context.world.accounts.find(name);
            require(stillThere && stillThere->passwordHash == account->passwordHash, kWrongPassword);
        });
        finish(credentialsOf(name, *account, password));
    });
}

void Passport::signUp(const Steps& steps, const Parameters& parameters, const Finish& finish) {
    const std::string& password = parameters.text("password");
    require(password.size() >= kShortestPassword, "密码至少需要6位");
    openNewPlayer(steps, fullName(parameters.text("user")), password, finish, refuseTaken);
}

void Passport::quickAccount(const Steps& steps, const Parameters&, const Finish& finish) {
    // The random password reaches the player through the credentials, which carry it in plain
    // text.
    openNewPlayer(steps, fullName(randomWord(kQuickLength)), randomWord(kQuickLength), finish, refuseTaken);
}

Passport::Check Passport::check(const World& world, const Parameters& parameters) {
    const std::string name = fullName(parameters.raw("passport"));
    const Account* account = world.accounts.find(name);
    // "passport" and "uid" must name the same account, with or without the suffix. Missing values
    // come as empty text from raw() and fail here like wrong ones, without a refusal being thrown.
    if (!account || fullName(parameters.raw("uid")) != name ||
        !sameSecret(parameters.raw("md5"), digest(account->passwordHash))) {
        return {};
    }
    const std::optional<bool> isRight = recall(account->passwordHash, parameters.raw("password"));
    // Nothing is hashed here: the caller gets the hash to check instead. Once verify() has passed
    // that password, the same request is answered by recall().
    if (!isRight) return {.slowHash = account->passwordHash};
    return {.account = *isRight ? account : nullptr};
}

bool Passport::verify(const std::string& hash, const std::string& password) {
    if (const std::optional<bool> isRight = recall(hash, password)) return *isRight;
    if (beforeHash_) beforeHash_();
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) return false;
    // Only a match is remembered. Until some password has passed for this hash, each wrong one
    // costs a slow hash.
    remember(hash, password);
    return true;
}

Credentials Passport::openAccount(World& world, const std::string& name, const std::string& password,
                                  const std::string& playerId) {
    // Unlike openNewPlayer(), this hashes on the calling thread and does not ask whether the name
    // is well formed or taken.
    const std::string hash = hashOf(password);
    remember(hash, password);
    return credentialsOf(fullName(name), world.accounts.put(fullName(name), {hash, playerId}), password);
}

void Passport::openNewPlayer(const Steps& steps, const std::string& name, const std::string& password,
                             const Finish& finish, const std::function<void()>& whenTaken) {
    require(isWellFormed(name), "账号只能由字母和数字组成");
    // Asked before hashing, so that a taken name is answered at once, and again after it, when another may have come.
    bool isTaken = false;
    steps.transact([&](const Context& context) { isTaken = context.world.accounts.isTaken(name); });
    if (isTaken) return whenTaken();
    steps.later([=, this] {
        const std::string hash = hashOf(password);
        // Before the account is there, so that a login that finds it at once need not hash again.
        remember(hash, password);
        std::optional<Credentials> credentials;
        steps.transact([&](Context& context) {
            // Credentials then stay empty, and the name's holder is left untouched. whenTaken()
            // and finish() are called only after the transaction, so they can start transactions
            // of their own.
            if (context.world.accounts.isTaken(name)) return;
            const std::string id = context.world.nextPlayerId();
            context.world.players.put(id, newPlayer(context.config, id, context.now));
            credentials = credentialsOf(name, context.world.accounts.put(name, {hash, id}), password);
        });
        if (!credentials) return whenTaken();
        finish(*credentials);
    });
}

void Passport::whenVerified(const Steps& steps, const std::string& hash, const std::string& password,
                            const std::function<void(bool)>& then) {
    // A remembered hash has `then` run before this returns; otherwise it runs in the later step.
    if (const std::optional<bool> isRight = recall(hash, password)) return then(*isRight);
    steps.later([=, this] { then(verify(hash, password)); });
}

std::string Passport::hashOf(const std::string& password) const {
    if (beforeHash_) beforeHash_();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          cheapHashes_ ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          cheapHashes_ ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("too little memory to hash a password");
    }
    // The text includes its salt and cost settings, so verify() needs nothing besides it, and
    // hashes made at either cost can be verified.
    return hash;
}

std::optional<bool> Passport::recall(const std::string& hash, const std::string& password) {
    const std::string offered = digest(password, digestKey_);
    const std::lock_guard lock(lock_);
    const auto passed = passedDigests_.find(hash);
    // No entry means that the password is still unknown, not that it is wrong. With an entry the
    // answer is final both ways: a digest that differs is a wrong password.
    if (passed == passedDigests_.end()) return std::nullopt;
    return sameSecret(passed->second, offered);
}

void Passport::remember(const std::string& hash, const std::string& password) {
    std::string passed = digest(password, digestKey_);
    const std::lock_guard lock(lock_);
    passedDigests_[hash] = std::move(passed);
}

void Passport::admit(const std::string& name, Seconds now) {
    const std::lock_guard lock(lock_);
    Failures& failures = failures_[name];
    // A try during the wait is refused before it is counted, so it does not lengthen the wait; the
    // right password is refused then too.
    require(now >= failures.until, fmt::format("尝试次数过多,还需等待{}秒", failures.until - now));
    // Counted before the password is checked, so that tries sent together cannot all slip in before the wait.
    if (++failures.count >= kFreeGuesses) {
        // The fifth try in a row sets a wait of 1 second, the sixth 2, the tenth 32; the eleventh
        // would set 64 and is cut to 60. Capping the shift at 6 keeps it from overflowing however
        // high the count goes.
        failures.until = now + std::min(kLongestWait, kFirstWait << std::min(failures.count - kFreeGuesses, 6));
    }
}

void Passport::forgive(const std::string& name) {
    const std::lock_guard lock(lock_);
    // The count starts from nothing again, so earlier mistakes do not add to later ones.
    failures_.erase(name);
}

}  // namespace server
