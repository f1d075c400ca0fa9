/*
 * Runs loggers on pipes, a terminal pair and a read-only descriptor, and checks the text that
 * arrives. The lines are short enough for the kernel's buffers, so one thread can write first and
 * read afterwards. The process-wide functions run in death tests, since they use the real standard
 * error and the process must exit.
 */
#include "pkg/log/logger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "pkg/log/log.h"
#include "sys/test_support.h"

namespace logging {
namespace {

// Everything available on `fd` right now (the writers have finished).
std::string ReadAvailable(int fd) {
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  std::string text;
  char buffer[4096];
  // The write end is still open, so a blocking read would hang after the last byte; non-blocking,
  // it returns -1 and ends the loop.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

timespec SecondsAgo(int seconds) {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Moving the start back gives an elapsed time without sleeping: 3 here shows as [0003].
  now.tv_sec -= seconds;
  return now;
}

struct PipeFds {
  PipeFds() { EXPECT_EQ(::pipe(fds), 0); }
  ~PipeFds() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  int fds[2];
};

TEST(LeveledLoggerTest, PlainFormWhenNotATerminal) {
  PipeFds pipe;
  LeveledLogger logger(pipe.fds[1], "/dev/stderr", pipe.fds[1], SecondsAgo(0));
  logger.Info("Error String: cp failed\n");
  // The message's newline arrives escaped, as a backslash and an n; the line break inside the raw
  // string matches the one ending the line.
  const std::regex want(
      R"re(time="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[-+]\d\d:\d\d)" level=info msg="Error String: cp failed\\n"
)re");
  EXPECT_TRUE(std::regex_match(ReadAvailable(pipe.fds[0]), want));
}

TEST(LeveledLoggerTest, ColouredFormOnATerminalDecidedAtTheFirstLine) {
  int master, slave;
  ASSERT_TRUE(sys::testing::OpenRawTerminal(&master, &slave));
  // A duplicate can be pointed elsewhere later while `slave` itself stays open.
  const int fd = ::dup(slave);
  LeveledLogger logger(fd, "/dev/stderr", fd, SecondsAgo(3));
  logger.Info("first");
  // Padding fills the message to 44 characters: "first" has 5, leaving 39 spaces.
  EXPECT_EQ(ReadAvailable(master), "\x1b[36mINFO\x1b[0m[0003] first" + std::string(39, ' ') + " \n");

  // The same descriptor number now leads to a pipe: the choice stays.
  PipeFds pipe;
  ASSERT_EQ(::dup2(pipe.fds[1], fd), fd);
  logger.Info("second");
  EXPECT_EQ(ReadAvailable(pipe.fds[0]), "\x1b[36mINFO\x1b[0m[0003] second" + std::string(38, ' ') + " \n");
  ::close(fd);
  ::close(slave);
  ::close(master);
}

TEST(LeveledLoggerTest, WriteFailureIsReportedOnTheFallback) {
  PipeFds fallback;
  // Writing to a descriptor opened read-only fails with EBADF, whatever the device.
  const int read_only = ::open("/dev/null", O_RDONLY);
  LeveledLogger logger(read_only, "/dev/stderr", fallback.fds[1], SecondsAgo(0));
  logger.Info("lost");
  EXPECT_EQ(ReadAvailable(fallback.fds[0]), "Failed to write to log, write /dev/stderr: bad file descriptor\n");
  ::close(read_only);
}

TEST(LogTest, InfofWritesOneLineThroughTheStandardLogger) {
  EXPECT_EXIT(
      {
        Infof("Error String: %v", "cp: x\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^time=\"[^\"]+\" level=info msg=\"Error String: cp: x\\\\n\"\n$");
}

TEST(LogTest, FatalfWritesTheTimestampedLineAndExitsWithOne) {
  EXPECT_EXIT(Fatalf("error: %v", "unable to copy file, err: exit status 1"), ::testing::ExitedWithCode(1),
              "^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} error: unable to copy file, err: exit status 1\n$");
}

}  // namespace
}  // namespace logging
