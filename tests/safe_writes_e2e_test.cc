// What a run leaves behind when it fails or is interrupted while writing,
// and where it may write: every destination keeps its old bytes or gets the
// new ones whole, no temporary file stays, nothing lands outside the
// repository or in something that is not a regular file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

using Paths = std::vector<std::string>;

// In the order a run writes them, not sorted. Tests below rely on the first entry being the first
// file written: the size limit must stop the run there with all files old, and the delayed signal
// must leave just that one new.
const Paths kExperimentFiles = {
    "experiments/lab/demo/experiment/demo.go",        "chaoslib/quelm/demo/lib/demo.go",
    "pkg/lab/demo/environment/environment.go",        "pkg/lab/demo/types/types.go",
    "experiments/lab/demo/test/test.yml",
};
// Here "lab" is the category and "demo" the name. The two .png files are copies of the icon rather
// than rendered templates, so the check for new contents treats them by their suffix.
const Paths kChartFiles = {
    "experiments/lab/demo/charts/lab.chartserviceversion.yaml",
    "experiments/lab/demo/charts/lab.package.yaml",
    "experiments/lab/demo/charts/icons/lab.png",
    "experiments/lab/demo/charts/demo.chartserviceversion.yaml",
    "experiments/lab/demo/charts/experiment.yaml",
    "experiments/lab/demo/charts/rbac.yaml",
    "experiments/lab/demo/charts/engine.yaml",
    "experiments/lab/demo/charts/icons/demo.png",
};

// The name doubles as the word passed to "generate". The list is held by pointer to one of the
// constants above, which outlive every test, so copying a Mode is cheap and leaves nothing
// dangling.
struct Mode {
  std::string name;
  const Paths* files;
};
// Tests use kModes[0] to mean the experiment mode, so the order matters.
const Mode kModes[] = {{"experiment", &kExperimentFiles}, {"chart", &kChartFiles}};

// The first of the two paths that may be executed, or an empty string, which WhyNoFaultInjection()
// turns into a reason to skip.
std::string Strace() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

// Why faults cannot be injected into the tool here; empty when they can.
std::string WhyNoFaultInjection() {
  if (ToolUnderTest().wasm()) {
    return "the tool runs inside Node, whose own system calls (its start-up, its worker threads) would be hit";
  }
  if (ToolUnderTest().emulated()) return "the tool runs under an emulator, whose own system calls would be hit";
  // Tests that get past this skip can use Strace() as the first word of a command without checking
  // it again.
  if (Strace().empty()) return "no strace on this machine";
#if defined(QUELM_TOOL_SANITIZED)
  // Compiled in only for a sanitized tool, so it is given after the reasons found at run time have
  // been ruled out.
  return "the tool is built with the sanitizers, whose runtime stops under a tracer and makes system calls of its own";
#endif
  return "";
}

// A repository after a first run of `mode`, with every file of that mode
// then given old contents of its own; a second run has new contents to
// write (the templates changed).
class SecondRun {
 public:
  // The order of the steps matters: the first run makes the directories, the old contents then
  // replace its output, the templates change next, and the tree is recorded last, so that it
  // describes the state just before the second run. EXPECT is used because the ASSERT macros
  // return from the function, which a constructor does not allow.
  explicit SecondRun(const Mode& mode) : mode_(mode) {
    EXPECT_EQ(repo_.Generate(mode.name).status, 0);
    for (const std::string& file : *mode.files) {
      // The old text names its own path, so contents that ended up in the wrong file would not
      // pass for old.
      old_[file] = "old " + file + "\n";
      sys::testing::WriteFileOrDie(repo_ / file, old_[file]);
    }
    // These templates hold no actions, so they come out as they are, and the prefix "new " is what
    // marks a rendered file as replaced. The icon is left alone: a replaced .png holds kIcon.
    for (const std::string& name : kTemplateNames) repo_.WriteTemplate(name, "new " + name + "\n");
    tree_ = repo_.Tree();
  }

