#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace server {

/// What the bodies arriving on the HTTP port and the answers that their peers have not taken yet may hold in all. A
/// crowd that sends bodies and stops short of their end, or asks for large answers and never reads them, would
/// otherwise hold as much as it likes until the deadlines.
///
/// A body is refused if it does not fit. An answer is never refused, since the game has done what it asked; past the
/// budget the answers held the longest are dropped instead, their connections closed, so that a peer that reads
/// nothing loses its own answers first. Shared by the threads of the event loop.
class MemoryBudget {
public:
    /// Ends the connection that holds the answer; called on any thread.
    using Drop = std::function<void(std::uint64_t answer)>;

    explicit MemoryBudget(std::size_t limit) : limit_(limit) {}

    /// Takes room for a body, or for more of one; false if it does not fit, and then nothing is taken.
    bool takeForBody(std::size_t bytes);
    void giveBackForBody(std::size_t bytes);

    /// Takes room for an answer until it is taken or dropped, dropping those held longer while the budget is passed.
    /// A dropped answer's room still counts until it is given back.
    std::uint64_t holdAnswer(std::size_t bytes, Drop drop);
    void giveBackAnswer(std::uint64_t answer);

    /// How much was given back since the last call, so that the allocator is asked to return memory to the system
    /// only when there is some.
    std::size_t takeGivenBack();

private:
    struct Answer {
        std::size_t bytes = 0;
        Drop drop;
    };

    const std::size_t limit_;
    std::mutex lock_;
    std::size_t used_ = 0;
    /// Of what is used, what answers being dropped still hold.
    std::size_t dropping_ = 0;
    std::size_t givenBack_ = 0;
    std::uint64_t nextAnswer_ = 0;
    /// Oldest first.
    std::map<std::uint64_t, Answer> held_;
    std::map<std::uint64_t, std::size_t> dropped_;
};

}  // namespace server
