/*
 * Builds each log line whole, then writes it with the logger's mutex held, so threads sharing a
 * logger cannot interleave their lines. The first line fixes the form, and the coloured one counts
 * from a monotonic start recorded before main. When a write fails, its errno becomes a report on
 * the fallback descriptor, and a failure there is dropped.
 */
#include "pkg/log/logger.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "format/format.h"
#include "pkg/log/line.h"
#include "sys/file.h"
#include "sys/terminal.h"

namespace logging {
namespace {

// Written once, before main runs, and only read afterwards: the coloured form
// counts seconds from program start, not from the first line.
constinit timespec program_start{};

[[gnu::constructor]] void RecordProgramStart() { ::clock_gettime(CLOCK_MONOTONIC, &program_start); }

std::int64_t WholeSecondsSince(const timespec& start) {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond difference may be negative: from 1.9 s to 3.1 s gives 2'000'000'000 -
  // 800'000'000, which truncates to 1 second.
  const std::int64_t nanos =
      (static_cast<std::int64_t>(now.tv_sec) - start.tv_sec) * 1'000'000'000 + (now.tv_nsec - start.tv_nsec);
  return nanos / 1'000'000'000;
}

}  // namespace

timespec ProgramStart() { return program_start; }

int WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno == EAGAIN) {
      // Waits without a timeout rather than spinning; poll's result can be ignored because the
      // next write reports any error.
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, -1);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

LeveledLogger::LeveledLogger(int fd, std::string fd_name, int fallback_fd, timespec started)
    : fd_(fd), fd_name_(std::move(fd_name)), fallback_fd_(fallback_fd), started_(started) {}

bool LeveledLogger::Coloured() {
  // Info calls this with mu_ held, which guards the cached answer.
  if (!coloured_) coloured_ = sys::IsTerminal(fd_);
  return *coloured_;
}

void LeveledLogger::Info(std::string_view message) {
  std::lock_guard lock(mu_);
  std::string line;
  if (Coloured()) {
    AppendColouredInfoLine(&line, WholeSecondsSince(started_), message);
  } else {
    AppendPlainInfoLine(&line, LocalNow(), message);
  }
  if (const int err = WriteWhole(fd_, line); err != 0) {
    const std::string reason = sys::PathError("write", fd_name_, err).message();
    WriteWhole(fallback_fd_, format::Sprintf("Failed to write to log, %v\n", reason));
  }
}

LeveledLogger& StandardLogger() {
  static LeveledLogger logger(STDERR_FILENO, "/dev/stderr", STDERR_FILENO, ProgramStart());
  return logger;
}

}  // namespace logging
