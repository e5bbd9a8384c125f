#include <fmt/core.h>

#include <cmath>
#include <string>
#include <vector>

#include "Cases.h"
#include "common/ClientKey.h"
#include "connections/MemoryBudget.h"

namespace {

using server::ClientKey;
using server::MemoryBudget;

/// Chat connections that read nothing, each from a /64 of its own of one IPv6 site, as in slow_readers.
constexpr int kReaders = 2'000;
constexpr char kSite[] = "2001:db8:5";
/// The server's own budget.
constexpr std::size_t kBudget = std::size_t{256} << 20;
/// About what a world post of 300 bytes is on the wire.
constexpr std::size_t kFrameBytes = 370;
/// What a connection whose write is stalled may keep waiting: more than each of the readers' share of the budget, so
/// that each frame makes room by the rule rather than from its own backlog.
constexpr std::size_t kKeep = 256 << 10;
constexpr int kPosts = 100;

struct Readers {
    MemoryBudget budget{kBudget};
    std::vector<MemoryBudget::Connection> connections;
    /// Frames that gave way to others.
    std::size_t given = 0;
};

/// Times each of `kPosts` posts, booked by `book`, and the frames that gave way for them.
void addPosts(Json& line, const std::string& name, Readers& readers, const std::function<void()>& book) {
    Latencies milliseconds;
    const std::size_t givenBefore = readers.given;
    for (int post = 0; post < kPosts; ++post) {
        const auto start = Clock::now();
        book();
        milliseconds.add(millisecondsSince(start));
    }
    line[name + "post_p50_ms"] = std::round(milliseconds.percentile(50) * 100) / 100;
    line[name + "post_p90_ms"] = std::round(milliseconds.percentile(90) * 100) / 100;
    line[name + "post_slowest_ms"] = std::round(milliseconds.slowest() * 100) / 100;
    line[name + "frame_p50_ns"] = std::lround(milliseconds.percentile(50) * 1e6 / kReaders);
    line[name + "given_a_post"] = (readers.given - givenBefore) / kPosts;
}

void bookFrameByFrame(Readers& readers, const std::string& frame) {
    for (const MemoryBudget::Connection connection : readers.connections)
        readers.budget.queueFrame(connection, frame, kKeep);
}

void bookAtOnce(Readers& readers, const std::string& frame) {
    std::vector<MemoryBudget::Hearer> hearers;
    hearers.reserve(readers.connections.size());
    for (const MemoryBudget::Connection connection : readers.connections) hearers.push_back({connection, kKeep});
    readers.budget.queueFrames(hearers, frame);
}

}  // namespace

Json benchmarkPostBooking(const std::string&) {
    Json line{{"readers", kReaders}, {"posts", kPosts}};
    Readers readers;
    for (int reader = 0; reader < kReaders; ++reader) {
        const auto opened = readers.budget.openChat(
            ClientKey::of(fmt::format("{}:{:x}::1", kSite, reader + 1)),
            [&readers](MemoryBudget::Loss loss) { readers.given += loss == MemoryBudget::Loss::kFrame; });
        if (!opened) throw std::runtime_error("the readers' connections are refused");
        readers.connections.push_back(*opened);
    }
    // Posts until the budget is full, and a few more, so that every reader holds alike and each frame makes room.
    const std::string frame(kFrameBytes, 'p');
    const std::size_t rounds = kBudget / (kReaders * (kFrameBytes + MemoryBudget::kFrameCost)) + 5;
    for (std::size_t round = 0; round < rounds; ++round) bookFrameByFrame(readers, frame);
    if (readers.given == 0) throw std::runtime_error("the budget is not full");
    addPosts(line, "frame_by_frame_", readers, [&] { bookFrameByFrame(readers, frame); });
    addPosts(line, "at_once_", readers, [&] { bookAtOnce(readers, frame); });
    return line;
}