  const ScratchRepo& repo() const { return repo_; }
  ScratchRepo& repo() { return repo_; }
  // Const although it changes files on disk, because the recorded old contents and tree stay as
  // they were. That lets most tests hold a const SecondRun.
  ToolRun Run(ToolOptions options = {}) const { return repo_.Generate(mode_.name, {}, std::move(options)); }

  // Every file holds its old bytes or whole new ones, and nothing else was
  // made or left; the number of files already new.
  int CheckEachFileOldOrNew(const std::string& context) const {
    int replaced = 0;
    for (const std::string& file : *mode_.files) {
      const std::string now = repo_.Read(file);
      if (now == old_.at(file)) continue;
      ++replaced;
      EXPECT_TRUE(file.ends_with(".png") ? now == ScratchRepo::kIcon : now.starts_with("new ")) << context << file;
    }
    // Compares the paths in the tree, so a leftover temporary file or a lost destination fails
    // here even when each listed file reads correctly.
    EXPECT_EQ(repo_.Tree(), tree_) << context;
    return replaced;
  }
  // Also performs the checks on contents and tree, so a false result may come with failures
  // already reported.
  bool AllOld() const { return CheckEachFileOldOrNew("") == 0; }

 private:
  Mode mode_;
  ScratchRepo repo_;
  // Keyed by the path relative to the repository root, as in the mode's list.
  std::map<std::string, std::string> old_;
  Paths tree_;
};

// Each write (and copy, and rename) of a second run fails in turn, with
// each of the usual errors of a full or broken disk: the run reports it,
// and every destination is old or new as a whole.
TEST(SafeWritesE2E, InjectedFaultsLeaveEveryFileOldOrNewAndNoTemporaryFile) {
  if (const std::string why = WhyNoFaultInjection(); !why.empty()) GTEST_SKIP() << why;
  // The calls are grouped because the same step can reach the kernel in different ways: a copy may
  // use write or copy_file_range, and a rename has three system calls. Each group is passed to
  // strace as one comma-separated list.
  const struct {
    std::string calls, error;
  } faults[] = {
      {"write,copy_file_range", "ENOSPC"},
      {"write,copy_file_range", "EIO"},
      {"write,copy_file_range", "EDQUOT"},
      {"rename,renameat,renameat2", "EIO"},
  };
  for (const Mode& mode : kModes) {
    for (const auto& fault : faults) {
      bool reached_the_end = false;
      // Each pass fails one later call. If a run makes five matching calls, passes 1 to 5 each hit
      // one and pass 6 hits none, so it succeeds and ends the loop. The bound of 40 keeps a run
      // that never succeeds from looping forever.
      for (int nth = 1; nth < 40 && !reached_the_end; ++nth) {
        // A new repository for each pass, since the one before may have replaced some files
        // already.
        const SecondRun second(mode);
        const std::string context = mode.name + " " + fault.calls + "=" + fault.error + " #" + std::to_string(nth) + ": ";
        // -f follows threads and children, and -o /dev/null keeps the trace out of the standard
        // error that is checked below. The "when" number fails that single call only, so the later
        // write of the error message can still go through.
        const ToolRun run = second.Run(ToolOptions().Under(
            {Strace(), "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + fault.calls,
             "-e", "inject=" + fault.calls + ":error=" + fault.error + ":when=" + std::to_string(nth)}));
        const int replaced = second.CheckEachFileOldOrNew(context);
        if (run.status == 0) {
          reached_the_end = true;
          // A run that reports success must have replaced the full list; old files are acceptable
          // only after a failure.
          EXPECT_EQ(replaced, static_cast<int>(mode.files->size())) << context;
          continue;
        }
        EXPECT_EQ(run.status, 1) << context << run.err;
        // The message has to speak of the destination; a name containing ".quelm-sdk-" would mean
        // nothing to the user.
        EXPECT_EQ(run.err.find(".quelm-sdk-"), std::string::npos) << context << run.err;
        EXPECT_NE(run.err.find("error: "), std::string::npos) << context << run.err;
      }
      // Without this, 39 failing passes would end the loop quietly and the later calls would go
      // untested.
      EXPECT_TRUE(reached_the_end) << mode.name << " " << fault.calls;
    }
  }
}

