#include "format/rune_range.h"

#include <algorithm>

namespace format {

bool InRanges(std::span<const RuneRange> ranges, char32_t r) {
  // The first range that begins after r; r is in the one before it, if any.
  const auto after = std::upper_bound(ranges.begin(), ranges.end(), r,
                                      [](char32_t value, const RuneRange& range) { return value < range.first; });
  return after != ranges.begin() && r <= (after - 1)->last;
}

}  // namespace format
