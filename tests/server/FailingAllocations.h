#pragma once

/// Makes one allocation of the calling thread fail, as memory that runs out would: the n-th from now (1 the next),
/// once, with std::bad_alloc, or nothing for the forms that promise not to throw. Other threads allocate as ever. One
/// failure is asked for at a time, the last asked for.
void failAllocationOnThisThread(int nth);
/// Calls off the failure asked for, from any thread: whether it was still to come.
bool callOffAllocationFailure();
