#include "sys/heap.h"

// Any header of the C library tells which one it is.
#include <unistd.h>

#if defined(__GLIBC__)

#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace sys {

void TuneHeapForOneRun() {
  // With glibc's fast bins, their leftovers are walked and merged at each
  // larger allocation (the record's lists as they grow) and at the last free
  // of the record; without them, freed blocks merge as they are freed, next
  // to each other. Same work, far fewer cache misses.
  mallopt(M_MXFAST, 0);
  // A large file's record, and the file's own buffer, fill tens of
  // megabytes of fresh heap: in 4 KiB pages that is thousands of page faults
  // and a TLB miss on every few blocks. So the heap grows once by a region
  // that big blocks stay in too (not mapped apart), and the region beyond
  // what a usual run uses may be backed by huge pages. Only address space is
  // reserved: memory is still taken as it is touched. Where the heap is not
  // glibc's (a sanitizer's), the break does not move and nothing is advised.
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kRegion = 32 * kMiB, kUsualRun = 4 * kMiB, kHugePage = 2 * kMiB;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(64 * kMiB));
  mallopt(M_TOP_PAD, static_cast<int>(kRegion));
  char* const before = static_cast<char*>(sbrk(0));
  void* volatile grow = std::malloc(std::size_t{256} * 1024);  // volatile: the pair must not be optimised away
  std::free(grow);
  char* const after = static_cast<char*>(sbrk(0));
  if (after - before < static_cast<std::ptrdiff_t>(kRegion / 2)) return;
  const auto misalignment = [](const char* at) { return reinterpret_cast<std::uintptr_t>(at) % kHugePage; };
  char* const begin = before + kUsualRun;
  char* const first = begin + (kHugePage - misalignment(begin)) % kHugePage;
  char* const end = after - misalignment(after);
  if (end > first) ::madvise(first, static_cast<std::size_t>(end - first), MADV_HUGEPAGE);
}

}  // namespace sys

#else

namespace sys {

// Other allocators (musl's, the system's on macOS) have none of these knobs.
void TuneHeapForOneRun() {}

}  // namespace sys

#endif
