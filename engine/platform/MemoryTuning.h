#pragma once
// Keeps memory the process frees for reuse instead of handing it back to the
// kernel at once. The GL driver allocates and frees its per-draw buffers every
// frame; with the C library's default thresholds a frame of many thousand
// quads then maps and unmaps megabytes each time, and the page faults that
// follow cost more than the drawing. Called once at program start, before
// the first window; the benchmarks call it too, so they measure what the game
// runs.

namespace engine {

// Blocks up to 32 MB come from the heap rather than their own mappings, and
// the heap gives memory back only when more than 64 MB lie free at its top.
// False when the C library does not offer these settings (or an allocator
// of a sanitizer stands in for it); nothing changes then.
bool keepFreedMemoryForReuse();

}  // namespace engine
