#pragma once
// Software GL takes its binned triangles from the C heap and gives them back every frame,
// some 18 MiB on a busy level. Left to its defaults the heap returns that memory to the
// system at the end of each frame and takes it back page by page in the next, which costs
// the main thread more than the triangle set-up itself. The process's peak is unchanged: it
// keeps what it already had at its busiest.
namespace hauler {

/// Keeps up to 64 MiB of freed memory at the top of the heap for the next frame. Idempotent.
void keepFreedHeapForReuse();

/// Has every thread take its memory from the one heap. Threads otherwise get a heap of their
/// own on their first allocation, kept for the process's life: the game's helper threads and
/// the driver's allocate little, and each such heap holds some 130 KiB or more of pages for a
/// few blocks. Call first in main, before any thread starts; idempotent.
void shareOneHeapAcrossThreads();

}  // namespace hauler
