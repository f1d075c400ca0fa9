#ifndef QUELM_PKG_LOG_LOGGER_H_
#define QUELM_PKG_LOG_LOGGER_H_

// The leveled logger behind logging::Infof. One process-wide instance writes
// to standard error; tests make their own on other descriptors.

#include <time.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace logging {

// Writes all of `bytes` to `fd`, going on after partial writes, signals and a
// full non-blocking descriptor. Returns 0, or the errno value of the failure.
int WriteWhole(int fd, std::string_view bytes);

// The monotonic time at which this program started.
timespec ProgramStart();

class LeveledLogger {
 public:
  // Lines go to `fd`, named `fd_name` in write errors; a line that cannot be
  // written is reported as "Failed to write to log, write NAME: REASON" on
  // `fallback_fd`. `started` is the monotonic time the coloured form counts from.
  LeveledLogger(int fd, std::string fd_name, int fallback_fd, timespec started);

  // Writes `message` as one informational line, in the coloured form when
  // `fd` was a terminal at the first line, else in the plain key=value form.
  void Info(std::string_view message);

 private:
  bool Coloured();  // decided once, at the first line

  std::mutex mu_;
  const int fd_;
  const std::string fd_name_;
  const int fallback_fd_;
  const timespec started_;
  std::optional<bool> coloured_;
};

// The process-wide instance, on standard error.
LeveledLogger& StandardLogger();

}  // namespace logging

#endif  // QUELM_PKG_LOG_LOGGER_H_
