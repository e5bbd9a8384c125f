#pragma once

#include <pthread.h>

/// Runs `run` on a detached thread, once for each `start`. Nothing here ends or waits for that thread: a subclass ends
/// its own loop, and must outlive it.
class Thread {
public:
    Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    virtual ~Thread();

    virtual void run() {}

    /// False when the system has no thread to give.
    bool start();
    void stop();
    void yield() {}
    static void Sleep(int milliseconds);

    static int GetMinPriority();
    static int GetMaxPriority();
    int GetPriority() const { return priority_; }
    /// For the next `start`, clamped to the system's range.
    void SetPriority(int priority);

private:
    pthread_t handle_{};
    int priority_ = 0;
};
