/*
 * Tests the file functions against real files, a device, a pipe and directories in a scratch
 * directory. The size limit is exercised on both paths through ReadFile: sparse files carry a size
 * that fstat can refuse up front, while /dev/zero and a FIFO must be stopped during reading.
 * Output arguments start with leftover content where the test must show that old data is dropped.
 */
#include "sys/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "errors/error_matchers.h"
#include "sys/test_support.h"

namespace sys {
namespace {

using testing::ScratchDir;

// A file of `size` zero bytes that takes no space on disk.
std::string SparseFile(const ScratchDir& dir, const std::string& name, off_t size) {
  // Extending an empty file with truncate leaves a hole that reads as zeros, so even the 1 GiB
  // case costs no disk blocks for data.
  std::string path = dir / name;
  testing::WriteFileOrDie(path, "");
  if (::truncate(path.c_str(), size) != 0) ADD_FAILURE() << "truncate " << path;
  return path;
}

TEST(ReadFileTest, HoldsAtMostTheLimit) {
  ScratchDir dir;
  const off_t limit = static_cast<off_t>(kReadLimit);
  // The first case is the largest size that must pass, and the second exceeds it by one byte,
  // pinning the comparison as "greater than" rather than "at least".
  const struct {
    std::string what, path;
    std::string want_error;  // empty: read whole
  } cases[] = {
      {"exactly the limit", SparseFile(dir, "full", limit), ""},
      {"one byte more", SparseFile(dir, "over", limit + 1), "read " + (dir / "over") + ": file too large (limit 64 MiB)"},
      {"far more", SparseFile(dir, "huge", limit * 16), "read " + (dir / "huge") + ": file too large (limit 64 MiB)"},
      {"a device that never ends", "/dev/zero", "read /dev/zero: file too large (limit 64 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string contents = "left over";
    EXPECT_EQ(ReadFile(c.path, &contents).message(), c.want_error);
    // Checks the size only, since comparing or printing 64 MiB of zeros on a mismatch would be
    // unwieldy.
    EXPECT_EQ(contents.size(), c.want_error.empty() ? kReadLimit : 0u);
  }
}

// A pipe tells nothing of its size: the limit is met while reading, and a
// writer with more to give is left behind.
TEST(ReadFileTest, APipeIsCutOffAtTheLimit) {
  ScratchDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Once ReadFile closes its end early, the writer's next write raises SIGPIPE, which would kill
  // the test process. Ignored, it makes write return -1 and the loop ends.
  const auto old_handler = ::signal(SIGPIPE, SIG_IGN);
  // Five bytes must arrive whole; kReadLimit + 1 has to fail on the very last byte, since a pipe
  // reports no usable size beforehand.
  for (const std::size_t written : {std::size_t{5}, kReadLimit + 1}) {
    SCOPED_TRACE(written);
    // Opening a FIFO blocks until the other end is opened too, so the writer needs its own thread
    // while ReadFile opens the reading end here.
    std::thread writer([&] {
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      const std::string chunk(std::size_t{64} * 1024, 'x');
      for (std::size_t left = written; left > 0;) {
        const ssize_t n = ::write(fd, chunk.data(), std::min(left, chunk.size()));
        if (n <= 0) break;  // the reader has gone
        left -= static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
    std::string contents;
    const errors::Error err = ReadFile(fifo, &contents);
    // Joined before the checks, because the thread uses `written` and `fifo` by reference.
    writer.join();
    if (written <= kReadLimit) {
      EXPECT_THAT(err, errors::IsOk());
      EXPECT_EQ(contents, std::string(written, 'x'));
    } else {
      EXPECT_EQ(err.message(), "read " + fifo + ": file too large (limit 64 MiB)");
      EXPECT_EQ(contents, "");
    }
  }
  ::signal(SIGPIPE, old_handler);
}

TEST(ListDirectoryTest, NamesSortedWithoutDotEntries) {
  ScratchDir dir;
  // "c/d" makes c a directory, which must be listed by its own name without descending into it.
  for (const char* name : {"b", "a", ".hidden", "c/d"}) testing::WriteFileOrDie(dir / name, "");
  std::vector<std::string> names = {"left over"};
  ASSERT_THAT(ListDirectory(dir.path(), &names), errors::IsOk());
  // Byte order puts ".hidden" first, as '.' is 0x2E and the lower-case letters start at 0x61.
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a", "b", "c"}));

  EXPECT_EQ(ListDirectory(dir / "missing", &names).message(), "open " + (dir / "missing") + ": no such file or directory");
  EXPECT_EQ(ListDirectory(dir / "a", &names).message(), "open " + (dir / "a") + ": not a directory");
  // Holds because a failed listing also clears the names left by the successful one above.
  EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace sys
