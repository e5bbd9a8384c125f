#include "core/Passport.h"

#include <sodium.h>

#include <algorithm>

#include "core/Refusal.h"
#include "play/NewPlayer.h"

namespace server {
namespace {

constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kQuickLength = 8;
constexpr std::size_t kDigestBytes = 16;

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

Credentials credentialsOf(const std::string& fullName, const Account& account, const std::string& password) {
    const auto suffix = fullName.find('@');
    return {fullName.substr(0, suffix), fullName.substr(suffix), password, digest(account.passwordHash)};
}

}  // namespace

Passport::Passport(bool cheapHashes, std::string channelPassword)
    : cheapHashes_(cheapHashes), channelPassword_(std::move(channelPassword)) {
    if (sodium_init() < 0) throw std::runtime_error("cannot start libsodium");
    digestKey_ = randomWord(crypto_generichash_KEYBYTES);
}

std::string Passport::fullName(const std::string& name) {
    return name.find('@') == name.npos ? name + kAccountSuffix : name;
}

Credentials Passport::logIn(Context& context, const Parameters& parameters) {
    const std::string& user = parameters.text("user");
    const std::string& password = parameters.text("password");
    const std::string name = fullName(user);
    const Account* account = context.world.accounts.find(name);
    // A distribution channel's users never register: they arrive with a bare id and the channel's password.
    if (!account && name != user && sameSecret(password, channelPassword_))
        return openNewPlayer(context, name, password);
    require(account && matches(*account, password), "账号或密码错误");
    return credentialsOf(name, *account, password);
}

Credentials Passport::signUp(Context& context, const Parameters& parameters) {
    const std::string& password = parameters.text("password");
    require(password.size() >= kShortestPassword, "密码至少需要6位");
    return openNewPlayer(context, fullName(parameters.text("user")), password);
}

Credentials Passport::quickAccount(Context& context, const Parameters&) {
    return openNewPlayer(context, fullName(randomWord(kQuickLength)), randomWord(kQuickLength));
}

const Account* Passport::check(const World& world, const Parameters& parameters) {
    const std::string name = fullName(parameters.raw("passport"));
    const Account* account = world.accounts.find(name);
    const bool isGenuine = account && fullName(parameters.raw("uid")) == name &&
                           sameSecret(parameters.raw("md5"), digest(account->passwordHash)) &&
                           matches(*account, parameters.raw("password"));
    return isGenuine ? account : nullptr;
}

Credentials Passport::openAccount(World& world, const std::string& name, const std::string& password,
                                  const std::string& playerId) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          cheapHashes_ ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          cheapHashes_ ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("too little memory to hash a password");
    }
    passedDigests_[hash] = digest(password, digestKey_);
    return credentialsOf(fullName(name), world.accounts.put(fullName(name), {hash, playerId}), password);
}

Credentials Passport::openNewPlayer(Context& context, const std::string& name, const std::string& password) {
    require(isWellFormed(name), "账号只能由字母和数字组成");
    require(!context.world.accounts.isTaken(name), "该账号已被注册");
    const std::string id = context.world.nextPlayerId();
    context.world.players.put(id, newPlayer(context.config, id, context.now));
    return openAccount(context.world, name, password, id);
}

bool Passport::matches(const Account& account, const std::string& password) {
    const std::string offered = digest(password, digestKey_);
    if (const auto passed = passedDigests_.find(account.passwordHash); passed != passedDigests_.end()) {
        return sameSecret(passed->second, offered);
    }
    if (crypto_pwhash_str_verify(account.passwordHash.c_str(), password.data(), password.size()) != 0) return false;
    passedDigests_[account.passwordHash] = offered;
    return true;
}

}  // namespace server
