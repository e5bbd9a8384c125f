#pragma once

#include <atomic>
#include <cstdint>
#include <string>

/// A wall clock that moves only when told to. Every thread and process that opens the same file sees the same time.
class VirtualClock {
public:
    /// A morning in the middle of a month, so that runs repeat and few cross midnight.
    static constexpr int64_t kUsualStart = 1'773'219'600;

    /// Without a file the clock is this process's own. A new clock reads kUsualStart.
    explicit VirtualClock(const std::string& file = "");
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    int64_t microseconds() const { return kUsualStart * kMicroseconds + *elapsed_; }
    int64_t seconds() const { return microseconds() / kMicroseconds; }
    void advance(double seconds);

private:
    static constexpr int64_t kMicroseconds = 1'000'000;

    std::atomic<int64_t> own_ = 0;
    std::atomic<int64_t>* elapsed_ = &own_;
};
