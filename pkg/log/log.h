#ifndef QUELM_PKG_LOG_LOG_H_
#define QUELM_PKG_LOG_LOG_H_

// The tool's two loggers, both writing whole lines to standard error:
// the process-wide leveled logger behind Infof, and the plain logger that
// writes one timestamped line and ends the process (Fatalf).

#include <span>
#include <string_view>

#include "format/value.h"

namespace logging {

// Writes one informational line through the process-wide leveled logger.
void InfoSpan(std::string_view format, std::span<const format::Value> args);

// Writes "YYYY/MM/DD HH:MM:SS " and the formatted text (and a newline unless
// it ends in one) to standard error, then ends the process with status 1.
[[noreturn]] void FatalSpan(std::string_view format, std::span<const format::Value> args);

template <typename... Args>
void Infof(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    InfoSpan(format, {});
  } else {
    const format::Value values[] = {format::Value(args)...};
    InfoSpan(format, values);
  }
}

template <typename... Args>
[[noreturn]] void Fatalf(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    FatalSpan(format, {});
  } else {
    const format::Value values[] = {format::Value(args)...};
    FatalSpan(format, values);
  }
}

}  // namespace logging

#endif  // QUELM_PKG_LOG_LOG_H_
