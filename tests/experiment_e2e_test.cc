// `quelm-sdk generate experiment` run as a whole process in scratch
// repositories: the tree it makes, the files' contents, its output and exit
// status, for the layouts and attribute values that change what it does.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

using Paths = std::vector<std::string>;

// Sorted by path, with a trailing slash on directories. Made() is compared with this as a whole
// vector, so a new output must go in at its sorted place, not at the end. The directories a
// scratch repository starts with, such as experiments/ and pkg/, are not listed, because only what
// a run adds counts.
const Paths kDemoLabTree = {
    "chaoslib/quelm/demo/",
    "chaoslib/quelm/demo/lib/",
    "chaoslib/quelm/demo/lib/demo.go",
    "experiments/lab/",
    "experiments/lab/demo/",
    "experiments/lab/demo/experiment/",
    "experiments/lab/demo/experiment/demo.go",
    "experiments/lab/demo/test/",
    "experiments/lab/demo/test/test.yml",
    "pkg/lab/",
    "pkg/lab/demo/",
    "pkg/lab/demo/environment/",
    "pkg/lab/demo/environment/environment.go",
    "pkg/lab/demo/types/",
    "pkg/lab/demo/types/types.go",
};

// Compared with the whole of standard output, so one extra line or a lost newline fails the tests
// that use it.
constexpr char kSuccess[] = "experiment created successfully\n";

// The scratch templates render to their own file name plus the name and category, so a destination
// filled from the wrong template shows up in the text. Note that test.yml comes from
// experiment_k8s_deployment.tmpl, the one pair whose names do not match.
TEST(ExperimentE2E, WritesTheFiveFilesFromTheirTemplates) {
  ScratchRepo repo;
  const ToolRun run = repo.Generate("experiment");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kSuccess);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(repo.Made(), kDemoLabTree);
  EXPECT_EQ(repo.Read("experiments/lab/demo/experiment/demo.go"), "experiment.tmpl: demo in lab\n");
  EXPECT_EQ(repo.Read("chaoslib/quelm/demo/lib/demo.go"), "chaoslib.tmpl: demo in lab\n");
  EXPECT_EQ(repo.Read("pkg/lab/demo/environment/environment.go"), "environment.tmpl: demo in lab\n");
  EXPECT_EQ(repo.Read("pkg/lab/demo/types/types.go"), "types.tmpl: demo in lab\n");
  EXPECT_EQ(repo.Read("experiments/lab/demo/test/test.yml"), "experiment_k8s_deployment.tmpl: demo in lab\n");

  struct stat st;
  ASSERT_EQ(::stat((repo / "pkg/lab/demo/types/types.go").c_str(), &st), 0);
  // st_mode also carries the file type, so the mask keeps the permission bits alone. The second
  // stat below reuses the same struct for a directory, which needs the execute bits to be entered.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_EQ(::stat((repo / "pkg/lab/demo/types").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// What the run leaves when the repository or the template set lacks a piece:
