/*
 * Counts elapsed microseconds in an atomic, either the object's own or one mapped from a file that
 * processes share.
 */
#include "headless/VirtualClock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>

#include "headless/Failure.h"

VirtualClock::VirtualClock(const std::string& file) {
    if (file.empty()) return;
    const int handle = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A new file is filled with zeros, so its clock starts with nothing elapsed; one already this
    // size keeps its count.
    if (handle < 0 || ftruncate(handle, sizeof own_) != 0) fail("cannot keep the clock in {}", file);
    void* shared = mmap(nullptr, sizeof own_, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
    close(handle);
    if (shared == MAP_FAILED) fail("cannot share the clock in {}", file);
    elapsed_ = static_cast<std::atomic<int64_t>*>(shared);
}

VirtualClock::~VirtualClock() {
    if (elapsed_ != &own_) munmap(elapsed_, sizeof own_);
}

void VirtualClock::advance(double seconds) { *elapsed_ += std::llround(seconds * kMicroseconds); }
