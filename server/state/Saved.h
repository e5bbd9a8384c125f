#pragma once

#include <cstdint>

/// Lists the fields of a record that are saved, under their own names. A field added later keeps its default when an
/// older record is read. store/Records.h does the reading and writing.
#define SAVED_FIELDS(Record, ...)                   \
    bool operator==(const Record&) const = default; \
    template <class Visitor>                        \
    void visitFields(Visitor&& visit) {             \
        visit(#__VA_ARGS__, __VA_ARGS__);           \
    }                                               \
    template <class Visitor>                        \
    void visitFields(Visitor&& visit) const {       \
        visit(#__VA_ARGS__, __VA_ARGS__);           \
    }                                               \
    static constexpr bool kIsSaved = true

namespace server {

/// A moment on the server's clock, or a span of time.
using Seconds = std::int64_t;

inline constexpr Seconds kMinute = 60, kHour = 3600, kDay = 86400;

}  // namespace server