// the files before the failing one are written, nothing after it.
TEST(ExperimentE2E, StopsAtTheFirstFailure) {
  // Read together, the cases pin the order of a run: the experiment file, the chaoslib file, the
  // four package directories, environment.go, types.go and last test.yml. Moving a step in the
  // tool changes the leftovers expected here.
  const struct Case {
    std::string what;
    std::function<void(ScratchRepo&)> setup;
    std::string message;  // {root} stands for the repository root
    // Sorted like Made(), not in the order of creation: chaoslib/ comes first although the
    // experiment file is written before it. Paths that the setup itself adds must be listed too.
    Paths made;
  } cases[] = {
      {"no experiments directory",
       [](ScratchRepo& r) { ::rmdir((r / "experiments").c_str()); },
       "mkdir {root}/experiments/lab: no such file or directory",
       {}},
      {"no chaoslib/quelm directory",
       [](ScratchRepo& r) { ::rmdir((r / "chaoslib/quelm").c_str()); },
       "mkdir {root}/chaoslib/quelm/demo: no such file or directory",
       {"experiments/lab/", "experiments/lab/demo/", "experiments/lab/demo/experiment/",
        "experiments/lab/demo/experiment/demo.go"}},
      {"no pkg directory",
       [](ScratchRepo& r) { ::rmdir((r / "pkg").c_str()); },
       "mkdir {root}/pkg/lab: no such file or directory",
       {"chaoslib/quelm/demo/", "chaoslib/quelm/demo/lib/", "chaoslib/quelm/demo/lib/demo.go", "experiments/lab/",
        "experiments/lab/demo/", "experiments/lab/demo/experiment/", "experiments/lab/demo/experiment/demo.go"}},
      {"types template missing",
       [](ScratchRepo& r) { ::unlink((r.tool_dir() + "/templates/types.tmpl").c_str()); },
       "open ./templates/types.tmpl: no such file or directory",
       {"chaoslib/quelm/demo/", "chaoslib/quelm/demo/lib/", "chaoslib/quelm/demo/lib/demo.go", "experiments/lab/",
        "experiments/lab/demo/", "experiments/lab/demo/experiment/", "experiments/lab/demo/experiment/demo.go",
        "pkg/lab/", "pkg/lab/demo/", "pkg/lab/demo/environment/", "pkg/lab/demo/environment/environment.go",
        "pkg/lab/demo/types/"}},
      // All four package directories come before the first package file.
      {"environment template missing",
       [](ScratchRepo& r) { ::unlink((r.tool_dir() + "/templates/environment.tmpl").c_str()); },
       "open ./templates/environment.tmpl: no such file or directory",
       {"chaoslib/quelm/demo/", "chaoslib/quelm/demo/lib/", "chaoslib/quelm/demo/lib/demo.go", "experiments/lab/",
        "experiments/lab/demo/", "experiments/lab/demo/experiment/", "experiments/lab/demo/experiment/demo.go",
        "pkg/lab/", "pkg/lab/demo/", "pkg/lab/demo/environment/", "pkg/lab/demo/types/"}},
      {"a file where the test directory belongs",
       [](ScratchRepo& r) {
         // A plain file takes the name of the directory. The run gets past the existing name and
         // fails only when it opens test.yml beneath it, hence "open" and "not a directory" in the
         // message. The planted file appears in the expected list without a trailing slash.
         sys::testing::MakeDirsOrDie(r / "experiments/lab/demo");
         sys::testing::WriteFileOrDie(r / "experiments/lab/demo/test", "in the way");
       },
       "open {root}/experiments/lab/demo/test/test.yml: not a directory",
       {"chaoslib/quelm/demo/", "chaoslib/quelm/demo/lib/", "chaoslib/quelm/demo/lib/demo.go", "experiments/lab/",
        "experiments/lab/demo/", "experiments/lab/demo/experiment/", "experiments/lab/demo/experiment/demo.go",
        "experiments/lab/demo/test", "pkg/lab/", "pkg/lab/demo/", "pkg/lab/demo/environment/",
        "pkg/lab/demo/environment/environment.go", "pkg/lab/demo/types/", "pkg/lab/demo/types/types.go"}},
      {"no template set",
       [](ScratchRepo& r) {
         // With every template gone, the message names the one that is needed first. The three
         // directories for the experiment file are still left behind, since they are made before
         // its template is opened.
         for (const std::string& name : kTemplateNames) ::unlink((r.tool_dir() + "/templates/" + name).c_str());
       },
       "open ./templates/experiment.tmpl: no such file or directory",
       {"experiments/lab/", "experiments/lab/demo/", "experiments/lab/demo/experiment/"}},
      {"a template path that is a directory",
       [](ScratchRepo& r) {
         ::unlink((r.tool_dir() + "/templates/chaoslib.tmpl").c_str());
         // A directory can be opened for reading, but reading from it fails. That is why this
         // message starts with "read" where the missing templates give "open".
         sys::testing::MakeDirsOrDie(r.tool_dir() + "/templates/chaoslib.tmpl");
       },
       "read ./templates/chaoslib.tmpl: is a directory",
       {"chaoslib/quelm/demo/", "chaoslib/quelm/demo/lib/", "experiments/lab/", "experiments/lab/demo/",
        "experiments/lab/demo/experiment/", "experiments/lab/demo/experiment/demo.go"}},
      {"a template that does not parse",
       [](ScratchRepo& r) { r.WriteTemplate("experiment.tmpl", "line one\n{{if .Name}}unclosed"); },
       "template: experiment.tmpl:2: unexpected EOF",
       {"experiments/lab/", "experiments/lab/demo/", "experiments/lab/demo/experiment/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own repository, so what one run leaves cannot reach the next.
    ScratchRepo repo;
    c.setup(repo);
    const ToolRun run = repo.Generate("experiment");
    std::string message = c.message;
    // The root differs from one repository to the next, so it is filled in here; 6 is the length
    // of "{root}". Only the first occurrence is replaced, and messages about ./templates have none
    // and pass through unchanged.
    if (const std::size_t at = message.find("{root}"); at != std::string::npos) message.replace(at, 6, repo.root());
    EXPECT_EQ(run.status, 1);
    // The success line must not come out ahead of a failure, even when several files were already
    // written.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsFatalLine(run.err, message)) << run.err;
    EXPECT_EQ(repo.Made(), c.made);
  }
}

// The name becomes a directory under the category and also the stem of two files, while
// environment.go, types.go and test.yml keep fixed names. The cases take an equal name and
// category, spaces, and dots: "..." gives the file "....go", which is the name followed by ".go".
TEST(ExperimentE2E, NameAndCategoryShapeThePaths) {
  const struct Case {
    std::string name, category;
    Paths made;
  } cases[] = {
      {"lab", "lab",
       {"chaoslib/quelm/lab/", "chaoslib/quelm/lab/lib/", "chaoslib/quelm/lab/lib/lab.go", "experiments/lab/",
        "experiments/lab/lab/", "experiments/lab/lab/experiment/", "experiments/lab/lab/experiment/lab.go",
        "experiments/lab/lab/test/", "experiments/lab/lab/test/test.yml", "pkg/lab/", "pkg/lab/lab/",
        "pkg/lab/lab/environment/", "pkg/lab/lab/environment/environment.go", "pkg/lab/lab/types/",
        "pkg/lab/lab/types/types.go"}},
      {"my demo", "a b",
       {"chaoslib/quelm/my demo/", "chaoslib/quelm/my demo/lib/", "chaoslib/quelm/my demo/lib/my demo.go",
        "experiments/a b/", "experiments/a b/my demo/", "experiments/a b/my demo/experiment/",
        "experiments/a b/my demo/experiment/my demo.go", "experiments/a b/my demo/test/",
        "experiments/a b/my demo/test/test.yml", "pkg/a b/", "pkg/a b/my demo/", "pkg/a b/my demo/environment/",
        "pkg/a b/my demo/environment/environment.go", "pkg/a b/my demo/types/",
        "pkg/a b/my demo/types/types.go"}},
      // Not a parent element: an ordinary name.
      {"...", "..x",
       {"chaoslib/quelm/.../", "chaoslib/quelm/.../lib/", "chaoslib/quelm/.../lib/....go", "experiments/..x/",
        "experiments/..x/.../", "experiments/..x/.../experiment/", "experiments/..x/.../experiment/....go",
        "experiments/..x/.../test/", "experiments/..x/.../test/test.yml", "pkg/..x/", "pkg/..x/.../",
        "pkg/..x/.../environment/", "pkg/..x/.../environment/environment.go", "pkg/..x/.../types/",
        "pkg/..x/.../types/types.go"}},
  };
  for (const Case& c : cases) {
    // Quotes around both values keep names with spaces or dots readable in a failure.
    SCOPED_TRACE("name \"" + c.name + "\", category \"" + c.category + "\"");
    ScratchRepo repo;
    // The attributes have to be in place before the run, which reads them from the file.
    repo.WriteNameAndCategory(c.name, c.category);
    const ToolRun run = repo.Generate("experiment");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kSuccess);
    EXPECT_EQ(repo.Made(), c.made);
  }
}

TEST(ExperimentE2E, NulInNameIsRefusedByTheSystemNotCutShort) {
  ScratchRepo repo;
  // The doubled backslash puts the two characters \0 into the file; the YAML double-quoted string
  // then turns them into a single NUL byte.
  repo.WriteAttributes("name: \"a\\0b\"\ncategory: lab\n");
  const ToolRun run = repo.Generate("experiment");
  EXPECT_EQ(run.status, 1);
  // The length is passed because the constructor that takes only a pointer would stop at the NUL
  // and yield "a". The 3 counts a, NUL and b.
  const std::string name("a\0b", 3);
  // The NUL appears twice in the expected text, once in the directory and once in the file name,
  // so the message too must carry it uncut.
  EXPECT_TRUE(IsFatalLine(run.err, "open " + repo.root() + "/experiments/lab/" + name + "/experiment/" + name +
                                       ".go: invalid argument"))
      << run.err;
  // Had the name been cut at the NUL, "experiments/lab/a/" would be here as well. The category
  // directory stays because it is made before the name is used.
  EXPECT_EQ(repo.Made(), Paths{"experiments/lab/"});
}

// Both modes must refuse the same values with the same message, and before they make a directory.
TEST(ExperimentE2E, ParentElementsInNameOrCategoryAreRefused) {
  // An element equal to ".." is refused wherever it stands, even in "a/..", which climbs no higher
  // than where it began. From experiments/, "x/../../.." goes to experiments/x, back to
  // experiments, to the root and then above it. In the last case both values are bad and the name
  // is the one reported, with its tab written as \t; the raw strings keep that backslash as it is.
  const struct Case {
    std::string name, category, message;
  } cases[] = {
      {"../../../somewhere", "lab",
       R"(invalid name "../../../somewhere": a ".." path element would leave the repository)"},
      {"..", "lab", R"(invalid name "..": a ".." path element would leave the repository)"},
      {"a/..", "lab", R"(invalid name "a/..": a ".." path element would leave the repository)"},
      {"demo", "x/../../..", R"(invalid category "x/../../..": a ".." path element would leave the repository)"},
      {"demo", "..", R"(invalid category "..": a ".." path element would leave the repository)"},
      {"a\t/..", "..", R"(invalid name "a\t/..": a ".." path element would leave the repository)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.category);
    ScratchRepo repo;
    repo.WriteNameAndCategory(c.name, c.category);
    const ToolRun experiment = repo.Generate("experiment");
    EXPECT_EQ(experiment.status, 1);
    EXPECT_TRUE(IsFatalLine(experiment.err, c.message)) << experiment.err;
    // The chart run can share the repository because the refused experiment run must leave it
    // untouched; the tree check below covers both runs.
    const ToolRun chart = repo.Generate("chart");
    EXPECT_EQ(chart.status, 1);
    EXPECT_TRUE(IsFatalLine(chart.err, c.message)) << chart.err;
    EXPECT_EQ(repo.Made(), Paths{});
    // Made() looks inside the repository and would miss a directory made above it. From
    // experiments/lab, the three ".." of the first name lead to experiments, the root and the
    // root's parent, so "somewhere" would land outside.
    EXPECT_FALSE(sys::testing::Exists(repo.scratch() / "somewhere"));
  }
}

TEST(ExperimentE2E, SecondRunReplacesEveryFileAndLeavesOthersAlone) {
  ScratchRepo repo;
  ASSERT_EQ(repo.Generate("experiment").status, 0);
  // The old text is 25 bytes and the new one, "v2 demo", only 7, so a write that did not drop the
  // old contents would leave a tail behind. Mode 0600 differs from the 0644 of a new file, which
  // lets the check at the end tell a kept mode from a fresh one.
  sys::testing::WriteFileOrDie(repo / "experiments/lab/demo/experiment/demo.go", "a much longer older text\n", 0600);
  // This lies in the same experiment directory but belongs to the other mode, so an experiment run
  // must not clear or rewrite it.
  sys::testing::WriteFileOrDie(repo / "experiments/lab/demo/charts/rbac.yaml", "chart mode's\n");
  repo.WriteTemplate("experiment.tmpl", "v2 {{.Name}}");
  const ToolRun run = repo.Generate("experiment");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kSuccess);
  EXPECT_EQ(repo.Read("experiments/lab/demo/experiment/demo.go"), "v2 demo");
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/rbac.yaml"), "chart mode's\n");
  struct stat st;
  ASSERT_EQ(::stat((repo / "experiments/lab/demo/experiment/demo.go").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // replaced whole: its mode stays
}

// Runs started together on one fresh tree, as a script or an editor may
// start them, make the same directories at the same moment: every run
// succeeds and leaves what the same runs leave one after another. (Chart
// runs at once are safe_writes_e2e_test's.)
TEST(ExperimentE2E, RunsAtOnceOnOneFreshTree) {
  // The small groups get 40 rounds and the large ones 10, so the first case makes 80 runs at once
  // in pairs and the third makes 200 in groups of twenty.
  const struct Case {
    std::string what;
    int experiments;
    bool chart;
    int rounds;  // a race shows in some rounds only
  } cases[] = {
      {"two experiments", 2, false, 40},
      {"an experiment and a chart", 1, true, 40},
      {"twenty experiments", 20, false, 10},
      {"nineteen experiments and a chart", 19, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> modes(static_cast<std::size_t>(c.experiments), "experiment");
    // The chart goes second, between experiments when there are several. This needs at least one
    // experiment in the case, since begin() + 1 would lie past the end of an empty vector.
    if (c.chart) modes.insert(modes.begin() + 1, "chart");
    // The reference for the whole case: the same runs in the same order, but one after another. It
    // is built once and compared with each round.
    ScratchRepo one_by_one;
    for (const std::string& mode : modes) ASSERT_EQ(one_by_one.Generate(mode).status, 0);
    for (int round = 0; round < c.rounds; ++round) {
      // A fresh tree for each round, because the runs compete to make a directory only while it
      // does not exist yet.
      ScratchRepo repo;
      std::vector<std::pair<std::vector<std::string>, ToolOptions>> runs;
      runs.reserve(modes.size());
      for (const std::string& mode : modes) {
        runs.push_back({{"generate", mode, "-f", "attribute.yaml"}, ToolOptions().In(repo.tool_dir())});
      }
      // Results are matched to runs by index, so results[i] is judged by modes[i] below.
      const std::vector<ToolRun> results = RunToolsAtOnce(runs);
      for (std::size_t i = 0; i < modes.size(); ++i) {
        ASSERT_EQ(results[i].status, 0) << "round " << round << ", run " << i << ": " << results[i].err;
        EXPECT_EQ(results[i].out, modes[i] + " created successfully\n");
        EXPECT_EQ(results[i].err, "");
      }
      // An assertion rather than an expectation: comparing file contents makes sense only once
      // both trees hold the same paths, and one broken round is enough to stop.
      ASSERT_EQ(repo.Made(), one_by_one.Made());
      for (const std::string& path : repo.Made()) {
        // Paths that end in a slash are directories and have no contents to compare.
        if (!path.ends_with("/")) {
          EXPECT_EQ(repo.Read(path), one_by_one.Read(path)) << path;
        }
      }
    }
  }
}

TEST(ExperimentE2E, TemplateFailingHalfwayTouchesNoFile) {
  ScratchRepo repo;
  ASSERT_EQ(repo.Generate("experiment").status, 0);
  // Text that no template produces, so that an untouched file can be told from one written again.
  sys::testing::WriteFileOrDie(repo / "pkg/lab/demo/types/types.go", "old types\n");
  // The template parses and fails only when it is executed. By then "package types\n// demo " has
  // been rendered, and this partial text must not reach types.go.
  repo.WriteTemplate("types.tmpl", "package types\n// {{.Name}} {{.Nope}} tail\n");
  ::unlink((repo / "experiments/lab/demo/test/test.yml").c_str());
  // environment.go is written before types.go, so its new text must arrive although the run fails
  // later.
  repo.WriteTemplate("environment.tmpl", "env {{.Name}}\n");
  const ToolRun run = repo.Generate("experiment");
  EXPECT_EQ(run.status, 1);
  // In 2:15 the column counts from 0: the second line of the template has 15 bytes before ".Nope",
  // namely 3 for "// ", 9 for "{{.Name}}", 1 for the space and 2 for the braces.
  EXPECT_TRUE(IsFatalLine(run.err,
                          "template: types.tmpl:2:15: executing \"types.tmpl\" at <.Nope>: can't evaluate field Nope "
                          "in type types.Experiment"))
      << run.err;
  EXPECT_EQ(repo.Read("pkg/lab/demo/environment/environment.go"), "env demo\n");
  EXPECT_EQ(repo.Read("pkg/lab/demo/types/types.go"), "old types\n");
  // Removed before the run; as test.yml comes after types.go, its absence shows that the run
  // stopped at the failure.
  EXPECT_FALSE(sys::testing::Exists(repo / "experiments/lab/demo/test/test.yml"));

  // A missing output is not created either.
  ::unlink((repo / "pkg/lab/demo/types/types.go").c_str());
  EXPECT_EQ(repo.Generate("experiment").status, 1);
  EXPECT_FALSE(sys::testing::Exists(repo / "pkg/lab/demo/types/types.go"));
}

TEST(ExperimentE2E, TemplatesWithoutActionsAndEmptyOnesAreCopiedByteForByte) {
  ScratchRepo repo;
  // The carriage return and the missing final newline are there to catch line-ending conversion
  // and an added newline.
  const std::string verbatim = "no actions here\r\nno newline at the end";
  repo.WriteTemplate("experiment.tmpl", verbatim);
  // An empty template is not skipped: its destination must still be written, which empties the old
  // file prepared below.
  repo.WriteTemplate("chaoslib.tmpl", "");
  sys::testing::MakeDirsOrDie(repo / "chaoslib/quelm/demo/lib");
  sys::testing::WriteFileOrDie(repo / "chaoslib/quelm/demo/lib/demo.go", "to be emptied");
  ASSERT_EQ(repo.Generate("experiment").status, 0);
  EXPECT_EQ(repo.Read("experiments/lab/demo/experiment/demo.go"), verbatim);
  EXPECT_EQ(repo.Read("chaoslib/quelm/demo/lib/demo.go"), "");
}

TEST(ExperimentE2E, AttributeFileProblemsChangeNothing) {
  ScratchRepo repo;
  // Run directly rather than through Generate() so that -f can name a file that does not exist.
  // The relative path is repeated in the message as it was given.
  const ToolRun missing = RunTool({"generate", "experiment", "-f", "nope.yaml"}, ToolOptions().In(repo.tool_dir()));
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(IsFatalLine(missing.err, "Unable to read the yaml file, err: open nope.yaml: no such file or directory"))
      << missing.err;
  repo.WriteAttributes("name: [unclosed\n");
  const ToolRun broken = repo.Generate("experiment");
  EXPECT_EQ(broken.status, 1);
  // Only the start of the message is checked, because what follows is the parser's own account of
  // the bad YAML.
  EXPECT_TRUE(broken.err.find("error: Unable to unmarshal, err: ") != std::string::npos) << broken.err;
  EXPECT_EQ(repo.Made(), Paths{});
}

TEST(ExperimentE2E, RootIsFoundOnThePathInPwd) {
  // {scratch}/real/repo is the checkout; {scratch}/alt/dg links to its tool
  // directory. Through the link the grandparent is {scratch} itself.
  ScratchRepo repo;
  const std::string scratch = repo.root().substr(0, repo.root().rfind('/'));
  sys::testing::MakeDirsOrDie(scratch + "/alt");
  // The directories a run expects to find are made in the scratch directory too, so that it can
  // pass for a repository root and a run that goes there succeeds.
  for (const char* dir : {"experiments", "chaoslib/quelm", "pkg"}) sys::testing::MakeDirsOrDie(scratch + "/" + dir);
  ASSERT_EQ(::symlink(repo.tool_dir().c_str(), (scratch + "/alt/dg").c_str()), 0);

  // The system reports a working directory with its links resolved, so only PWD still holds the
  // spelling through alt/dg. Two levels up from that spelling is the scratch directory; two levels
  // up from the real directory is the repository.
  const ToolRun through_link = repo.Generate("experiment", {}, ToolOptions().In(scratch + "/alt/dg"));
  EXPECT_EQ(through_link.status, 0) << through_link.err;
  EXPECT_EQ(sys::testing::ReadFileOrMissing(scratch + "/experiments/lab/demo/experiment/demo.go"),
            "experiment.tmpl: demo in lab\n");
  // The checkout that the link points into must stay untouched, which shows that the root came
  // from the spelling and not from the resolved directory.
  EXPECT_EQ(repo.Made(), Paths{});

  // PWD naming another directory is not believed.
  const ToolRun stale =
      repo.Generate("experiment", {}, ToolOptions().In(repo.tool_dir()).Env("PWD", scratch + "/alt").KeepPwd());
  // PWD names alt while the run stands in the tool directory. The two are not the same directory,
  // so the root is taken from where the run really is.
  EXPECT_EQ(stale.status, 0) << stale.err;
  EXPECT_EQ(repo.Made(), kDemoLabTree);
}

TEST(ExperimentE2E, RemovedWorkingDirectoryIsReported) {
  ScratchRepo repo;
  const std::string doomed = repo.tool_dir() + "/doomed";
  sys::testing::MakeDirsOrDie(doomed);
  // The attribute file is given by its absolute path, since a relative one could not be looked up
  // from a directory that is gone. The failure is then about the working directory and not about
  // the file.
  const ToolRun run = RunTool({"generate", "experiment", "-f", repo.tool_dir() + "/attribute.yaml"},
                              ToolOptions().In(doomed).RemoveCwd());
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsFatalLine(run.err, "getwd: no such file or directory")) << run.err;
  EXPECT_EQ(repo.Made(), Paths{});
}

TEST(ExperimentE2E, ShippedTemplatesMakeTheFiveFiles) {
  ScratchRepo repo;
  repo.UseShippedTemplates();
  const ToolRun run = repo.Generate("experiment");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kSuccess);
  EXPECT_EQ(repo.Made(), kDemoLabTree);
  for (const char* file : {"experiments/lab/demo/experiment/demo.go", "chaoslib/quelm/demo/lib/demo.go",
                           "pkg/lab/demo/environment/environment.go", "pkg/lab/demo/types/types.go",
                           "experiments/lab/demo/test/test.yml"}) {
    // The tree check has already shown that the files exist; this adds that none is empty. The
    // text itself is left open so that the shipped templates can change without a change here.
    EXPECT_NE(repo.Read(file), "") << file;
  }
  EXPECT_NE(repo.Read("experiments/lab/demo/experiment/demo.go").find("demo"), std::string::npos);
}

}  // namespace
}  // namespace e2e
