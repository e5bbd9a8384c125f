#pragma once

#include <cstddef>
#include <new>

namespace server {

/// Memory set aside for one handler of an event loop at a time, where a failure to allocate it would leave waiting for
/// good what the handler was to wake: a connection whose turn cannot come back, a port that no longer accepts. Bound to
/// the handler with boost::asio::bind_allocator(memory.allocator(), handler), it makes posting the handler, or
/// waiting with it, allocate nothing. A handler that does not fit, or comes while another holds the memory, is
/// allocated as any other.
class HandlerMemory {
public:
    template <class T>
    struct Allocator {
        using value_type = T;
        explicit Allocator(HandlerMemory* memory) : memory(memory) {}
        template <class U>
        Allocator(const Allocator<U>& other) : memory(other.memory) {}

        T* allocate(std::size_t count) { return static_cast<T*>(memory->allocate(count * sizeof(T), alignof(T))); }
        void deallocate(T* given, std::size_t count) { memory->deallocate(given, count * sizeof(T), alignof(T)); }
        template <class U>
        bool operator==(const Allocator<U>& other) const {
            return memory == other.memory;
        }

        HandlerMemory* memory;
    };

    HandlerMemory() = default;
    HandlerMemory(const HandlerMemory&) = delete;
    HandlerMemory& operator=(const HandlerMemory&) = delete;

    Allocator<void> allocator() { return Allocator<void>(this); }

private:
    /// Far more than a handler that holds a few pointers takes with what the loop keeps of it.
    static constexpr std::size_t kSize = 256;

    void* allocate(std::size_t size, std::size_t alignment) {
        if (isTaken_ || size > kSize || alignment > alignof(std::max_align_t))
            return ::operator new (size, std::align_val_t{alignment});
        isTaken_ = true;
        return bytes_;
    }
    void deallocate(void* given, std::size_t size, std::size_t alignment) {
        if (given == bytes_) {
            isTaken_ = false;
        } else {
            ::operator delete (given, size, std::align_val_t{alignment});
        }
    }

    alignas(std::max_align_t) std::byte bytes_[kSize];
    bool isTaken_ = false;
};

}  // namespace server