TEST(SafeWritesE2E, AFileSizeLimitFailsTheWriteInsteadOfKillingTheRun) {
  SecondRun second(kModes[0]);
  // Past the limit, but not the fatal line: standard error is a file too.
  second.repo().WriteTemplate("experiment.tmpl", std::string(4096, 'x'));
  // Passing the limit also raises SIGXFSZ, which by default ends the process. Status 1 with a
  // "file too large" message shows that the run got the error back from the write and handled it.
  // The template's 4096 bytes exceed the 1024 allowed.
  const ToolRun run = second.Run(ToolOptions().FileSizeLimit(1024));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsFatalLine(run.err, "write " + (second.repo() / kExperimentFiles[0]) + ": file too large")) << run.err;
  // The oversized file is the first one written, so nothing may have been replaced before it.
  EXPECT_TRUE(second.AllOld());
}

// SIGINT, SIGTERM and SIGHUP at any moment of a second run: the run ends as
// the signal ends it, and every file is old or new as a whole.
TEST(SafeWritesE2E, ASignalAtAnyMomentLeavesEveryFileOldOrNew) {
  const struct {
    std::string name;
    int number;
  } signals[] = {{"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}};
  int interrupted = 0;
  for (const Mode& mode : kModes) {
    for (const auto& signal : signals) {
      // From 100 to 5850 microseconds in steps of 250, which is 24 delays for each signal and
      // mode. They are spread so that some fall before, during and after the writing, whatever the
      // speed of the machine.
      for (int micros = 100; micros < 6000; micros += 250) {
        const SecondRun second(mode);
        // timeout takes seconds, and std::to_string prints six decimals, so 100 microseconds
        // become "0.000100".
        const std::string delay = std::to_string(micros / 1e6);
        // Without --preserve-status, timeout would return a status of its own when the time runs
        // out and hide how the tool ended.
        const ToolRun run = second.Run(
            ToolOptions().Under({"/usr/bin/timeout", "--preserve-status", "-s", signal.name, delay}));
        const std::string context = mode.name + " SIG" + signal.name + " after " + delay + " s: ";
        second.CheckEachFileOldOrNew(context);
        // The usual way to report death by a signal: 130 for SIGINT, 143 for SIGTERM and 129 for
        // SIGHUP. Any other status must be 0, from a run that finished before the delay was over.
        if (run.status == 128 + signal.number) {
          ++interrupted;
        } else {
          EXPECT_EQ(run.status, 0) << context << run.err;
        }
      }
    }
  }
  // If no signal ever landed, the checks above would hold without having tested an interruption.
  EXPECT_GT(interrupted, 0) << "no run was interrupted: the delays missed every run";
}

// A signal that arrives while a file is being written (as the write starts)
// waits until that file is in place, then ends the run.
TEST(SafeWritesE2E, ASignalDuringAWriteWaitsForTheFileThenEndsTheRun) {
  if (const std::string why = WhyNoFaultInjection(); !why.empty()) GTEST_SKIP() << why;
  const SecondRun second(kModes[0]);
  // The signal is sent at the first write call, and the call itself is still carried out, so this
  // hits the same moment each time instead of depending on a delay.
  const ToolRun run = second.Run(ToolOptions().Under(
      {Strace(), "-qq", "-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:signal=SIGTERM:when=1"}));
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
  // Exactly one: the file in progress is finished, and the next is not begun.
  EXPECT_EQ(second.CheckEachFileOldOrNew(""), 1);
  EXPECT_EQ(second.repo().Read(kExperimentFiles[0]), "new experiment.tmpl\n");
}

// The destinations are examined up front. test.yml is the last file of an experiment run, yet a
// pipe in its place must stop the run before the first directory is made.
TEST(SafeWritesE2E, WhatIsNoRegularFileIsRefusedBeforeAnythingIsMade) {
  const struct {
    std::string mode, file, what;
    // Puts the obstacle at the path it is given, whose parent directories already exist by then.
    // An ASSERT inside one of these lambdas leaves only the lambda, not the test. The device cases
    // use a symbolic link, so the refusal must describe what the link leads to.
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"experiment", "experiments/lab/demo/test/test.yml", "a directory", sys::testing::MakeDirsOrDie},
      {"experiment", "experiments/lab/demo/test/test.yml", "a named pipe",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"experiment", "pkg/lab/demo/types/types.go", "a socket", sys::testing::MakeSocketOrDie},
      {"experiment", "experiments/lab/demo/experiment/demo.go", "a device",
       [](const std::string& path) { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); }},
      {"chart", "experiments/lab/demo/charts/icons/lab.png", "a directory", sys::testing::MakeDirsOrDie},
      {"chart", "experiments/lab/demo/charts/icons/demo.png", "a named pipe",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"chart", "experiments/lab/demo/charts/engine.yaml", "a device",
       [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
  };
  for (const auto& c : cases) {
    ScratchRepo repo;
    const std::string path = repo / c.file;
    sys::testing::MakeDirsOrDie(path.substr(0, path.rfind('/')));
    c.make(path);
    // Recorded after the obstacle is in place, so that the comparison below shows only what the
    // run did.
    const Paths before = repo.Tree();
    const ToolRun run = repo.Generate(c.mode);
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsFatalLine(run.err, "refusing to write " + path + ": it is " + c.what + ", not a regular file"))
        << run.err;
    EXPECT_EQ(repo.Tree(), before) << c.file;
  }
}

// Holds a scratch directory apart from the repository, with a file and a folder that links can
// point to and that a run must not change.
class OutsideTheRepository : public ::testing::Test {
 protected:
  OutsideTheRepository() {
    sys::testing::WriteFileOrDie(scratch_ / "precious", "keep me\n");
    sys::testing::MakeDirsOrDie(scratch_ / "folder");
  }
  // The target is stored as given, so a relative one is resolved from the directory that holds the
  // link, not from the repository root.
  void Link(const std::string& target, const std::string& relative) {
    sys::testing::MakeDirsOrDie((repo_ / relative).substr(0, (repo_ / relative).rfind('/')));
    ASSERT_EQ(::symlink(target.c_str(), (repo_ / relative).c_str()), 0) << relative;
  }
  sys::testing::ScratchDir scratch_;
  ScratchRepo repo_;
};

TEST_F(OutsideTheRepository, LinksOutOfTheRepositoryAreRefused) {
  // The refusal names the resolved path, and a temporary directory may itself be reached through a
  // link, as /tmp is on macOS. realpath allocates the result when given no buffer, hence the free
  // below.
  char* real = ::realpath(scratch_.path().c_str(), nullptr);
  const std::string out = real;
  std::free(real);
  // The links stand at the destination itself or at a directory above it, and some targets do not
  // exist. A dangling link matters because opening it to create a file would create the target
  // outside.
  const struct {
    std::string mode, link, target, leads_to;
  } cases[] = {
      {"experiment", "experiments/lab/demo/test/test.yml", out + "/precious", out + "/precious"},
      {"experiment", "experiments/lab/demo/test/test.yml", out + "/new", out + "/new"},
      {"experiment", "experiments/lab", out + "/folder", out + "/folder"},
      {"experiment", "pkg/lab", out + "/folder", out + "/folder"},
      {"chart", "experiments/lab/demo/charts/icons/lab.png", out + "/precious", out + "/precious"},
      {"chart", "experiments/lab/demo/charts", out + "/folder/charts", out + "/folder/charts"},
  };
  for (const auto& c : cases) {
    // Each case gets its own repository, separate from the fixture's, so that a link from one case
    // does not affect the next.
    ScratchRepo repo;
    const std::string link = repo / c.link;
    sys::testing::MakeDirsOrDie(link.substr(0, link.rfind('/')));
    ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0) << c.link;
    const Paths before = repo.Tree();
    const ToolRun run = repo.Generate(c.mode);
    EXPECT_EQ(run.status, 1) << c.link;
    // The first path of the run that leads there is named.
    EXPECT_NE(run.err.find("error: refusing to write " + repo.root() + "/"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": it leads outside the repository, to " + c.leads_to), std::string::npos) << run.err;
    EXPECT_EQ(repo.Tree(), before) << c.link;
    EXPECT_EQ(sys::testing::ReadFileOrMissing(out + "/precious"), "keep me\n");
    EXPECT_FALSE(sys::testing::Exists(out + "/new"));
  }
  // The chart case points at a directory that does not exist, and a run must not make it on the
  // way to refusing.
  EXPECT_EQ(sys::testing::ReadFileOrMissing(out + "/folder/charts"), "<missing>");
}

