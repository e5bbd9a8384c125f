/*
 * Collects tasks in one mutex-guarded list and runs them in batches.
 */
#include "core/MainThread.h"

#include <mutex>
#include <vector>

#include "core/Object.h"

namespace engine {
namespace {

struct Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

}  // namespace

void postToMainThread(std::function<void()> task) {
    auto& mailbox = immortal<Mailbox>();
    const std::lock_guard lock(mailbox.mutex);
    mailbox.tasks.push_back(std::move(task));
}

void runPostedTasks() {
    auto& mailbox = immortal<Mailbox>();
    // Filled under the lock but run after its release, so a task may post another without
    // deadlock; that one waits for the next call.
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(mailbox.mutex);
        due.swap(mailbox.tasks);
    }
    for (const auto& task : due) task();
}

}  // namespace engine
