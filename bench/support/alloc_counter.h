#pragma once
// Counts heap allocations in the benchmark executable (global operator new is replaced in
// alloc_counter.cpp), so benchmarks can report allocations per iteration.

namespace hauler::bench {

/// Allocations made since the program started.
long allocationCount();
/// Counts an allocation made outside operator new (a library's own allocator hook).
void countAllocation();

}  // namespace hauler::bench
