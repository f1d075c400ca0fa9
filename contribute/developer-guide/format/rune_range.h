#ifndef QUELM_FORMAT_RUNE_RANGE_H_
#define QUELM_FORMAT_RUNE_RANGE_H_

// Classes of code points held as tables of ranges (the generated .inc files).

#include <span>

namespace format {

struct RuneRange {
  char32_t first;
  char32_t last;  // included
};

// Whether `r` lies in one of `ranges`, which are sorted and disjoint.
bool InRanges(std::span<const RuneRange> ranges, char32_t r);

}  // namespace format

#endif  // QUELM_FORMAT_RUNE_RANGE_H_
