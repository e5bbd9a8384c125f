#pragma once

#include <cstddef>

// This program's operator new, which a test can make fail as a full memory would: the nth allocation from now on, on
// the calling thread, throws std::bad_alloc, once. Other threads allocate as always.

/// 0 fails the very next one.
void failAllocation(std::size_t nth);
/// Whether the allocation that was to fail came; none fails from now on.
bool stopFailing();
