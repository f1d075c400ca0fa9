#ifndef QUELM_YAML_TIMESTAMP_H_
#define QUELM_YAML_TIMESTAMP_H_

#include <string_view>

namespace yaml {

// Whether a plain scalar reads as a timestamp: a valid year-month-day date
// (2001-12-14, 2001-1-4), alone, or followed by a time of day after "T" or
// "t" with a zone ("Z" or +hh:mm), or after spaces without one; the time may
// carry a fraction of a second.
bool IsTimestamp(std::string_view value);

}  // namespace yaml

#endif  // QUELM_YAML_TIMESTAMP_H_
