#include "generate_experiment/render.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "errors/error_matchers.h"
#include "sys/interrupts.h"
#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::Exists;
using sys::testing::ReadFileOrMissing;
using sys::testing::ScopedChdir;
using sys::testing::ScratchDir;
using sys::testing::WriteFileOrDie;

class GenerateFileTest : public ::testing::Test {
 protected:
  // in_ takes its path from scratch_, so scratch_ has to be declared before it. The reverse order
  // of destruction then ends in_ while the directory object still exists.
  GenerateFileTest() : in_(scratch_.path()) {
    experiment_.Name = "demo";
    experiment_.Category = "lab";
    sys::testing::MakeDirsOrDie(scratch_ / "templates");
    sys::testing::MakeDirsOrDie(scratch_ / "out");
  }
  // Rewrites the same template file on each call, then renders it, so one test can render several
  // texts in turn.
  errors::Error Render(std::string_view text, const std::string& output = "out/file") {
    WriteFileOrDie(scratch_ / "templates/t.tmpl", text);
    return generateFile(experiment_, output, "./templates/t.tmpl");
  }
  ScratchDir scratch_;
  ScopedChdir in_;
  types::Experiment experiment_;
};

TEST_F(GenerateFileTest, WritesTheRenderedText) {
  EXPECT_THAT(Render("{{.Name}} in {{.Category}}\n"), errors::IsOk());
  EXPECT_EQ(ReadFileOrMissing("out/file"), "demo in lab\n");
  // Text without actions must come through byte for byte, with its carriage return and without an
  // added final newline.
  const std::string verbatim = "no actions\r\n\tno final newline";
  EXPECT_THAT(Render(verbatim), errors::IsOk());
  EXPECT_EQ(ReadFileOrMissing("out/file"), verbatim);
  EXPECT_THAT(Render(""), errors::IsOk());
  EXPECT_EQ(ReadFileOrMissing("out/file"), "");
}

TEST_F(GenerateFileTest, NewFilesGet0644LessTheUmaskAndOldOnesKeepTheirMode) {
  const mode_t old_mask = ::umask(077);
  // 0644 without the bits of 077 leaves 0600, which is checked below.
  EXPECT_THAT(Render("x"), errors::IsOk());
  ::umask(old_mask);
  struct stat st;
  ASSERT_EQ(::stat("out/file", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The old text is longer than the new one, so any bytes left by a missing truncation would show.
  WriteFileOrDie("out/old", "a longer old text", 0640);
  EXPECT_THAT(Render("new", "out/old"), errors::IsOk());
  EXPECT_EQ(ReadFileOrMissing("out/old"), "new");
  ASSERT_EQ(::stat("out/old", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(GenerateFileTest, FailureBeforeTheWriteTouchesNothing) {
  WriteFileOrDie("out/old", "old");
  // The first field renders before the second fails, so partial output exists by then and must not
  // reach the file. Column 12 is the offset of ".Missing", counted from 0.
  EXPECT_EQ(Render("{{.Name}} {{.Missing}}", "out/old").message(),
            "template: t.tmpl:1:12: executing \"t.tmpl\" at <.Missing>: can't evaluate field Missing in type "
            "types.Experiment");
  EXPECT_EQ(ReadFileOrMissing("out/old"), "old");
  EXPECT_THAT(Render("{{.Name}} {{.Missing}}", "out/new"), ::testing::Not(errors::IsOk()));
  EXPECT_FALSE(Exists("out/new"));
  EXPECT_EQ(Render("{{.Name", "out/new").message(), "template: t.tmpl:1: unclosed action");
  EXPECT_FALSE(Exists("out/new"));
}

TEST_F(GenerateFileTest, MessagesNameThePathsAsGiven) {
  EXPECT_EQ(generateFile(experiment_, "out/file", "./templates/none.tmpl").message(),
            "open ./templates/none.tmpl: no such file or directory");
  EXPECT_EQ(generateFile(experiment_, "out/file", "./templates").message(), "read ./templates: is a directory");
  EXPECT_EQ(Render("x", "missing/file").message(), "open missing/file: no such file or directory");
  EXPECT_EQ(Render("x", "out").message(), "refusing to write out: it is a directory, not a regular file");
  WriteFileOrDie("plain", "");
  EXPECT_EQ(Render("x", "plain/file").message(), "open plain/file: not a directory");
  const std::string with_nul("out/a\0b", 7);
  EXPECT_EQ(Render("x", with_nul).message(), "open " + with_nul + ": invalid argument");
  EXPECT_FALSE(Exists("out/a"));
  EXPECT_FALSE(Exists("out/file"));
}

TEST_F(GenerateFileTest, WriteFailuresAreReportedAndKeepTheOldFile) {
  WriteFileOrDie("out/old", "old");
  WriteFileOrDie("templates/long.tmpl", std::string(64, 'x'));
  EXPECT_EQ(sys::testing::RunInChild([&] {
              sys::LetFileSizeLimitFailWrites();
              const rlimit limit{16, 16};
              ::setrlimit(RLIMIT_FSIZE, &limit);
              return generateFile(experiment_, "out/old", "./templates/long.tmpl").message();
            }),
            "write out/old: file too large");
  EXPECT_EQ(ReadFileOrMissing("out/old"), "old");
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(Render("x", "/dev/full").message(), "refusing to write /dev/full: it is a device, not a regular file");
}

}  // namespace
}  // namespace generate_experiment
