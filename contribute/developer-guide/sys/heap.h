#ifndef QUELM_SYS_HEAP_H_
#define QUELM_SYS_HEAP_H_

// Fitting the C library's allocator to a run of the tool: one file decoded
// into many small blocks, while libyaml allocates and frees small buffers
// for every token.

namespace sys {

// Called once, first thing in main, before anything is allocated. Tunes
// glibc's allocator; does nothing on any other C library.
void TuneHeapForOneRun();

}  // namespace sys

#endif  // QUELM_SYS_HEAP_H_
