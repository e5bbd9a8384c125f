/*
 * Creates a detached pthread that enters `ThreadEntery` and from there calls the virtual `run` of
 * the object that started it. `stop` merely logs, so ending the work is up to `run`.
 */
#include "chat/socket/Thread.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>

#include "core/Log.h"

using namespace engine;

namespace {

void* ThreadEntery(void* thread) {
    try {
        // `start` passes its `this` as a Thread pointer, so casting back to the same type is
        // valid.
        static_cast<Thread*>(thread)->run();
    } catch (...) {
        // An exception that left the thread would end the whole game.
    }
    return nullptr;
}

}  // namespace

// With Linux's range of 1 to 99 this gives 50.
Thread::Thread() { SetPriority((GetMinPriority() + GetMaxPriority()) / 2); }

Thread::~Thread() { logDebug("Thread::~Thread()"); }

bool Thread::start() {
    logDebug("Thread::start()");
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // A detached thread frees its resources when it ends, so nobody has to join it.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    const sched_param scheduling{.sched_priority = priority_};
    pthread_attr_setschedparam(&attributes, &scheduling);
    const bool started = pthread_create(&handle_, &attributes, ThreadEntery, this) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

void Thread::stop() { logDebug("Thread::stop()"); }

// Negative times count as 0. Otherwise -1 would wrap in the unsigned product to a wait of over an
// hour.
void Thread::Sleep(int milliseconds) { usleep(std::max(milliseconds, 0) * 1000u); }

int Thread::GetMinPriority() { return sched_get_priority_min(SCHED_RR); }

int Thread::GetMaxPriority() { return sched_get_priority_max(SCHED_RR); }

void Thread::SetPriority(int priority) { priority_ = std::clamp(priority, GetMinPriority(), GetMaxPriority()); }
