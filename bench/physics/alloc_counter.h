#pragma once
// Heap allocation counting for benchmarks: this executable replaces the global operator new,
// so every allocation made through it is counted. Read the count before and after the
// measured work and report the difference per iteration.

namespace hauler::bench {

/// Allocations made so far in this process.
long allocationCount();
/// Counts one allocation made outside operator new (a library's own allocator hook).
void countAllocation();

}  // namespace hauler::bench
