#include "FailingNew.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

/// The thread whose allocation fails, and the allocations that go on before the one that fails; none fails while it is
/// negative.
std::atomic<std::thread::id> failingThread;
std::atomic<std::ptrdiff_t> allocationsLeft = -1;
std::atomic<bool> hasFailed = false;
/// Whether the allocations after the one that fails fail too.
std::atomic<bool> keepsFailing = false;
thread_local std::size_t allocationsMade = 0;

bool failsNow() {
    std::ptrdiff_t left = allocationsLeft.load(std::memory_order_relaxed);
    if (left < 0 || failingThread.load(std::memory_order_relaxed) != std::this_thread::get_id()) return false;
    if (left == 0 && keepsFailing.load(std::memory_order_relaxed)) return true;
    while (left >= 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

void* allocate(std::size_t size) {
    ++allocationsMade;
    if (failsNow()) {
        hasFailed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void failAllocation(std::size_t nth) {
    allocationsLeft = -1;
    hasFailed = false;
    keepsFailing = false;
    failingThread = std::this_thread::get_id();
    allocationsLeft = static_cast<std::ptrdiff_t>(nth);
}

void failAllocationsFrom(std::size_t nth) {
    failAllocation(nth);
    keepsFailing = true;
}

bool stopFailing() {
    allocationsLeft = -1;
    return hasFailed;
}

std::size_t allocationsSoFar() { return allocationsMade; }

// Every form but the aligned ones, which keep their own pair: the library's, or a sanitizer's. A sanitizer that
// replaces operator new checks that each block goes back to the form that gave it, so none of the pairs may be half
// of this program's and half of its.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
