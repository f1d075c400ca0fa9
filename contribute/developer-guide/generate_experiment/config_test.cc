#include "generate_experiment/config.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "errors/error_matchers.h"
#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::ScratchDir;
using sys::testing::WriteFileOrDie;

TEST(GetConfig, FillsTheRecordFromTheFile) {
  ScratchDir dir;
  WriteFileOrDie(dir / "attribute.yaml", "name: pod-delete\ncategory: generic\nkeywords: [pods]\n");
  types::Experiment experimentDetails;
  ASSERT_THAT(getConfig(experimentDetails, dir / "attribute.yaml"), errors::IsOk());
  EXPECT_TRUE(experimentDetails == (types::Experiment{.Name = "pod-delete", .Category = "generic", .Keywords = {"pods"}}));
}

TEST(GetConfig, ResolvesARelativePathAgainstTheWorkingDirectory) {
  ScratchDir dir;
  WriteFileOrDie(dir / "sub/attribute.yaml", "name: relative\n");
  sys::testing::ScopedChdir chdir(dir.path());
  types::Experiment experimentDetails;
  ASSERT_THAT(getConfig(experimentDetails, "./sub/../sub/attribute.yaml"), errors::IsOk());
  EXPECT_EQ(experimentDetails.Name, "relative");
}

TEST(GetConfig, ReadFailuresKeepThePathAsWritten) {
  ScratchDir dir;
  sys::testing::MakeDirsOrDie(dir / "charts");
  sys::testing::ScopedChdir chdir(dir.path());
  const struct {
    std::string path, message;
  } cases[] = {
      {"missing.yaml", "Unable to read the yaml file, err: open missing.yaml: no such file or directory"},
      {"./nowhere/../missing.yaml",
       "Unable to read the yaml file, err: open ./nowhere/../missing.yaml: no such file or directory"},
      {"charts", "Unable to read the yaml file, err: read charts: is a directory"},
      {"", "Unable to read the yaml file, err: open : no such file or directory"},
  };
  for (const auto& c : cases) {
    types::Experiment experimentDetails;
    EXPECT_EQ(getConfig(experimentDetails, c.path).message(), c.message) << c.path;
    EXPECT_TRUE(experimentDetails == types::Experiment{});
  }
}

// getConfig's message for `path`, read by a process that file modes stop:
// this one, or under root a child that has become "nobody".
std::string MessageUnprivileged(const std::string& path) {
  types::Experiment experimentDetails;
  if (::geteuid() != 0) return getConfig(experimentDetails, path).message();
  const struct passwd* nobody = ::getpwnam("nobody");
  int fds[2];
  if (nobody == nullptr || ::pipe(fds) != 0) return "<no unprivileged user>";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
    const std::string message = getConfig(experimentDetails, path).message();
    const bool written = ::write(fds[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "<the unprivileged reader failed>";
  }
  return message;
}

TEST(GetConfig, AnUnreadableFileIsAReadFailure) {
  ScratchDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the file itself is what stops the reader
  WriteFileOrDie(dir / "secret.yaml", "name: x\n", 0000);
  EXPECT_EQ(MessageUnprivileged(dir / "secret.yaml"),
            "Unable to read the yaml file, err: open " + (dir / "secret.yaml") + ": permission denied");
}

TEST(GetConfig, DecodingFailuresAreWrapped) {
  ScratchDir dir;
  const struct {
    std::string contents, message;
  } cases[] = {
      {"keywords: chaos\n",
       "Unable to unmarshal, err: yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `chaos` into []string"},
      {"name: a: b\n", "Unable to unmarshal, err: yaml: mapping values are not allowed in this context"},
      {"name: *x\n", "Unable to unmarshal, err: yaml: unknown anchor 'x' referenced"},
  };
  for (const auto& c : cases) {
    WriteFileOrDie(dir / "attribute.yaml", c.contents);
    types::Experiment experimentDetails;
    EXPECT_EQ(getConfig(experimentDetails, dir / "attribute.yaml").message(), c.message) << c.contents;
  }
}

TEST(GetConfig, EmptyFileIsNoError) {
  ScratchDir dir;
  WriteFileOrDie(dir / "attribute.yaml", "");
  types::Experiment experimentDetails;
  EXPECT_THAT(getConfig(experimentDetails, dir / "attribute.yaml"), errors::IsOk());
  EXPECT_TRUE(experimentDetails == types::Experiment{});
}

}  // namespace
}  // namespace generate_experiment
