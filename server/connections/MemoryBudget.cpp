#include "connections/MemoryBudget.h"

#include <array>
#include <ranges>

namespace server {
namespace {

using State = ConnectionState;
using Loss = MemoryBudget::Loss;

/// Where each piece that may give way stands in a holder's line, the lowest first.
enum Kind : unsigned { kAwaitingKind, kBodyKind, kLingeringKind, kFramesKind, kAnsweringKind, kQueuedKind, kChatKind };

/// What a connection gives up by its state, and where it stands in its holder's line to do so; without a kind, it
/// gives nothing. A chat connection whose frames wait gives up its oldest frame first, as a frame.
struct Giving {
    State state;
    std::optional<Kind> kind;
    Loss loss = Loss::kConnection;
};
constexpr std::array<Giving, kConnectionStates> kOrder = {{
    {State::kReadingHeader, kAwaitingKind},
    {State::kReadingBody, kBodyKind, Loss::kRequest},
    {State::kAwaitingGame, kQueuedKind, Loss::kRequest},
    {State::kWithGame, std::nullopt},
    {State::kAnswering, kAnsweringKind, Loss::kAnswer},
    {State::kIdle, kAwaitingKind},
    {State::kLingering, kLingeringKind},
    {State::kYetToLogIn, kChatKind},
    {State::kLoggedIn, kChatKind},
    {State::kClosing, std::nullopt},
}};

static_assert(isByState(kOrder));

const Giving& givingOf(State state) { return kOrder[static_cast<std::size_t>(state)]; }

bool isChat(State state) { return state == State::kYetToLogIn || state == State::kLoggedIn; }

std::size_t costOf(const std::string& frame) { return frame.capacity() + MemoryBudget::kFrameCost; }

/// Chat connections stand in their holder's line by what they hold in steps of 4 KB.
constexpr int kChatGrain = 12;

}  // namespace

std::optional<MemoryBudget::Connection> MemoryBudget::open(const ClientKey& client, Lose lose) {
    Losers losers(lock_, losersTold_);
    return open(client, std::move(lose), losers);
}

std::optional<MemoryBudget::Connection> MemoryBudget::openChat(const ClientKey& client, Lose lose) {
    Losers losers(lock_, losersTold_);
    return openChat(client, std::move(lose), losers);
}

std::optional<MemoryBudget::Connection> MemoryBudget::open(const ClientKey& client, Lose lose, Losers& told) {
    return open(client, std::move(lose), kConnectionCost, State::kReadingHeader, told);
}

std::optional<MemoryBudget::Connection> MemoryBudget::openChat(const ClientKey& client, Lose lose, Losers& told) {
    return open(client, std::move(lose), kChatConnectionCost, State::kYetToLogIn, told);
}

std::optional<MemoryBudget::Connection> MemoryBudget::open(const ClientKey& client, Lose lose, std::size_t cost,
                                                           State state, Losers& losers) {
    const std::lock_guard lock(lock_);
    const Shares::Entry holder = book_.enter(client);
    if (!makeRoom(holder, cost, true, losers)) {
        book_.leave(holder);
        return std::nullopt;
    }
    const Connection opened = nextConnection_++;
    Record& record = records_[opened];
    record.id = opened;
    record.holder = holder;
    record.told.tell = std::move(lose);
    record.cost = cost;
    book_.take(holder, cost);
    setState(record, state);
    return opened;
}

void MemoryBudget::close(Connection connection) {
    std::unique_lock lock(lock_);
    const auto found = records_.find(connection);
    if (found == records_.end()) return;
    Record& record = found->second;
    if (!record.gone) {
        unindex(record);
        giveBack(record, record.held());
        record.gone = true;
    }
    book_.leave(record.holder);
    record.frames.clear();
    // A tell of its loss may still be on its way, on another thread, to a connection whose loop ends after this.
    record.told.awaitTold(lock, losersTold_);
    records_.erase(found);
}

bool MemoryBudget::holdBuffers(Connection connection, std::size_t bytes) {
    Losers losers(lock_, losersTold_);
    const std::lock_guard lock(lock_);
    Record* record = find(connection);
    return record && resize(*record, &Holding::buffers, bytes, losers);
}

bool MemoryBudget::holdRequest(Connection connection, std::size_t bytes) {
    Losers losers(lock_, losersTold_);
    const std::lock_guard lock(lock_);
    Record* record = find(connection);
    return record && (!record->requestGone || bytes <= record->request) &&
           resize(*record, &Holding::request, bytes, losers);
}

bool MemoryBudget::setState(Connection connection, State state) {
    const std::lock_guard lock(lock_);
    return changeState(find(connection), state);
}

bool MemoryBudget::moveState(Connection connection, State from, State to) {
    const std::lock_guard lock(lock_);
    Record* record = find(connection);
    return record && record->state == from && changeState(record, to);
}

bool MemoryBudget::changeState(Record* record, State state) {
    if (!record) return false;
    if (state == State::kWithGame && record->requestGone) return false;
    // A request that gave way is done with once the connection reads another.
    if (state == State::kReadingHeader || state == State::kIdle) record->requestGone = false;
    setState(*record, state);
    return true;
}

void MemoryBudget::holdAnswer(Connection connection, std::size_t bytes) {
    Losers losers(lock_, losersTold_);
    const std::lock_guard lock(lock_);
    Record* record = find(connection);
    if (!record) return;
    // The game has done what the request asked; and one answer at a time.
    resize(*record, &Holding::request, 0, losers);
    resize(*record, &Holding::answer, 0, losers);
    // Out of the pieces while it makes room, so that it does not give way to itself.
    unindex(*record);
    makeRoom(record->holder, bytes, false, losers);
    book_.take(record->holder, bytes);
    record->answer = bytes;
    record->since = clock_++;
    index(*record);
}

void MemoryBudget::giveBackAnswer(Connection connection) {
    const std::lock_guard lock(lock_);
    Record* record = find(connection);
    if (!record) return;
    giveBack(*record, record->answer);
    record->answer = 0;
}

std::optional<std::size_t> MemoryBudget::queueFrame(Connection connection, std::string frame, std::size_t keep) {
    Losers losers(lock_, losersTold_);
    const std::lock_guard lock(lock_);
    Record* record = find(connection);
    return record ? queue(*record, std::move(frame), keep, losers) : std::nullopt;
}

std::vector<std::optional<std::size_t>> MemoryBudget::queueFrames(std::span<const Hearer> hearers,
                                                                  const std::string& frame) {
    Losers losers(lock_, losersTold_);
    std::vector<std::optional<std::size_t>> waiting(hearers.size());
    const std::lock_guard lock(lock_);
    for (std::size_t each = 0; each < hearers.size(); ++each) {
        if (Record* record = find(hearers[each].connection))
            waiting[each] = queue(*record, frame, hearers[each].keep, losers);
    }
    return waiting;
}

std::optional<std::size_t> MemoryBudget::queue(Record& record, std::string frame, std::size_t keep, Losers& losers) {
    // What the backlog drops for it makes room first.
    while (!record.frames.empty() && record.queued + frame.size() > keep) dropOldestFrame(record);
    // One that holds nothing to drop does not close for its own frame.
    if (record.frames.empty()) {
        unindex(record);
    } else {
        index(record);
    }
    const std::size_t bytes = costOf(frame);
    makeRoom(record.holder, bytes, false, losers);
    if (record.gone) return std::nullopt;
    book_.take(record.holder, bytes);
    record.waiting += bytes;
    record.queued += frame.size();
    record.frames.push_back(std::move(frame));
    index(record);
    return record.queued;
}

std::string MemoryBudget::takeFrames(Connection connection, std::size_t most) {
    const std::lock_guard lock(lock_);
    Record* record = find(connection);
    if (!record) return {};
    giveBack(*record, std::exchange(record->writing, 0));
    std::size_t count = 0, bytes = 0, taken = 0;
    for (const std::string& frame : record->frames) {
        if (count > 0 && bytes + frame.size() > most) break;
        bytes += frame.size();
        taken += costOf(frame);
        ++count;
    }
    std::string writing;
    if (count == 1) {
        writing = std::move(record->frames.front());
    } else {
        writing.reserve(bytes);
        for (std::size_t each = 0; each < count; ++each) writing += record->frames[each];
    }
    record->frames.erase(record->frames.begin(), record->frames.begin() + static_cast<std::ptrdiff_t>(count));
    giveBack(*record, taken);
    record->waiting -= taken;
    record->queued -= bytes;
    // What is being written is the work of the moment: it is held as it is, and goes only with its connection.
    record->writing = writing.capacity();
    book_.take(record->holder, record->writing);
    index(*record);
    return writing;
}

std::size_t MemoryBudget::used() {
    const std::lock_guard lock(lock_);
    return book_.used();
}

std::size_t MemoryBudget::takeGivenBack() {
    const std::lock_guard lock(lock_);
    return std::exchange(givenBack_, 0);
}

MemoryBudget::Record* MemoryBudget::find(Connection connection) {
    const auto found = records_.find(connection);
    return found == records_.end() || found->second.gone ? nullptr : &found->second;
}

bool MemoryBudget::makeRoom(const Shares::Entry& holder, std::size_t amount, bool refusable, Losers& losers) {
    std::vector<Given> given;
    const auto giveOne = [&](const Shares::Giver& giver) {
        const Record& record = records_.at(giver.piece);
        giveWay(giver.piece, record.frames.empty() ? givingOf(record.state).loss : Loss::kFrame, given);
    };
    const bool fits = refusable ? book_.makeRoom(holder, amount, giveOne) : book_.forceRoom(holder, amount, giveOne);
    if (!fits && refusable) {
        // Those that would have given way for nothing stay.
        for (Given& each : std::views::reverse(given)) putBack(each);
        return false;
    }
    for (const Given& each : given) {
        Record& record = records_.at(each.connection);
        // A chat connection's frames go with it now, rather than once it has been told.
        if (record.gone) record.frames.clear();
        // Counted under the lock that named them, so that none of them can close meanwhile unseen.
        losers.add(record.told, each.loss);
    }
    return fits;
}

void MemoryBudget::giveWay(Connection connection, Loss loss, std::vector<Given>& given) {
    Record& record = records_.at(connection);
    given.push_back({connection, loss, record, {}});
    unindex(record);
    if (loss == Loss::kRequest) {
        giveBack(record, record.request);
        record.request = 0;
        record.requestGone = true;
    } else if (loss == Loss::kFrame) {
        given.back().frame = dropOldestFrame(record);
        index(record);
    } else {
        giveBack(record, record.held());
        record.gone = true;
    }
}

void MemoryBudget::putBack(Given& given) {
    Record& record = records_.at(given.connection);
    const std::size_t held = record.gone ? 0 : record.held();
    book_.take(record.holder, given.before.held() - held);
    givenBack_ -= given.before.held() - held;
    static_cast<Holding&>(record) = given.before;
    if (given.loss == Loss::kFrame) record.frames.push_front(std::move(given.frame));
    index(record);
}

bool MemoryBudget::resize(Record& record, std::size_t Holding::*part, std::size_t bytes, Losers& losers) {
    std::size_t& held = record.*part;
    if (bytes <= held) {
        giveBack(record, held - bytes);
        held = bytes;
    } else {
        // A lingering connection takes only room that is free: it never makes others give way for what it drops.
        if (record.state == State::kLingering ? !book_.fits(bytes - held)
                                              : !makeRoom(record.holder, bytes - held, true, losers))
            return false;
        book_.take(record.holder, bytes - held);
        held = bytes;
    }
    // A chat connection's place in its holder's line goes by what it holds.
    if (isChat(record.state)) index(record);
    return true;
}

std::string MemoryBudget::dropOldestFrame(Record& record) {
    std::string oldest = std::move(record.frames.front());
    record.frames.pop_front();
    const std::size_t bytes = costOf(oldest);
    giveBack(record, bytes);
    record.waiting -= bytes;
    record.queued -= oldest.size();
    return oldest;
}

void MemoryBudget::setState(Record& record, State state) {
    const bool keepsTurn = state != record.state && givingOf(state).kind == givingOf(record.state).kind;
    record.state = state;
    if (!keepsTurn) record.since = clock_++;
    index(record);
}

void MemoryBudget::index(Record& record) {
    std::optional<Shares::Order> wanted;
    const Giving& giving = givingOf(record.state);
    if (record.gone || !giving.kind || (giving.loss == Loss::kRequest && record.requestGone)) {
        // It gives nothing.
    } else if (!record.frames.empty()) {
        // The largest backlog first, and of the connections the one that holds the most: to a few KB, so that a chat
        // connection moves in its line once in a dozen frames rather than with each.
        wanted = {kFramesKind, ~std::uint64_t{record.waiting >> kChatGrain}};
    } else if (*giving.kind == kChatKind) {
        wanted = {kChatKind, ~std::uint64_t{record.held() >> kChatGrain}};
    } else {
        wanted = {*giving.kind, record.since};
    }
    if (wanted == record.offered) return;
    wanted ? book_.offer(record.holder, record.id, *wanted) : book_.withdraw(record.holder, record.id);
    record.offered = wanted;
}

void MemoryBudget::unindex(Record& record) {
    if (record.offered) book_.withdraw(record.holder, record.id);
    record.offered.reset();
}

void MemoryBudget::giveBack(const Record& record, std::size_t bytes) {
    book_.giveBack(record.holder, bytes);
    givenBack_ += bytes;
}

}  // namespace server
