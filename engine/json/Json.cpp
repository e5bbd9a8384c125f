/*
 * Stores, converts, edits and writes JSON values. Scalars live in the node itself, numbers both as
 * an integer and as a double, while entries sit in a shared block that copies have in common.
 * Changes to the entries pass through ownEntries, which splits off a shared block first. Long
 * lists also carry an index from name to position, which has to be kept in step with the list.
 */
#include "json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

/// Up to this many entries, comparing names beats hashing.
constexpr size_t kSmallObject = 8;

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

// Clamps before casting, because casting a double outside the int64_t range is undefined. The
// upper test includes 2^63 itself, as the largest int64_t is 2^63 - 1. NaN must be ruled out by
// the caller.
int64_t truncated(double number) {
    constexpr double kLimit = 0x1p63;
    if (number >= kLimit) return std::numeric_limits<int64_t>::max();
    if (number <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number);
}

template <class Number>
Number leadingNumber(std::string_view text) {
    // std::from_chars skips neither blanks nor a plus sign. Text that is all blank becomes empty
    // here.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n+"), text.size()));
    Number number = 0;
    // Stops at the first character that does not fit, so " 12abc" gives 12. Without digits, or
    // when the number overflows, `number` stays 0.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

void writeQuoted(std::string_view text, std::string& out) {
    constexpr std::string_view kSpecial = "\"\\\n\r\t", kEscape = "\"\\nrt", kHex = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // kSpecial and kEscape run in parallel: the position found in one picks the letter from
        // the other.
        if (size_t special = kSpecial.find(c); special != kSpecial.npos) {
            out += {'\\', kEscape[special]};
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

struct Json::Entries {
    std::vector<Json> list;
    /// The first position of each name; kept for long lists only.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> positions;

    // Up to eight entries go unindexed. The ninth finds `positions` empty and so indexes all nine;
    // later ones add only themselves. try_emplace keeps the earlier position when a name repeats.
    void indexFrom(size_t first) {
        if (list.size() <= kSmallObject) return;
        for (size_t i = positions.empty() ? 0 : first; i < list.size(); ++i) positions.try_emplace(list[i].name_, i);
    }
};

Json::Json(double number) : real_(std::isfinite(number) ? number : 0), type_(Type::Number) {
    integer_ = truncated(real_);
}

Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// By value, since `node = node["data"]` assigns from something that the assignment releases.
Json& Json::operator=(Json other) noexcept {
    name_ = std::move(other.name_);
    text_ = std::move(other.text_);
    entries_ = std::move(other.entries_);
    integer_ = other.integer_;
    real_ = other.real_;
    type_ = other.type_;
    return *this;
}

Json Json::array(std::initializer_list<Json> entries) {
    Json node;
    node.type_ = Type::Array;
    for (const Json& entry : entries) node.add(entry);
    return node;
}

Json Json::object(std::initializer_list<Json> namedEntries) {
    Json node = array(namedEntries);
    node.type_ = Type::Object;
    return node;
}

int64_t Json::asInt64() const { return isString() ? leadingNumber<int64_t>(text_) : integer_; }

double Json::asDouble() const {
    double number = isString() ? leadingNumber<double>(text_) : real_;
    return std::isfinite(number) ? number : 0;
}

bool Json::asBool() const { return text_ == "true" || asDouble() != 0; }

std::string Json::asString() const {
    if (isBool()) return integer_ ? "true" : "false";
    if (!isNumber()) return text_;
    // Integers take this path even beyond 2^53, since their real_ was made by the same cast, and
    // so keep all their digits. 5.0 gives "5", while 0.5 differs from its integer_ of 0 and goes
    // on to to_chars.
    if (static_cast<double>(integer_) == real_) return std::to_string(integer_);
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, real_).ptr};
}

Json Json::asArray() const {
    Json node(name_, array());
    node.entries_ = entries_;
    return node;
}

int Json::size() const { return entries_ ? static_cast<int>(entries_->list.size()) : 0; }
const Json* Json::begin() const { return entries_ ? entries_->list.data() : nullptr; }
const Json* Json::end() const { return begin() + size(); }

int Json::indexOf(std::string_view key) const {
    if (entries_ && !entries_->positions.empty()) {
        auto found = entries_->positions.find(key);
        return found == entries_->positions.end() ? -1 : found->second;
    }
    const Json* entries = begin();
    for (int i = 0, count = size(); i < count; ++i) {
        if (entries[i].name_ == key) return i;
    }
    return -1;
}

const Json& Json::operator[](int index) const& {
    static const Json missing;
    // A failed lookup by name arrives here as -1. The static null node lets chained lookups go on
    // through missing levels without a dangling reference.
    return index >= 0 && index < size() ? entries_->list[index] : missing;
}

// Copies one level only: the nodes in the new list still share their own entries until they are
// changed in turn.
Json::Entries& Json::ownEntries() {
    if (!entries_) {
        entries_ = std::make_shared<Entries>();
    } else if (entries_.use_count() > 1) {
        entries_ = std::make_shared<Entries>(*entries_);
    }
    return *entries_;
}

// `entry` comes by value, so a node can be added to itself: the copy shares the block, and
// ownEntries then splits it before the list grows.
Json& Json::add(Json entry) {
    if (!isArray() && !isObject()) *this = Json(name_, entry.name_.empty() ? array() : object());
    Entries& entries = ownEntries();
    entries.list.push_back(std::move(entry));
    entries.indexFrom(entries.list.size() - 1);
    return *this;
}

Json& Json::edit(std::string_view key) {
    if (!isObject()) *this = Json(name_, object());
    if (!has(key)) add(Json(std::string(key), Json()));
    // ownEntries is needed even for an existing member, or the change would show in every copy.
    // The reference lasts only until the list changes.
    return ownEntries().list[indexOf(key)];
}

Json& Json::set(std::string_view key, Json value) {
    // `key` may view text inside this node, which edit can release, so it is copied first. The
    // assignment below also replaces the member's name, and an equal name keeps the index right.
    value.name_ = key;
    Json& member = edit(value.name_);
    member = std::move(value);
    return *this;
}

void Json::erase(int index) {
    if (index < 0 || index >= size()) return;
    Entries& entries = ownEntries();
    entries.list.erase(entries.list.begin() + index);
    // Every position after the erased one has shifted. When nine entries shrink to eight, the
    // index stays empty and indexOf scans instead.
    entries.positions.clear();
    entries.indexFrom(0);
}

bool Json::operator==(const Json& other) const {
    // Entries of an array can still carry names, for instance after asArray, but there they do not
    // count.
    auto sameEntry = [this](const Json& a, const Json& b) { return (isArray() || a.name_ == b.name_) && a == b; };
    return type_ == other.type_ && integer_ == other.integer_ && real_ == other.real_ && text_ == other.text_ &&
           std::equal(begin(), end(), other.begin(), other.end(), sameEntry);
}

std::string Json::write() const {
    std::string out;
    writeTo(out);
    return out;
}

void Json::writeTo(std::string& out) const {
    if (isString()) return writeQuoted(text_, out);
    if (!isArray() && !isObject()) {
        out += isNull() ? "null" : asString();
        return;
    }
    out += isObject() ? '{' : '[';
    for (const Json& entry : *this) {
        if (&entry != begin()) out += ',';
        if (isObject()) {
            writeQuoted(entry.name_, out);
            out += ':';
        }
        entry.writeTo(out);
    }
    out += isObject() ? '}' : ']';
}

}  // namespace engine
