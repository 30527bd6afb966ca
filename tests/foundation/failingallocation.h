#pragma once

// The allocation made `count` allocations from now on this thread fails with std::bad_alloc; -1 disarms.
// The test programs of this folder allocate through here, so a test can make any allocation fail.
void failAllocation(long count);