TEST_F(OutsideTheRepository, LinksInsideTheRepositoryAndALinkedRootWork) {
  sys::testing::WriteFileOrDie(repo_ / "shared/test.yml", "old\n");
  // From experiments/lab/demo/test, the four ".." lead to demo, lab, experiments and the root, so
  // this reaches shared/test.yml inside the repository.
  Link("../../../../shared/test.yml", "experiments/lab/demo/test/test.yml");
  Link("../shared", "pkg/lab");
  ASSERT_EQ(::symlink(repo_.root().c_str(), (scratch_ / "linked-repo").c_str()), 0);
  const std::string linked_tool_dir = scratch_ / "linked-repo/contribute/developer-guide";
  const ToolRun run = repo_.Generate("experiment", {}, ToolOptions().In(linked_tool_dir));
  EXPECT_EQ(run.status, 0) << run.err;
  struct stat st;
  // lstat looks at the link itself. Renaming a new file over the link would leave a regular file
  // here and the shared one unchanged.
  ASSERT_EQ(::lstat((repo_ / "experiments/lab/demo/test/test.yml").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(repo_.Read("shared/test.yml"), "experiment_k8s_deployment.tmpl: demo in lab\n");
  // pkg/lab is a link to shared, so pkg/lab/demo/types/types.go is found under shared/demo/types.
  EXPECT_EQ(repo_.Read("shared/demo/types/types.go"), "types.tmpl: demo in lab\n");
  EXPECT_EQ(repo_.TemporaryFiles(), Paths{});
}

TEST(SafeWritesE2E, ChartRunsAtOnceAllSucceed) {
  // Both runs write the same destinations, so they meet while replacing files as well as while
  // making directories. A clash shows only now and then, hence the many rounds.
  for (int round = 0; round < 200; ++round) {
    ScratchRepo repo;
    const std::pair<std::vector<std::string>, ToolOptions> chart = {{"generate", "chart", "-f", "attribute.yaml"},
                                                                     ToolOptions().In(repo.tool_dir())};
    const std::vector<ToolRun> runs = RunToolsAtOnce({chart, chart});
    for (const ToolRun& run : runs) {
      ASSERT_EQ(run.status, 0) << "round " << round << ": " << run.err;
      ASSERT_EQ(run.err, "");
    }
    ASSERT_EQ(repo.Read("experiments/lab/demo/charts/icons/lab.png"), ScratchRepo::kIcon);
    ASSERT_EQ(repo.Read("experiments/lab/demo/charts/icons/demo.png"), ScratchRepo::kIcon);
    ASSERT_EQ(repo.TemporaryFiles(), Paths{}) << "round " << round;
  }
}

// The mask 07777 keeps the set-id and sticky bits as well, so a stray one is noticed. A failed
// stat gives 0, which is none of the modes expected here.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(SafeWritesE2E, ModesAndOwnersAreKept) {
  for (const Mode& mode : kModes) {
    ScratchRepo repo;
    // The tool and its arguments follow the script, so "$0" is the tool and "$@" its arguments.
    // exec replaces the shell, so the status is the tool's own.
    const ToolRun first =
        repo.Generate(mode.name, {}, ToolOptions().Under({"/bin/sh", "-c", "umask 027 && exec \"$0\" \"$@\""}));
    ASSERT_EQ(first.status, 0) << first.err;
    // The umask 027 takes write from the group and everything from others, which leaves 0640 for a
    // new file.
    for (const std::string& file : *mode.files) EXPECT_EQ(ModeOf(repo / file), 0640u) << file;
    const mode_t modes[] = {0600, 0755, 0444, 0664};
    // The four modes are dealt out in turn, so the fifth file gets 0600 again. Different modes
    // side by side show that each file keeps its own and not one common value.
    for (std::size_t i = 0; i < mode.files->size(); ++i) {
      ASSERT_EQ(::chmod((repo / (*mode.files)[i]).c_str(), modes[i % 4]), 0);
    }
    // Giving a file to another owner takes root, so that part is checked only when the tests run
    // as root.
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown((repo / mode.files->front()).c_str(), 65534, 65534), 0);
    }
    // This run does not have the umask of the first, so the modes must come from the existing
    // files and not from the environment.
    ASSERT_EQ(repo.Generate(mode.name).status, 0);
    for (std::size_t i = 0; i < mode.files->size(); ++i) {
      EXPECT_EQ(ModeOf(repo / (*mode.files)[i]), modes[i % 4]) << (*mode.files)[i];
    }
    if (root) {
      struct stat st;
      ASSERT_EQ(::stat((repo / mode.files->front()).c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 65534u);
      EXPECT_EQ(st.st_gid, 65534u);
    }
  }
}

