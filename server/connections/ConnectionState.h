#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace server {

/// What a connection is doing, on either port: the one state that it keeps, set in one place as it goes, and that
/// every resource it holds reads. Each resource says in a table of its own, by these states, what of a connection may
/// give way to a newcomer and in which order (connections/OpenFiles.cpp for the open files,
/// connections/MemoryBudget.cpp for the memory), so that no two resources can take one connection for two different
/// things.
enum class ConnectionState : std::uint8_t {
    // The HTTP port.
    /// It has yet to send the whole header of a request; it has asked for nothing.
    kReadingHeader,
    /// Its header is in, and its body is arriving.
    kReadingBody,
    /// Its request waits for its turn with the game, which has not begun it: it may still be answered busy, in its own
    /// reply form, and then it does not run.
    kAwaitingGame,
    /// Its request is with the game, or with the front before it says that the request waits: it never gives way.
    kWithGame,
    /// Its answer waits for the peer to take it.
    kAnswering,
    /// Kept open between requests, with nothing of the next one yet.
    kIdle,
    /// Its last answer is written, and what its peer still sends is read and dropped until it closes.
    kLingering,
    // The chat port.
    /// It has yet to log in.
    kYetToLogIn,
    /// It has logged in.
    kLoggedIn,
    // Either port.
    /// It is closing: nothing of it gives way, as it gives everything back.
    kClosing,
};

inline constexpr std::size_t kConnectionStates = static_cast<std::size_t>(ConnectionState::kClosing) + 1;

/// Whether a resource's table has a row for each state, in the order of the states, so that a state's row is read by
/// its number.
template <class Row>
constexpr bool isByState(const std::array<Row, kConnectionStates>& table) {
    for (std::size_t each = 0; each < table.size(); ++each) {
        if (static_cast<std::size_t>(table[each].state) != each) return false;
    }
    return true;
}

}  // namespace server
