/*
 * Replaces the global operator new and delete and lets one chosen thread have its nth allocation
 * fail. Arming stores the thread and a countdown, which each operator new consults before it asks
 * for memory. The throwing forms then report the failure as std::bad_alloc, the nothrow forms as
 * null. The countdown ends at 0, so one arming causes at most one failure.
 */
#include "server/FailingAllocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>

// The program's own operator new, so that a test can make an allocation of one thread fail where it pleases.
namespace {

/// The thread whose allocation fails, and how many of its allocations come before the one that fails and it; 0 with
/// none to come.
std::atomic<std::thread::id> failingThread;
std::atomic<int> untilFailure = 0;

// Counts down one allocation of the armed thread and tells whether it is the one to fail. Armed
// with 3, the calls see 3, 2 and 1; the third returns true and leaves 0.
bool failsNow() {
    int left = untilFailure.load(std::memory_order_relaxed);
    if (left == 0 || failingThread.load(std::memory_order_relaxed) != std::this_thread::get_id()) return false;
    // A failed exchange reloads left, so a countdown called off meanwhile ends the loop at 0 and
    // nothing fails.
    while (left > 0 && !untilFailure.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

void* allocate(std::size_t size, std::size_t alignment = 0) {
    // malloc(0) may return null, which the callers would take for exhausted memory.
    if (size == 0) size = 1;
    void* memory = nullptr;
    // malloc already aligns for std::max_align_t; only stricter requests need posix_memalign.
    if (alignment <= alignof(std::max_align_t)) {
        memory = std::malloc(size);
    } else if (posix_memalign(&memory, alignment, size) != 0) {
        memory = nullptr;
    }
    return memory;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    // A planned failure throws at once, without calling the new handler.
    if (failsNow()) throw std::bad_alloc();
    // A real shortage calls the handler and tries again, until memory is found, no handler is set
    // or the handler itself throws.
    for (;;) {
        if (void* memory = allocate(size, alignment)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNothing(std::size_t size, std::size_t alignment = 0) noexcept {
    if (failsNow()) return nullptr;
    return allocate(size, alignment);
}

}  // namespace

// With nth = 1 the very next allocation of this thread fails. The count is cleared first and set
// last, so the old count is never paired with the new thread.
void failAllocationOnThisThread(int nth) {
    untilFailure = 0;
    failingThread = std::this_thread::get_id();
    untilFailure = nth;
}

// True if the failure was still to come, which means fewer than nth allocations were made.
bool callOffAllocationFailure() { return untilFailure.exchange(0) > 0; }

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNothing(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNothing(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNothing(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNothing(size, static_cast<std::size_t>(alignment));
}

// Memory from malloc and from posix_memalign both goes back through free, so every form of delete
// can ignore size and alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
