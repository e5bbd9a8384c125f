#pragma once

#include <cstddef>

// The program's operator new, which a test can make fail as a full memory would: the nth allocation from now on, on
// the calling thread, throws std::bad_alloc, once. Other threads allocate as always. The thread may be one of the
// server's, asked from a hook that runs there; the test stops the failure from its own.

/// 0 fails the very next one. One failure is asked for at a time, the last asked for.
void failAllocation(std::size_t nth);
/// The same, but every allocation from the nth on fails, as while memory stays short, until stopFailing().
void failAllocationsFrom(std::size_t nth);
/// Whether the allocation that was to fail came; none fails from now on. From any thread.
bool stopFailing();
/// How many allocations the calling thread has asked for so far, to tell where the allocations of a step begin.
std::size_t allocationsSoFar();
