/*
 * Gathers at construction the methods that have a long field, with the limit the config sets, and
 * derives body sizes from them. Lookups afterwards only read that table.
 */
#include "game/FormBounds.h"

#include <algorithm>

#include "common/Parameters.h"
#include "game/MethodTable.h"

namespace server {
namespace {

/// A field's value may come with every byte escaped as %XX.
constexpr std::size_t kEscapedBytesPerByte = 3;

// A longest field of 100 bytes adds 300 to the ordinary form's limit.
std::size_t bodyWith(std::size_t longestField) {
    return Parameters::kLongestForm + kEscapedBytesPerByte * longestField;
}

}  // namespace

// Starting from the ordinary form keeps the maximum valid even if no method has a long field.
FormBounds::FormBounds(const Config& config) : largestBody_(bodyWith(0)) {
    for (const auto& [name, method] : allMethods()) {
        if (!method.longField.key) continue;
        const Bound& bound = longFields_[name] = {method.longField.key, method.longField.longest(config)};
        largestBody_ = std::max(largestBody_, bodyWith(bound.longest));
    }
}

std::size_t FormBounds::largestBody(std::string_view method) const {
    const auto found = longFields_.find(method);
    return bodyWith(found == longFields_.end() ? 0 : found->second.longest);
}

std::optional<std::string> FormBounds::overlongField(const Parameters& form) const {
    const auto found = longFields_.find(form.raw("method"));
    // A value exactly at the limit passes.
    if (found == longFields_.end() || form.raw(found->second.key).size() <= found->second.longest) return std::nullopt;
    return Parameters::tooLong(found->second.key);
}

}  // namespace server
