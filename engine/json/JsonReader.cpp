/*
 * Parses JSON text by turning the parser's events into nodes. Containers that are still open wait
 * on a stack, and a pending key names the next value or container. A closed container moves into
 * the one below it, or becomes the root when none is left. A handler that returns false stops the
 * parser, and parse then gives nothing.
 */
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "json/Json.h"

namespace engine {
namespace {

/// Nodes are freed and written recursively, so a document may not nest without end.
constexpr size_t kDeepest = 256;

/// Builds the tree from the parser's events.
class TreeBuilder final : public nlohmann::json::json_sax_t {
public:
    Json root;

    bool null() override { return place(Json()); }
    bool boolean(bool flag) override { return place(flag); }
    bool number_integer(int64_t number) override { return place(number); }
    // Above the largest signed integer only a double comes near it; a cast would make it negative.
    bool number_unsigned(uint64_t number) override {
        // For example, 18446744073709551615 is kept as a double, and asInt64 later clamps it to
        // the largest int64_t.
        return number > uint64_t{std::numeric_limits<int64_t>::max()} ? place(static_cast<double>(number))
                                                                      : place(static_cast<int64_t>(number));
    }
    bool number_float(double number, const std::string&) override { return place(number); }
    bool string(std::string& text) override { return place(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool key(std::string& name) override {
        key_ = std::move(name);
        return true;
    }
    bool start_object(size_t) override { return open(Json::object()); }
    bool start_array(size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

private:
    bool place(Json value) {
        // A scalar outside any container would be the root, which is refused.
        if (open_.empty()) return false;
        // Taking the key also empties it, so the entries of an array stay unnamed.
        value.setName(std::exchange(key_, {}));
        open_.back().add(std::move(value));
        return true;
    }

    bool open(Json container) {
        open_.emplace_back(std::exchange(key_, {}), std::move(container));
        // The 256th level is still accepted; the 257th ends the parse.
        return open_.size() <= kDeepest;
    }

    bool close() {
        // A container joins its parent only once it is complete, so open_.back() is always the
        // innermost open one.
        Json done = std::move(open_.back());
        open_.pop_back();
        if (open_.empty()) {
            root = std::move(done);
        } else {
            open_.back().add(std::move(done));
        }
        return true;
    }

    std::vector<Json> open_;
    std::string key_;
};

}  // namespace

std::optional<Json> Json::parse(std::string_view text) {
    TreeBuilder builder;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return std::move(builder.root);
}

}  // namespace engine