TEST(SafeWritesE2E, WhatTheUserMayNotWriteIsRefusedAsBefore) {
  ScratchRepo repo;
  ASSERT_EQ(repo.Generate("experiment").status, 0);
  const std::string locked = repo / "experiments/lab/demo/test/test.yml";
  sys::testing::WriteFileOrDie(locked, "old\n");
  // Done before the modes below are set and after the files exist, so that the restrictions apply
  // to files handed over to the other user.
  if (const std::string why = repo.GiveToUnprivilegedUser(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  // A folder that takes no new file, with a file in it that may be written.
  const std::string types_dir = repo / "pkg/lab/demo/types";
  ASSERT_EQ(::chmod((types_dir + "/types.go").c_str(), 0666), 0);
  // With mode 0555 no new file can be made beside types.go, so the run has to write to the
  // existing one, whose 0666 allows it.
  ASSERT_EQ(::chmod(types_dir.c_str(), 0555), 0);
  // Permission bits do not stop root, so the run has to be made without privileges for the refusal
  // to show.
  const ToolRun run = repo.Generate("experiment", {}, ToolOptions().Unprivileged());
  ::chmod(types_dir.c_str(), 0755);
  EXPECT_EQ(run.status, 1);
  // The fatal line is about test.yml, which comes after types.go, so the folder that takes no new
  // file did not stop the run.
  EXPECT_TRUE(IsFatalLine(run.err, "open " + locked + ": permission denied")) << run.err;
  EXPECT_EQ(repo.Read("experiments/lab/demo/test/test.yml"), "old\n");
  EXPECT_EQ(repo.Read("pkg/lab/demo/types/types.go"), "types.tmpl: demo in lab\n");
  EXPECT_EQ(repo.TemporaryFiles(), Paths{});
}

TEST(SafeWritesE2E, AFailedWriteToStandardOutputFailsTheRun) {
  // Each write to /dev/full fails for lack of space, which makes it a full disk for standard
  // output alone.
  if (!sys::testing::Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // One case writes files and then its success line, the others only print help. Both kinds must
  // notice that their output was lost.
  const struct {
    std::vector<std::string> args;
  } cases[] = {{{"generate", "experiment", "-f", "attribute.yaml"}}, {{"--help"}}, {{"generate", "chart", "--help"}}};
  for (const auto& c : cases) {
    ScratchRepo repo;
    const ToolRun run = RunTool(c.args, ToolOptions().In(repo.tool_dir()).StdoutTo("/dev/full"));
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_TRUE(IsFatalLine(run.err, "write /dev/stdout: no space left on device")) << run.err;
  }
  ScratchRepo repo;
  // Nobody reads the other end of this pipe, so the run is ended by SIGPIPE, 128 + 13 = 141, and
  // prints no message, unlike the full device above.
  const ToolRun closed = RunTool({"--help"}, ToolOptions().In(repo.tool_dir()).StdoutToClosedPipe());
  EXPECT_EQ(closed.status, 128 + SIGPIPE);
  EXPECT_EQ(closed.err, "");
}

}  // namespace
}  // namespace e2e
