#include "http/HttpConnection.h"
#include "http/HttpConnectionParts.h"

#include "connections/ToldOnItsExecutor.h"

namespace server {

// Memory is the last check: what gives way for it gives way only once the open files have room, and nothing gives way
// for open files unless the memory has.
bool HttpConnection::admit(OpenFiles& files, std::size_t mostOfAnAddress) {
    const auto placeGone = toldOnItsExecutor(weak_from_this(), socket_.get_executor(), &HttpConnection::onPlaceGone);
    MemoryBudget::Losers told = budget_.tellLater();
    place_ = files.admit(OpenFiles::Port::kHttp, client_, placeGone, {.open = mostOfAnAddress}, [&] {
        held_ = budget_.open(client_, loser(), told);
        if (held_) heldAs_ = *held_;
        return held_.has_value();
    });
    return place_ != nullptr;
}

MemoryBudget::Lose HttpConnection::loser() {
    return toldOnItsExecutor(weak_from_this(), socket_.get_executor(), &HttpConnection::lose);
}

// Its request is not run: a body that has yet to come whole is refused, and a request that waits for the game is told
// that the server is busy. Unless it has come whole, been refused or been answered already.
void HttpConnection::lose(MemoryBudget::Loss loss) {
    // Its memory may give way on another thread as soon as it is taken, while the accepting thread still admits the
    // connection: until it starts, nothing of what that sets may be read. Before it starts it holds only itself.
    if (!started_) {
        gaveWayEarly_ = true;
        return;
    }
    if (loss == MemoryBudget::Loss::kRequest) {
        if (state_ == State::kReadingBody) refuse(http::status::service_unavailable);
        if (state_ == State::kAwaitingGame) answerBusy();
        return;
    }
    // What it held counts as free already.
    if (state_ != State::kClosing) close();
}

// A request that waits for the game will not run now, and is told that the server is busy. One that is being answered
// otherwise came meanwhile, after its place went: its answer is owed, so the connection, which holds one file more than
// the count says, ends after that answer rather than wait for another request.
void HttpConnection::onPlaceGone(State from) {
    switch (state_) {
        case State::kAwaitingGame:
            if (busy_) return answerBusy();
            break;
        case State::kWithGame: break;
        case State::kAnswering:
            if (from == State::kAnswering) return close();
            break;
        case State::kClosing: return;
        default: return close();
    }
    placeGone_ = true;
}

void HttpConnection::answerBusy() {
    if (busy_) write(*std::exchange(busy_, std::nullopt), kLingering);
}

}  // namespace server
