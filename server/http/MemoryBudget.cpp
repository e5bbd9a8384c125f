/*
 * Books the memory of connections to their holders under one lock, and takes room back from some
 * connections when another needs it. Calls that need room have makeRoom() let others give way,
 * then book the amount themselves; the losers' callbacks gather in a Told and run once the lock is
 * free. A connection that has lost everything stays in records_, marked gone, until close(), and
 * until then its calls fail or do nothing.
 */
#include "http/MemoryBudget.h"

#include <ranges>

namespace server {
namespace {

/// Where each standing that may give way stands in a holder's line.
enum Kind : unsigned { kAwaitingKind, kReceivingKind, kAnsweringKind };

// Capacity counts rather than size, since the spare bytes are held too: 100 bytes in a buffer of
// 128 cost 128 + kFrameCost.
std::size_t costOf(const std::string& frame) { return frame.capacity() + MemoryBudget::kFrameCost; }

}  // namespace

std::optional<MemoryBudget::Connection> MemoryBudget::open(const ClientKey& client, Lose lose) {
    return open(client, std::move(lose), kConnectionCost, Standing::kAwaitingRequest);
}

std::optional<MemoryBudget::Connection> MemoryBudget::openChat(const ClientKey& client, Lose lose) {
    return open(client, std::move(lose), kChatConnectionCost, Standing::kChatting);
}

std::optional<MemoryBudget::Connection> MemoryBudget::open(const ClientKey& client, Lose lose, std::size_t cost,
                                                           Standing standing) {
    Told told;
    std::optional<Connection> opened;
    {
        const std::lock_guard lock(lock_);
        const Holder& holder = client;
        if (makeRoom(holder, cost, true, told)) {
            opened = nextConnection_++;
            Record& record = records_[*opened];
            record.holder = holder;
            record.lose = std::move(lose);
            record.cost = cost;
            book_.take(holder, cost);
            setStanding(*opened, record, standing);
        }
    }
    tell(told);
    return opened;
}

void MemoryBudget::close(Connection connection) {
    const std::lock_guard lock(lock_);
    const auto found = records_.find(connection);
    if (found == records_.end()) return;
    Record& record = found->second;
    // One that is gone gave back all it held in giveWay(); doing so again would count it twice.
    if (!record.gone) {
        unindex(connection, record);
        giveBack(record, record.held());
    }
    records_.erase(found);
}

// `bytes` is the new total, not what is added: going from 4096 to 16384 asks for 12288 more, and a
// smaller total gives the difference back.
bool MemoryBudget::holdBuffers(Connection connection, std::size_t bytes) {
    Told told;
    bool held = false;
    {
        const std::lock_guard lock(lock_);
        const auto found = records_.find(connection);
        held = found != records_.end() && !found->second.gone && resize(found->second, &Record::buffers, bytes, told);
    }
    tell(told);
    return held;
}

bool MemoryBudget::holdRequest(Connection connection, std::size_t bytes) {
    Told told;
    bool held = false;
    {
        const std::lock_guard lock(lock_);
        const auto found = records_.find(connection);
        if (found != records_.end() && !found->second.gone) {
            Record& record = found->second;
            // giveWay() leaves the request of a lost body at 0, so until the next request begins,
            // just a total of 0 passes here.
            held = (!record.bodyGone || bytes <= record.request) && resize(record, &Record::request, bytes, told);
        }
    }
    tell(told);
    return held;
}

bool MemoryBudget::stand(Connection connection, Standing standing) {
    const std::lock_guard lock(lock_);
    const auto found = records_.find(connection);
    if (found == records_.end() || found->second.gone) return false;
    Record& record = found->second;
    // The room of this request's body went to another, so the request must not go on to the game;
    // the false tells the caller.
    if (standing == Standing::kWithGame && record.bodyGone) return false;
    if (standing == Standing::kAwaitingRequest) record.bodyGone = false;
    setStanding(connection, record, standing);
    return true;
}

void MemoryBudget::holdAnswer(Connection connection, std::size_t bytes) {
    Told told;
    {
        const std::lock_guard lock(lock_);
        const auto found = records_.find(connection);
        if (found == records_.end() || found->second.gone) return;
        Record& record = found->second;
        // The game has done what the request asked; and one answer at a time.
        resize(record, &Record::request, 0, told);
        resize(record, &Record::answer, 0, told);
        // Out of the pieces while it makes room, so that it does not give way to itself.
        unindex(connection, record);
        // The result does not matter, as the answer is booked even if it does not fit. The loop
        // below then drops the oldest answers of any holder, and if that is not enough the budget
        // is passed.
        makeRoom(record.holder, bytes, false, told);
        std::vector<Given> given;
        while (!book_.fits(bytes) && !answers_.empty()) giveWay(answers_.begin()->second, Loss::kAnswer, given);
        for (const Given& each : given) told.emplace_back(records_.at(each.connection).lose, each.loss);
        book_.take(record.holder, bytes);
        record.answer = bytes;
        record.standing = Standing::kAnswering;
        record.since = clock_++;
        index(connection, record);
    }
    tell(told);
}

void MemoryBudget::giveBackAnswer(Connection connection) {
    const std::lock_guard lock(lock_);
    const auto found = records_.find(connection);
    if (found == records_.end() || found->second.gone) return;
    Record& record = found->second;
    giveBack(record, record.answer);
    record.answer = 0;
    setStanding(connection, record, Standing::kEnding);
}

std::optional<std::size_t> MemoryBudget::queueFrame(Connection connection, std::string frame, std::size_t keep) {
    Told told;
    std::optional<std::size_t> waiting;
    {
        const std::lock_guard lock(lock_);
        const auto found = records_.find(connection);
        if (found == records_.end() || found->second.gone) return std::nullopt;
        Record& record = found->second;
        const std::size_t bytes = costOf(frame);
        makeRoom(record.holder, bytes, false, told);
        book_.take(record.holder, bytes);
        // `waiting` is what the frames cost in the books, `queued` their bytes alone, which `keep`
        // limits. With a `keep` of 1000, frames of 400, 500 and 300 make 1200, so the 400 goes and
        // 800 stay. The newest frame stays even if it is larger than `keep` by itself.
        record.waiting += bytes;
        record.queued += frame.size();
        record.frames.push_back(std::move(frame));
        while (record.queued > keep && record.frames.size() > 1) dropOldestFrame(record);
        waiting = record.queued;
    }
    tell(told);
    return waiting;
}

// Asking for more frames ends the hold on the text taken last, so call it once that is written. An
// empty string comes back when no frame waits, and also when the connection is gone.
std::string MemoryBudget::takeFrames(Connection connection, std::size_t most) {
    const std::lock_guard lock(lock_);
    const auto found = records_.find(connection);
    if (found == records_.end() || found->second.gone) return {};
    Record& record = found->second;
    giveBack(record, std::exchange(record.writing, 0));
    std::size_t count = 0, bytes = 0;
    for (const std::string& frame : record.frames) {
        // The first frame goes whatever its size, or one larger than `most` would block the queue
        // for good. With a `most` of 1000, frames of 600, 300 and 200 yield the first two, as 1100
        // would be too much.
        if (count > 0 && bytes + frame.size() > most) break;
        bytes += frame.size();
        ++count;
    }
    std::size_t taken = 0;
    // Added up before the move below, which may change the front frame's capacity and so its cost.
    for (std::size_t each = 0; each < count; ++each) taken += costOf(record.frames[each]);
    std::string writing;
    if (count == 1) {
        writing = std::move(record.frames.front());
    } else {
        writing.reserve(bytes);
        for (std::size_t each = 0; each < count; ++each) writing += record.frames[each];
    }
    record.frames.erase(record.frames.begin(), record.frames.begin() + static_cast<std::ptrdiff_t>(count));
    giveBack(record, taken);
    record.waiting -= taken;
    record.queued -= bytes;
    // What is being written is the work of the moment: it is held as it is.
    record.writing = writing.capacity();
    book_.take(record.holder, record.writing);
    return writing;
}

void MemoryBudget::dropOldestFrame(Record& record) {
    const std::string& oldest = record.frames.front();
    const std::size_t bytes = costOf(oldest);
    giveBack(record, bytes);
    record.waiting -= bytes;
    record.queued -= oldest.size();
    record.frames.pop_front();
}

std::size_t MemoryBudget::takeGivenBack() {
    const std::lock_guard lock(lock_);
    return std::exchange(givenBack_, 0);
}

// Frees room but does not book it. Without `allOrNothing`, those that gave way stay so even if the
// result is false.
bool MemoryBudget::makeRoom(const Holder& holder, std::size_t amount, bool allOrNothing, Told& told) {
    std::vector<Given> given;
    const bool fits = book_.makeRoom(holder, amount, [&](const Shares::Giver& giver) {
        const Record& record = records_.at(giver.piece);
        switch (record.standing) {
            case Standing::kAwaitingRequest: giveWay(giver.piece, Loss::kConnection, given); break;
            case Standing::kReceivingBody: giveWay(giver.piece, Loss::kBody, given); break;
            default: giveWay(giver.piece, Loss::kAnswer, given); break;
        }
    });
    if (!fits && allOrNothing) {
        // Those that would have given way for nothing stay.
        for (const Given& each : std::views::reverse(given)) putBack(each);
        return false;
    }
    for (const Given& each : given) told.emplace_back(records_.at(each.connection).lose, each.loss);
    return fits;
}

void MemoryBudget::giveWay(Connection connection, Loss loss, std::vector<Given>& given) {
    Record& record = records_.at(connection);
    given.push_back({connection, loss, record});
    unindex(connection, record);
    // A lost body gives up the request's room alone, and the connection keeps its other parts. Any
    // other loss takes all it holds.
    if (loss == Loss::kBody) {
        giveBack(record, record.request);
        record.request = 0;
        record.bodyGone = true;
    } else {
        giveBack(record, record.held());
        record.gone = true;
    }
}

void MemoryBudget::putBack(const Given& given) {
    Record& record = records_.at(given.connection);
    // A gone record still shows its old amounts though all of them were given back, hence the 0.
    // If a body of 30 KB gave way out of 50 KB held, 20 KB are still booked and 30 KB are taken
    // again.
    const std::size_t held = record.gone ? 0 : record.held();
    book_.take(record.holder, given.before.held() - held);
    // Nothing was freed after all, so takeGivenBack() must not report it.
    givenBack_ -= given.before.held() - held;
    record = given.before;
    index(given.connection, record);
}

bool MemoryBudget::resize(Record& record, std::size_t Record::*part, std::size_t bytes, Told& told) {
    std::size_t& held = record.*part;
    if (bytes <= held) {
        giveBack(record, held - bytes);
        held = bytes;
        return true;
    }
    // A connection that is ending takes only room that is free: it never makes others give way.
    if (record.standing == Standing::kEnding ? !book_.fits(bytes - held)
                                             : !makeRoom(record.holder, bytes - held, true, told))
        return false;
    book_.take(record.holder, bytes - held);
    held = bytes;
    return true;
}

void MemoryBudget::setStanding(Connection connection, Record& record, Standing standing) {
    // Must come before `since` changes: answers_ is keyed by it, and the old entry would stay
    // behind.
    unindex(connection, record);
    record.standing = standing;
    // A counter, not a time: a smaller value is older, and a new standing puts the connection
    // behind those already in line.
    record.since = clock_++;
    index(connection, record);
}

void MemoryBudget::index(Connection connection, const Record& record) {
    if (record.gone) return;
    switch (record.standing) {
        case Standing::kAwaitingRequest: book_.offer(record.holder, connection, {kAwaitingKind, record.since}); break;
        case Standing::kReceivingBody:
            if (!record.bodyGone) book_.offer(record.holder, connection, {kReceivingKind, record.since});
            break;
        case Standing::kAnswering:
            book_.offer(record.holder, connection, {kAnsweringKind, record.since});
            // Besides its holder's line, an answer joins one across all holders, from which
            // holdAnswer() drops the oldest.
            answers_.emplace(record.since, connection);
            break;
        case Standing::kWithGame:
        case Standing::kEnding:
        case Standing::kChatting: break;
    }
}

void MemoryBudget::unindex(Connection connection, const Record& record) {
    answers_.erase(record.since);
    book_.withdraw(record.holder, connection);
}

// Changes the books, not the record: the caller must lower the record's own field, or close()
// would give the same bytes back twice.
void MemoryBudget::giveBack(const Record& record, std::size_t bytes) {
    book_.giveBack(record.holder, bytes);
    givenBack_ += bytes;
}

void MemoryBudget::tell(Told& told) {
    // Outside the lock, as a connection may give back what it holds at once.
    for (auto& [lose, loss] : told) lose(loss);
}

}  // namespace server
