/*
 * Brings work from other threads onto the chat's loop, either through the fair order or straight
 * to the loop. Posting and closing share one lock, so once closing returns nothing more is posted
 * to the loop.
 */
#include "chat/ChatInbox.h"

#include <boost/asio/bind_allocator.hpp>
#include <boost/asio/post.hpp>

#include "chat/ChatConnection.h"
#include "chat/FairFrames.h"
#include "common/FailureLog.h"

namespace server::chat {

void ChatInbox::post(const Holder& client, std::function<void()> then) {
    const std::lock_guard lock(lock_);
    if (!loop_) return;
    boost::asio::post(*loop_, [&frames = frames_, client, then = std::move(then)]() mutable {
        // Moved only as the turn is offered, so that what fails to offer it leaves it here.
        std::shared_ptr<std::function<void()>> turn;
        try {
            turn = std::make_shared<std::function<void()>>(std::move(then));
            frames.offer(client, [turn] {
                (*turn)();
                // Nothing is left over, so the work takes one turn.
                return false;
            });
        } catch (...) {
            failedFrames().writeCaught("a chat frame came back out of its turn");
            // With no turn made, the allocation failed before the move, so `then` still holds the
            // work.
            turn ? (*turn)() : then();
        }
    });
}

void ChatInbox::tell(const std::shared_ptr<Notice>& notice) noexcept {
    try {
        const std::lock_guard lock(lock_);
        if (!loop_) return;
        boost::asio::post(*loop_,
                          boost::asio::bind_allocator(notice->memory_.allocator(), [notice] { notice->action_(); }));
    } catch (...) {
        failedFrames().writeCaught("a chat connection could not be told that its turn is lost");
    }
}

// Waits for a post under way, which still uses the loop.
void ChatInbox::close() {
    const std::lock_guard lock(lock_);
    loop_ = nullptr;
}

}  // namespace server::chat
