/*
 * Sizes a request body's string as its bytes arrive, copying it into each larger one.
 */
#include "http/ArrivingBody.h"

#include <algorithm>
#include <string>

namespace server {

std::size_t ArrivingBody::grownTo(std::size_t capacity, std::size_t needed, std::optional<std::uint64_t> declared) {
    const std::size_t most =
        std::max<std::size_t>(needed, declared ? std::min<std::uint64_t>(*declared, kLargestBody) : kLargestBody);
    // With 5000 declared, a capacity of 4000 that must take 4100 becomes 5000, not 8000.
    return std::max(needed, std::min(2 * capacity, most));
}

void ArrivingBody::reader::grow(std::size_t needed) {
    std::string grown;
    grown.reserve(grownTo(body_.capacity(), needed, declared_));
    grown += body_;
    body_.swap(grown);
}

}  // namespace server
