// The in-process cp of the WebAssembly build against the system's own cp,
// case by case: the same status, messages, bytes and modes.

#include "sys/cp_emulation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "sys/process.h"
#include "sys/test_support.h"

namespace sys {
namespace {

struct Outcome {
  int status = 0;
  std::string err;
  std::string dest_bytes;
  mode_t dest_mode = 0;
};

// A case: its files in a fresh folder, then cp with arguments below it.
struct Case {
  std::string what;
  std::function<void(const testing::ScratchDir&)> setup;
  std::vector<std::string> args;  // relative to the folder, as given to cp
  std::string dest;               // the file whose bytes and mode are compared
};

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

Outcome Observe(const Case& c, const std::function<int(const std::vector<std::string>&, std::string*)>& cp) {
  testing::ScratchDir dir;
  c.setup(dir);
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(arg.empty() ? arg : dir / arg);
  Outcome o;
  o.status = cp(args, &o.err);
  // The folder's own name differs between the two runs.
  for (std::size_t at; (at = o.err.find(dir.path())) != std::string::npos;) o.err.replace(at, dir.path().size(), "DIR");
  if (!c.dest.empty()) {
    o.dest_bytes = testing::ReadFileOrMissing(dir / c.dest);
    o.dest_mode = ModeOf(dir / c.dest);
  }
  return o;
}

int SystemCp(const std::vector<std::string>& args, std::string* err) {
  CapturedOutput output;
  const errors::Error failed = RunProgram("cp", args, &output);
  *err = output.err;
  return failed ? 1 : 0;
}

int Emulated(const std::vector<std::string>& args, std::string* err) { return EmulateCp(args, err); }

void Source(const testing::ScratchDir& dir) { testing::WriteFileOrDie(dir / "src.png", "\x89PNG bytes", 0755); }

TEST(CpEmulation, ReadsAsTheSystemsCp) {
  std::string path;
  if (LookPath("cp", &path)) GTEST_SKIP() << "no cp on PATH to compare with";
  const Case cases[] = {
      {"a new file takes the source's mode less the umask", Source, {"src.png", "new.png"}, "new.png"},
      {"an existing file keeps its mode",
       [](const testing::ScratchDir& d) {
         Source(d);
         testing::WriteFileOrDie(d / "old.png", "old contents that are longer", 0600);
       },
       {"src.png", "old.png"}, "old.png"},
      {"into a folder under the source's name",
       [](const testing::ScratchDir& d) {
         Source(d);
         testing::MakeDirsOrDie(d / "icons");
       },
       {"src.png", "icons"}, "icons/src.png"},
      {"no source", [](const testing::ScratchDir&) {}, {"gone.png", "new.png"}, "new.png"},
      {"a folder as source", [](const testing::ScratchDir& d) { testing::MakeDirsOrDie(d / "src"); },
       {"src", "new.png"}, ""},
      {"no folder for the destination", Source, {"src.png", "missing/new.png"}, ""},
      {"a file where a folder should be",
       [](const testing::ScratchDir& d) {
         Source(d);
         testing::WriteFileOrDie(d / "file", "x");
       },
       {"src.png", "file/new.png"}, ""},
      {"the same file", Source, {"src.png", "src.png"}, "src.png"},
      {"a folder in the way of the copy",
       [](const testing::ScratchDir& d) {
         Source(d);
         testing::MakeDirsOrDie(d / "icons/src.png");
       },
       {"src.png", "icons"}, ""},
      {"quoted names",
       [](const testing::ScratchDir& d) { testing::MakeDirsOrDie(d / "it's"); },
       {"it's", "a\nb"}, ""},
      {"more quoted names", [](const testing::ScratchDir&) {}, {"say \"$x\" it's", "x"}, ""},
      {"no destination", Source, {"src.png"}, ""},
      {"no operand", [](const testing::ScratchDir&) {}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome want = Observe(c, SystemCp);
    const Outcome got = Observe(c, Emulated);
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.err, want.err);
    EXPECT_EQ(got.dest_bytes, want.dest_bytes);
    EXPECT_EQ(got.dest_mode, want.dest_mode);
  }
}

// Names quoted as the locale shows them: UTF-8 characters as they are in a
// UTF-8 locale, escaped in C; stray bytes and control characters escaped in both.
TEST(CpEmulation, QuotesNamesAsTheLocaleShowsThem) {
  std::string path;
  if (LookPath("cp", &path)) GTEST_SKIP() << "no cp on PATH to compare with";
  const std::string names[] = {"\xc3\xa9 x", "\xc3\xa9", "a\tb", "\xff", "x\xff\xfey", "a\n\nb", "plain"};
  for (const char* locale : {"C", "C.UTF-8"}) {
    const testing::ScopedEnv all("LC_ALL", locale);
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(locale) + " " + name);
      const Case c{"", [](const testing::ScratchDir&) {}, {name, "new.png"}, ""};
      const Outcome want = Observe(c, SystemCp);
      const Outcome got = Observe(c, Emulated);
      EXPECT_EQ(got.err, want.err);
    }
  }
}

}  // namespace
}  // namespace sys
