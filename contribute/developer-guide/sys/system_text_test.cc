#include "sys/system_text.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace sys {
namespace {

struct NumberCase {
  int number;
  std::string_view want;
};

// Texts that Go gives alike on every system, whatever the C library says
// (one says "filename too long"; another names the locale's language).
TEST(ErrnoTextTest, GoTextsOnEverySystem) {
  const NumberCase cases[] = {
      {ENOENT, "no such file or directory"},
      {EACCES, "permission denied"},
      {EISDIR, "is a directory"},
      {ENOTDIR, "not a directory"},
      {ENAMETOOLONG, "file name too long"},
      {ELOOP, "too many levels of symbolic links"},
      {ENOSPC, "no space left on device"},
      {EBADF, "bad file descriptor"},
      {EROFS, "read-only file system"},
      {EINVAL, "invalid argument"},
      {ENOEXEC, "exec format error"},
      {ENOMEM, "cannot allocate memory"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrnoText(c.number), c.want) << c.number;
}

// Numbers without a text read as Go prints them, never as the C library's
// "Unknown error".
TEST(ErrnoTextTest, NumbersWithoutATextAreNamedByNumber) {
  for (const int number : {0, -1, 4095, 100000}) EXPECT_EQ(ErrnoText(number), "errno " + std::to_string(number));
}

// Each architecture has its own table: the texts and even the numbers differ.
TEST(ErrnoTextTest, TheTableOfThisArchitecture) {
#if defined(__linux__) && defined(__x86_64__)
  EXPECT_EQ(ErrnoText(ESTALE), "stale NFS file handle");
  EXPECT_EQ(ErrnoText(133), "errno 133");
#elif defined(__linux__) && defined(__aarch64__)
  EXPECT_EQ(ErrnoText(ESTALE), "stale file handle");
  EXPECT_EQ(ErrnoText(133), "memory page has hardware error");
#elif defined(__APPLE__) && defined(__x86_64__)
  EXPECT_EQ(ErrnoText(ESTALE), "stale NFS file handle");
  EXPECT_EQ(ErrnoText(106), "errno 106");
#elif defined(__APPLE__) && defined(__aarch64__)
  EXPECT_EQ(ErrnoText(ESTALE), "stale NFS file handle");
  EXPECT_EQ(ErrnoText(106), "interface output queue is full");
#else
  GTEST_SKIP() << "no expectations written for this system's table";
#endif
}

TEST(SignalNameTest, NamesAsGoGivesThem) {
  const NumberCase cases[] = {
      {SIGHUP, "hangup"},
      {SIGINT, "interrupt"},
      {SIGKILL, "killed"},
      {SIGTERM, "terminated"},
      {SIGSEGV, "segmentation fault"},
      {SIGPIPE, "broken pipe"},
      {SIGUSR1, "user defined signal 1"},
      {SIGCHLD, "child exited"},  // 20 on macOS, 17 on Linux
#if defined(__APPLE__)
      {SIGABRT, "abort trap"},
      {SIGTRAP, "trace/BPT trap"},
#else
      {SIGABRT, "aborted"},
      {SIGTRAP, "trace/breakpoint trap"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(SignalName(c.number), c.want) << c.number;
  for (const int number : {0, -1, 34, 64}) EXPECT_EQ(SignalName(number), "signal " + std::to_string(number));
}

}  // namespace
}  // namespace sys
