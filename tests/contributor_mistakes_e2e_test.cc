// The mistakes a contributor makes every day, run as a whole process in
// scratch repositories: none may end in "created successfully" or status 0,
// and none may lose what is already there. Status 2 is a command-line error
// (nothing read, nothing made), status 1 a refused or failed generation
// (the fatal line).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

using Paths = std::vector<std::string>;

struct Mistake {
  std::string what;
  std::function<void(ScratchRepo&)> setup;  // may be empty
  std::vector<std::string> args;            // from the tool directory
  int status;
  // Status 1: the fatal line's message; 2: how standard error begins. In
  // both "{root}" stands for the repository root.
  std::string err;
  // ScratchRepo::Made() afterwards; std::nullopt: as the setup left it.
  std::optional<Paths> made;
  // Files below the root that must hold exactly this afterwards.
  std::map<std::string, std::string> files = {};
};

std::string WithRoot(std::string text, const ScratchRepo& repo) {
  for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, repo.root());
  return text;
}

// Runs each case in a fresh repository, with `options` for the tool.
void ExpectOutcomes(const std::vector<Mistake>& cases, const ToolOptions& options = {}) {
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchRepo repo;
    if (c.setup) c.setup(repo);
    if (options.unprivileged) {
      if (const std::string why = repo.GiveToUnprivilegedUser(); !why.empty()) GTEST_SKIP() << why;
    }
    const Paths before = repo.Made();
    ToolOptions in_tool_dir = options;
    in_tool_dir.cwd = repo.tool_dir();
    const ToolRun run = RunTool(c.args, in_tool_dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string err = WithRoot(c.err, repo);
    if (c.status == 0) {
      EXPECT_NE(run.out.find("created successfully\n"), std::string::npos) << run.out;
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(c.status == 1 ? IsFatalLine(run.err, err) : run.err.starts_with(err)) << run.err;
    }
    EXPECT_EQ(repo.Made(), c.made.value_or(before));
    for (const auto& [path, text] : c.files) EXPECT_EQ(repo.Read(path), text) << path;
  }
}

