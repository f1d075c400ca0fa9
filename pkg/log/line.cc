/*
 * Builds the tool's log lines by appending to a string the caller owns, and reads the local clock
 * for them. The plain line passes its time and message through AppendValue, which quotes where
 * needed, while the coloured and fatal lines insert the message unquoted. Dates and times share
 * the same digit helpers, and only the date separator differs.
 */
#include "pkg/log/line.h"

#include <time.h>

#include <cstdio>

#include "format/format.h"

namespace logging {
namespace {

constexpr int kCyan = 36;  // ECMA-48 foreground colour parameter

bool IsBareChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '/' || c == '@' || c == '^' || c == '+';
}

// A single character outside the bare set causes the whole value to be quoted, so nothing is
// appended until the scan has decided.
void AppendValue(std::string* out, std::string_view value) {
  for (const char c : value) {
    if (!IsBareChar(c)) {
      out->append(format::Quote(value));
      return;
    }
  }
  out->append(value);
}

// Zero-padded decimal, like Go's layout digits.
void AppendDigits(std::string* out, long value, int width) {
  // Room for any 64-bit long, at most 20 characters with its sign, at the widths used here, 2 and
  // 4.
  char buffer[24];
  const int n = std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
  out->append(buffer, static_cast<std::size_t>(n));
}

// "2006-01-02" with `separator` between the fields.
void AppendDate(std::string* out, const LocalTime& t, char separator) {
  AppendDigits(out, t.year, 4);
  out->push_back(separator);
  AppendDigits(out, t.month, 2);
  out->push_back(separator);
  AppendDigits(out, t.day, 2);
}

// "15:04:05".
void AppendClock(std::string* out, const LocalTime& t) {
  AppendDigits(out, t.hour, 2);
  out->push_back(':');
  AppendDigits(out, t.minute, 2);
  out->push_back(':');
  AppendDigits(out, t.second, 2);
}

}  // namespace

LocalTime LocalNow() {
  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm broken;
  ::localtime_r(&now.tv_sec, &broken);
  // tm_year counts from 1900 and tm_mon from 0: December 2024 arrives as 124 and 11.
  return LocalTime{broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday, broken.tm_hour,
                   broken.tm_min,         broken.tm_sec,     broken.tm_gmtoff};
}

std::string Rfc3339(const LocalTime& t) {
  std::string text;
  // The length of the longer form, 19 characters of date and time plus 6 of offset.
  text.reserve(25);
  AppendDate(&text, t, '-');
  text += 'T';
  AppendClock(&text, t);
  if (t.utc_offset_seconds == 0) {
    text += 'Z';
    return text;
  }
  // The sign is dropped before dividing so that both parts come out positive: -12600 gives 210
  // minutes, printed as "-03:30".
  const long minutes = (t.utc_offset_seconds < 0 ? -t.utc_offset_seconds : t.utc_offset_seconds) / 60;
  text += t.utc_offset_seconds < 0 ? '-' : '+';
  AppendDigits(&text, minutes / 60, 2);
  text += ':';
  AppendDigits(&text, minutes % 60, 2);
  return text;
}

void AppendPlainInfoLine(std::string* out, const LocalTime& when, std::string_view message) {
  out->append("time=");
  // The colons in the time are not bare characters, so it always comes out quoted.
  AppendValue(out, Rfc3339(when));
  out->append(" level=info");
  if (!message.empty()) {
    out->append(" msg=");
    AppendValue(out, message);
  }
  out->push_back('\n');
}

void AppendColouredInfoLine(std::string* out, std::int64_t seconds_since_start, std::string_view message) {
  // A newline left in would fall inside the padded field and break the line before its padding.
  if (message.ends_with('\n')) message.remove_suffix(1);
  const format::Value args[] = {kCyan, "INFO", static_cast<long long>(seconds_since_start), message};
  // The widths are minimums: 7 seconds print as [0007], while 12345 keeps all its digits.
  format::AppendPrintf(out, "\x1b[%dm%s\x1b[0m[%04d] %-44s \n", args);
}

void AppendFatalLine(std::string* out, const LocalTime& when, std::string_view message) {
  AppendDate(out, when, '/');
  out->push_back(' ');
  AppendClock(out, when);
  out->push_back(' ');
  out->append(message);
  // An empty message also gets its newline here.
  if (!message.ends_with('\n')) out->push_back('\n');
}

}  // namespace logging
