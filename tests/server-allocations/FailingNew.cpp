#include "FailingNew.h"

#include <cstdlib>
#include <new>

namespace {

/// The allocations that go on before the one that fails; none fails while it is negative.
thread_local std::ptrdiff_t allocationsLeft = -1;
thread_local bool hasFailed = false;

void* allocate(std::size_t size) {
    if (allocationsLeft >= 0 && allocationsLeft-- == 0) {
        hasFailed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void failAllocation(std::size_t nth) {
    allocationsLeft = static_cast<std::ptrdiff_t>(nth);
    hasFailed = false;
}

bool stopFailing() {
    allocationsLeft = -1;
    return hasFailed;
}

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