const std::vector<std::string> kExperiment = {"generate", "experiment", "-f", "attribute.yaml"};
const std::vector<std::string> kChart = {"generate", "chart", "-f", "attribute.yaml"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

void Attributes(ScratchRepo& repo, std::string_view yaml) { repo.WriteAttributes(yaml); }

// `name: x` generated in category `a`, then the attribute file says `b`.
void XInAThenB(ScratchRepo& repo) {
  repo.WriteNameAndCategory("x", "a");
  ASSERT_EQ(repo.Generate("experiment").status, 0);
  repo.WriteNameAndCategory("x", "b");
}

// What `generate experiment` makes for `name` in `category`.
Paths SourcesOf(const std::string& name, const std::string& category) {
  const std::string exp = "experiments/" + category + "/" + name + "/";
  const std::string pkg = "pkg/" + category + "/" + name + "/";
  Paths paths = {"chaoslib/quelm/" + name + "/",
                 "chaoslib/quelm/" + name + "/lib/",
                 "chaoslib/quelm/" + name + "/lib/" + name + ".go",
                 "experiments/" + category + "/",
                 exp,
                 exp + "experiment/",
                 exp + "experiment/" + name + ".go",
                 exp + "test/",
                 exp + "test/test.yml",
                 "pkg/" + category + "/",
                 pkg,
                 pkg + "environment/",
                 pkg + "environment/environment.go",
                 pkg + "types/",
                 pkg + "types/types.go"};
  std::sort(paths.begin(), paths.end());
  return paths;
}

const Paths kXInA = SourcesOf("x", "a");

Paths Plus(Paths paths, const Paths& more) {
  paths.insert(paths.end(), more.begin(), more.end());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// What `generate chart -t category` makes for `name: x` in category `b`.
const Paths kXChartsInB = {"experiments/b/",
                           "experiments/b/x/",
                           "experiments/b/x/charts/",
                           "experiments/b/x/charts/b.chartserviceversion.yaml",
                           "experiments/b/x/charts/b.package.yaml",
                           "experiments/b/x/charts/icons/",
                           "experiments/b/x/charts/icons/b.png"};

const char kNoName[] = "the attribute file gives no name";
const char kNoCategory[] = "the attribute file gives no category";

TEST(ContributorMistakesE2E, NoneEndsInSuccess) {
  const std::string badType = R"(: want "all", "category" or "experiment")";
  ExpectOutcomes({
      // Command-line errors: status 2, so that `quelm-sdk ... && next-step` stops.
      {"no -f", {}, {"generate", "experiment"}, 2, "Error: required flag(s) \"file\" not set\n", Paths{}},
      {"an unknown flag", {}, With(kExperiment, {"--bogus"}), 2, "Error: unknown flag: --bogus\n", Paths{}},
      {"a mistyped command", {}, {"genrate", "experiment", "-f=attribute.yaml"}, 2,
       "Error: unknown command \"genrate\" for \"quelm-sdk\"\n", Paths{}},
      {"a stray word", {}, With(kExperiment, {"now"}), 2, "Error: accepts at most 0 arg(s), received 1\n", Paths{}},
      {"a flag without its value", {}, {"generate", "chart", "-f"}, 2, "Error: flag needs an argument: 'f' in -f\n",
       Paths{}},
      {"an unknown help topic", {}, {"help", "experiments"}, 2, "Unknown help topic [`experiments`]\n", Paths{}},
      // A chart type that names no chart: refused before anything is made.
      {"-t experiments", {}, With(kChart, {"-t", "experiments"}), 1, "invalid chart type \"experiments\"" + badType,
       Paths{}},
      {"-t Experiment", {}, With(kChart, {"-t", "Experiment"}), 1, "invalid chart type \"Experiment\"" + badType,
       Paths{}},
      {"--type=", {}, With(kChart, {"--type="}), 1, "invalid chart type \"\"" + badType, Paths{}},
      // No name or category: no hidden ".go" files, nothing straight in experiments/.
      {"name: misspelt", [](ScratchRepo& r) { Attributes(r, "Name: demo\ncategory: lab\n"); }, kExperiment, 1,
       kNoName, Paths{}},
      {"no name, chart mode", [](ScratchRepo& r) { Attributes(r, "category: lab\n"); }, kChart, 1, kNoName, Paths{}},
      {"an empty attribute file", [](ScratchRepo& r) { Attributes(r, ""); }, kExperiment, 1, kNoName, Paths{}},
      {"no category", [](ScratchRepo& r) { Attributes(r, "name: demo\n"); }, kExperiment, 1, kNoCategory, Paths{}},
      {"no category, chart mode", [](ScratchRepo& r) { Attributes(r, "name: demo\ncategory:\n"); }, kChart, 1,
       kNoCategory, Paths{}},
      // One chaos library per name: the first experiment keeps its own.
      {"a name that another category uses", XInAThenB, kExperiment, 1,
       "name \"x\" is already used by experiments/a/x: its chaos library chaoslib/quelm/x would be overwritten", kXInA,
       {{"chaoslib/quelm/x/lib/x.go", "chaoslib.tmpl: x in a\n"}}},
      {"the same name in its own category again",
       [](ScratchRepo& r) {
         XInAThenB(r);
         r.WriteNameAndCategory("x", "a");
       },
       kExperiment, 0, "", kXInA},
      {"a name that another category uses, chart mode", XInAThenB, With(kChart, {"-t", "category"}), 0, "",
       Plus(kXInA, kXChartsInB)},
      // Charts bring no chaos library: they claim no name.
      {"the own category again after a chart in another",
       [](ScratchRepo& r) {
         XInAThenB(r);
         ASSERT_EQ(r.Generate("chart", {"-t", "category"}).status, 0);
         r.WriteTemplate("chaoslib.tmpl", "v2 {{.Name}} in {{.Category}}");
         r.WriteNameAndCategory("x", "a");
       },
       kExperiment, 0, "", Plus(kXInA, kXChartsInB), {{"chaoslib/quelm/x/lib/x.go", "v2 x in a"}}},
      {"a third category after a chart in another",
       [](ScratchRepo& r) {
         XInAThenB(r);
         ASSERT_EQ(r.Generate("chart", {"-t", "category"}).status, 0);
         r.WriteNameAndCategory("x", "c");
       },
       kExperiment, 1,
       "name \"x\" is already used by experiments/a/x: its chaos library chaoslib/quelm/x would be overwritten",
       std::nullopt, {{"chaoslib/quelm/x/lib/x.go", "chaoslib.tmpl: x in a\n"}}},
      // A directory that cannot be made names its own cause.
      {"no experiments/", [](ScratchRepo& r) { ::rmdir((r / "experiments").c_str()); }, kExperiment, 1,
       "mkdir {root}/experiments/lab: no such file or directory", Paths{}},
      {"an endless attribute file", {}, {"generate", "experiment", "-f", "/dev/zero"}, 1,
       "Unable to read the yaml file, err: read /dev/zero: file too large (limit 64 MiB)", Paths{}},
  });
}

// A name or category that is not one folder name would write one level too
// high (".": hidden "..go" files, or no category level), nest below another
// folder, or start at the root: refused in both modes before anything is
// made, after the missing ones and before the chart type. A ".." element
// keeps its own refusal, first of all.
TEST(ContributorMistakesE2E, NamesThatAreNotOneFolder) {
  const std::string reason = R"(: it must be a single folder name, not "." and without "/")";
  auto named = [](const std::string& name, const std::string& category) {
    return [name, category](ScratchRepo& r) { r.WriteNameAndCategory(name, category); };
  };
  std::vector<Mistake> cases;
  for (const std::string value : {".", "/", "a/b", "./x"}) {
    for (const bool inName : {true, false}) {
      const std::string what = std::string(inName ? "name" : "category") + " \"" + value + "\"";
      const auto setup = inName ? named(value, "lab") : named("demo", value);
      std::string refusal = "invalid " + what;
      refusal += reason;
      cases.push_back({what, setup, kExperiment, 1, refusal, Paths{}});
      cases.push_back({what + ", chart mode", setup, kChart, 1, refusal, Paths{}});
      cases.push_back({what + ", before the chart type", setup, With(kChart, {"-t", "bogus"}), 1, refusal, Paths{}});
    }
  }
  const std::vector<Mistake> order = {
      {"name first", named("a/b", "."), kExperiment, 1, R"(invalid name "a/b")" + reason, Paths{}},
      {"a \"..\" element first of all", named("a/b", "../c"), kChart, 1,
       R"(invalid category "../c": a ".." path element would leave the repository)", Paths{}},
      {"no name before", named("", "a/b"), kExperiment, 1, kNoName, Paths{}},
      {"no category before", named("./x", ""), kChart, 1, kNoCategory, Paths{}},
      // Dots and spaces at either end make ordinary names.
      {"\".x\" in \"x.\"", named(".x", "x."), kExperiment, 0, "", SourcesOf(".x", "x.")},
      {"\"x \" in \" .x\"", named("x ", " .x"), kExperiment, 0, "", SourcesOf("x ", " .x")},
  };
  cases.insert(cases.end(), order.begin(), order.end());
  ExpectOutcomes(cases);
}

// Root passes every mode check; these run as an unprivileged user.
TEST(ContributorMistakesE2E, WhatTheUserMayNotWrite) {
  auto chmod = [](const ScratchRepo& r, const char* path, mode_t mode) {
    ASSERT_EQ(::chmod((r / path).c_str(), mode), 0) << path;
  };
  ExpectOutcomes(
      {
          {"an unreadable attribute file",
           [&](ScratchRepo& r) { chmod(r, "contribute/developer-guide/attribute.yaml", 0000); }, kExperiment, 1,
           "Unable to read the yaml file, err: open attribute.yaml: permission denied", Paths{}},
          {"an unwritable experiments/", [&](ScratchRepo& r) { chmod(r, "experiments", 0555); }, kExperiment, 1,
           "mkdir {root}/experiments/lab: permission denied", Paths{}},
          {"an unwritable chaoslib/quelm", [&](ScratchRepo& r) { chmod(r, "chaoslib/quelm", 0555); }, kExperiment, 1,
           "mkdir {root}/chaoslib/quelm/demo: permission denied",
           Paths{"experiments/lab/", "experiments/lab/demo/", "experiments/lab/demo/experiment/",
                 "experiments/lab/demo/experiment/demo.go"}},
          {"an unwritable experiment root, chart mode",
           [&](ScratchRepo& r) {
             sys::testing::MakeDirsOrDie(r / "experiments/lab/demo");
             chmod(r, "experiments/lab/demo", 0555);
           },
           kChart, 1, "mkdir {root}/experiments/lab/demo/charts: permission denied", std::nullopt},
          {"a read-only generated file",
           [&](ScratchRepo& r) {
             ASSERT_EQ(r.Generate("experiment").status, 0);
             sys::testing::WriteFileOrDie(r / "experiments/lab/demo/experiment/demo.go", "the contributor's work\n",
                                          0444);
           },
           kExperiment, 1, "open {root}/experiments/lab/demo/experiment/demo.go: permission denied", std::nullopt,
           {{"experiments/lab/demo/experiment/demo.go", "the contributor's work\n"}}},
      },
      ToolOptions().Unprivileged());
}

TEST(ContributorMistakesE2E, AReadOnlyFileSystem) {
  if (const std::string why = WhyNoReadOnlyBindMount(); !why.empty()) GTEST_SKIP() << why;
  // The bind mount covers the whole repository; the tool only reads its own
  // directory.
  for (const bool generated_before : {false, true}) {
    SCOPED_TRACE(generated_before ? "over a generated tree" : "fresh");
    ScratchRepo repo;
    if (generated_before) {
      ASSERT_EQ(repo.Generate("experiment").status, 0);
    }
    const Paths before = repo.Made();
    const ToolRun run = repo.Generate("experiment", {}, ToolOptions().ReadOnly(repo.root()));
    EXPECT_EQ(run.status, 1);
    // Fresh, the first directory cannot be made; over a generated tree, the
    // first file cannot be rewritten.
    const std::string want = generated_before
                                 ? "open " + repo.root() + "/experiments/lab/demo/experiment/demo.go: read-only file system"
                                 : "mkdir " + repo.root() + "/experiments/lab: read-only file system";
    EXPECT_TRUE(IsFatalLine(run.err, want))
        << run.err;
    EXPECT_EQ(repo.Made(), before);
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Too little memory ends in the fatal line and status 1, never in an abort.
TEST(ContributorMistakesE2E, InputBiggerThanMemory) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than these limits allow";
  if (const std::string why = WhyNoAddressSpaceLimit(); !why.empty()) GTEST_SKIP() << why;
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::vector<std::string> fromDevZero = {"generate", "experiment", "-f", "/dev/zero"};
  const struct {
    std::string what;
    std::size_t limit;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // Too little to reach the read limit: the allocation fails first.
      {"an endless file, 48 MiB", 48 * kMiB, fromDevZero, "out of memory"},
      {"an endless file, 256 MiB", 256 * kMiB, fromDevZero,
       "Unable to read the yaml file, err: read /dev/zero: file too large (limit 64 MiB)"},
      // Read whole, then too big for the YAML reader's own buffers: no
      // syntax error is made up for it.
      {"a 60 MiB scalar, 100 MiB", 100 * kMiB, {"generate", "experiment", "-f", "big.yaml"}, "out of memory"},
  };
  ScratchRepo repo;
  sys::testing::WriteFileOrDie(repo.tool_dir() + "/big.yaml",
                               "name: demo\ncategory: lab\ndescription: " + std::string(60 * kMiB, 'x') + "\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = RunTool(c.args, ToolOptions().In(repo.tool_dir()).AddressSpaceLimit(c.limit));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsFatalLine(run.err, c.message)) << run.err;
    EXPECT_EQ(repo.Made(), Paths{});
  }

  // A template whose output outgrows the limit, and one too big to read.
  const Paths experimentDirs = {"experiments/lab/", "experiments/lab/demo/", "experiments/lab/demo/experiment/"};
  ScratchRepo greedy;
  greedy.WriteTemplate("experiment.tmpl", "{{range 30000000}}xxxxxxxxxx{{end}}");
  const ToolRun run = greedy.Generate("experiment", {}, ToolOptions().AddressSpaceLimit(256 * kMiB));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsFatalLine(run.err,
                          "template: experiment.tmpl:1:8: executing \"experiment.tmpl\" at <30000000>: output too "
                          "large for memory"))
      << run.err;
  EXPECT_EQ(greedy.Made(), experimentDirs);

  ScratchRepo huge;
  ASSERT_EQ(::truncate((huge.tool_dir() + "/templates/experiment.tmpl").c_str(), 64 * kMiB + 1), 0);
  const ToolRun read = huge.Generate("experiment", {}, ToolOptions().AddressSpaceLimit(256 * kMiB));
  EXPECT_EQ(read.status, 1);
  EXPECT_TRUE(IsFatalLine(read.err, "read ./templates/experiment.tmpl: file too large (limit 64 MiB)")) << read.err;
  EXPECT_EQ(huge.Made(), experimentDirs);
}

}  // namespace
}  // namespace e2e
