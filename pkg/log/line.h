#ifndef QUELM_PKG_LOG_LINE_H_
#define QUELM_PKG_LOG_LINE_H_

// The texts of the tool's log lines, built whole in memory so that each goes
// to standard error with one write. Pure functions of their inputs: the
// clock and the terminal test live in the logger.

#include <cstdint>
#include <string>
#include <string_view>

namespace logging {

// A wall-clock instant broken down in the local time zone.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  long utc_offset_seconds = 0;  // east of UTC
};

// Now, in the zone the environment selects (TZ, else /etc/localtime).
LocalTime LocalNow();

// "2006-01-02T15:04:05Z" or "2006-01-02T15:04:05+01:00".
std::string Rfc3339(const LocalTime& t);

// The informational line for a stream that is not a terminal:
//   time="2006-01-02T15:04:05Z" level=info msg="Error String: x\n"
// Values made only of letters, digits and -._/@^+ stay bare, others are
// quoted with Go's %q; an empty message leaves the msg pair out.
void AppendPlainInfoLine(std::string* out, const LocalTime& when, std::string_view message);

// The informational line for a terminal: cyan "INFO", the whole seconds since
// the program started as "[0000]", and the message (one trailing newline
// dropped) padded to 44 characters, then " \n".
void AppendColouredInfoLine(std::string* out, std::int64_t seconds_since_start, std::string_view message);

// The fatal line: "2006/01/02 15:04:05 " and the message, with a newline
// added unless it already ends in one.
void AppendFatalLine(std::string* out, const LocalTime& when, std::string_view message);

}  // namespace logging

#endif  // QUELM_PKG_LOG_LINE_H_
