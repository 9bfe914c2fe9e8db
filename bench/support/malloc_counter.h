#pragma once
// Counts every heap allocation in the benchmark process, whoever makes it (a GL driver, a C
// library), by replacing malloc and its siblings in the benchmark executable. Counting is off
// in sanitizer builds, whose runtime owns malloc.

namespace hauler::bench {

/// False when the count is not kept (sanitizer builds).
bool mallocCounted();
/// Blocks taken from the C heap since the program started, on any thread.
long mallocCount();

}  // namespace hauler::bench
