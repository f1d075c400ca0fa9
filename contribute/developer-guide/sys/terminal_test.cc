/*
 * Checks IsTerminal against a pseudo-terminal, the null device, a pipe's write end and a
 * descriptor already closed.
 */
#include "sys/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "sys/test_support.h"

namespace sys {
namespace {

TEST(IsTerminalTest, OnlyATerminalIsOne) {
  int controller, terminal;
  ASSERT_TRUE(testing::OpenRawTerminal(&controller, &terminal));
  EXPECT_TRUE(IsTerminal(terminal));
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // A device, but not a terminal.
  const int null_device = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(null_device, 0);
  EXPECT_FALSE(IsTerminal(null_device));
  EXPECT_FALSE(IsTerminal(pipe_fds[1]));
  // The last check reuses the number `terminal` held, so nothing may open a descriptor after this
  // loop.
  for (const int fd : {terminal, controller, pipe_fds[0], pipe_fds[1], null_device}) ::close(fd);
  EXPECT_FALSE(IsTerminal(terminal));  // closed
}

}  // namespace
}  // namespace sys
