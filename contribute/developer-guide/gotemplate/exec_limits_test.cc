// The bounds of one execution, and what stays true around them.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "errors/error_matchers.h"
#include "gotemplate/limits.h"
#include "gotemplate/sample_data.h"
#include "gotemplate/template.h"

namespace gotemplate {
namespace {

// Runs short templates against a sample record under chosen ExecLimits and pins what was written
// before the failure as well as the error message. Most tests go through Execute, which parses,
// runs and hands back both as an Outcome; a test lowers one bound and leaves the others at their
// defaults, so the message shows which bound was met first. The last two tests call Template
// directly, to share one parsed template between threads and to run one that was never parsed.
struct Outcome {
  std::string out;
  std::string error;
};

// The prefix is in the output before execution starts, standing for text the caller already had
// there. The parse check is an EXPECT because ASSERT cannot be used in a function that returns a
// value.
Outcome Execute(std::string_view text, const ExecLimits& limits, std::string prefix = "") {
  Template t;
  errors::Error err = Template::Parse("t", text, &t);
  EXPECT_THAT(err, errors::IsOk());
  const sample::Experiment experiment = sample::Small();
  Outcome run{std::move(prefix), ""};
  run.error = t.Execute(sample::View(experiment), &run.out, limits).message();
  return run;
}

TEST(ExecLimits, OutputBeyondTheBoundFailsCleanly) {
  struct Case {
    std::string_view text;
    std::string_view out;  // after the caller's "kept:"
    std::string_view at;
    // Counted from 0: in {{range 100}} the 100 is at column 8. Plain text is not evaluated, so its
    // failure still names the range's operand.
    int column;
  };
  // Text, printed text and formatted values each stop before the bound: no
  // piece of the output is written in part.
  const Case cases[] = {
      {"{{range 100}}0123456789{{end}}", "01234567890123456789", "100", 8},
      {"{{range 100}}{{$.Name}}{{end}}", "pod-deletepod-delete", "{{$.Name}}", 15},
      {"{{range 100}}{{$.Provider}}{{end}}", "{Acme}{Acme}{Acme}{Acme}", "{{$.Provider}}", 15},
  };
  ExecLimits limits;
  // The bound counts appended bytes only, so the 5 of "kept:" are free. Ten-byte pieces stop at
  // 20, since a third would make 30; the six-byte {Acme} fits four times, 24 bytes.
  limits.max_output = 25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome run = Execute(c.text, limits, "kept:");
    EXPECT_EQ(run.out, "kept:" + std::string(c.out));
    EXPECT_EQ(run.error, "template: t:1:" + std::to_string(c.column) + ": executing \"t\" at <" +
                             std::string(c.at) + ">: output too large: more than 25 bytes");
  }
}

TEST(ExecLimits, TextMadeButNeverPrintedIsBounded) {
  ExecLimits limits;
  limits.max_text = 1000;
  // Each pass doubles $x, and the bound is on the running total: 4 + 8 + ... + 256 is 508 after
  // seven passes, and the eighth adds 512 to reach 1020.
  const Outcome run = Execute("{{$x := \"ab\"}}{{range 64}}{{$x = printf \"%s%s\" $x $x}}{{end}}", limits);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.error,
            "template: t:1:33: executing \"t\" at <printf \"%s%s\" $x $x>: text made by functions exceeds 1000 bytes");
}

TEST(ExecLimits, StepBoundEndsHugeLoops) {
  ExecLimits limits;
  limits.max_steps = 1000;
  // The empty body writes nothing and makes no text, so only the step count can end this loop.
  const Outcome run = Execute("{{range 1000000000000}}{{end}}", limits);
  EXPECT_EQ(run.error, "template: t:1:8: executing \"t\" at <1000000000000>: exceeded the step limit (1000)");
}

TEST(ExecLimits, TemplateRecursionStopsAtTheDepthBound) {
  ExecLimits limits;
  limits.max_template_depth = 10;
  // Ten bodies each write their dot; the eleventh call fails, and is reported inside "x", where it
  // was made.
  const Outcome run = Execute("{{define \"x\"}}.{{template \"x\"}}{{end}}{{template \"x\"}}", limits);
  EXPECT_EQ(run.out, "..........");
  EXPECT_EQ(run.error,
            "template: t:1:26: executing \"x\" at <{{template \"x\"}}>: exceeded maximum template depth (10)");
}

TEST(ExecLimits, NestingAcrossTemplateCallsIsBounded) {
  // Each level nests three control structures inside one template call, so
  // the nesting bound is met before the template depth bound.
  const std::string text =
      "{{define \"x\"}}{{if .}}{{with .}}{{range .Keywords}}{{template \"x\" $}}{{end}}{{end}}{{end}}{{end}}"
      "{{template \"x\" .}}";
  // A call adds four levels: body, if, with and range. With the outer body, the 500th call's range
  // is level 1 + 499 * 4 + 4 = 2001, past 2000, before a 501st call can be tried. Passing $ hands
  // on the record, as dot is a keyword inside the range.
  const Outcome run = Execute(text, ExecLimits());
  EXPECT_EQ(run.error, "template: t:1:40: executing \"x\" at <.Keywords>: max expression depth exceeded");
}

TEST(ExecLimits, GuardedRecursionMeetsTheTemplateDepthFirst) {
  const char* const texts[] = {
      "{{define \"x\"}}{{if .}}{{template \"x\" .}}{{end}}{{end}}{{template \"x\" .}}",
      "{{define \"x\"}}{{range .Keywords}}{{template \"x\" $}}{{end}}{{end}}{{template \"x\" .}}",
  };
  for (const char* text : texts) {
    const Outcome run = Execute(text, ExecLimits());
    // Two levels a call reach only about 1000 of the 2000 at depth 500. Just the shared part is
    // matched, as position and element differ between the texts.
    EXPECT_NE(run.error.find("exceeded maximum template depth (500)"), std::string::npos) << text << "\n" << run.error;
  }
}

TEST(ExecLimits, DefaultsSurviveTheDeepestRecursion) {
  const Outcome run = Execute("{{define \"x\"}}{{template \"x\" .}}{{end}}{{template \"x\" .}}", ExecLimits());
  EXPECT_EQ(run.error,
            "template: t:1:25: executing \"x\" at <{{template \"x\" .}}>: exceeded maximum template depth (500)");
}

TEST(Execute, OneTemplateRunsOnManyThreadsAtOnce) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "the WebAssembly build has no threads: its memory is not shared";
#endif
  Template t;
  ASSERT_THAT(Template::Parse("t", "{{range .Maintainers}}{{printf \"%s <%s>\" .Name .Email}};{{end}}", &t),
              errors::IsOk());
  const sample::Experiment experiment = sample::Small();
  // Sized up front and never grown, so the references the threads hold stay valid.
  std::vector<std::string> outs(8);
  std::vector<std::thread> threads;
  threads.reserve(outs.size());
  for (std::string& out : outs) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // Execute appends, so without this the runs would pile up in one string.
        out.clear();
        (void)t.Execute(sample::View(experiment), &out);
      }
    });
  }
  // Joining first makes the threads' writes visible to the checks below.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& out : outs) EXPECT_EQ(out, "Alice <a@x.io>;Bob <b@x.io>;");
}

TEST(Execute, AnUnparsedTemplateIsAnError) {
  std::string out;
  EXPECT_EQ(Template().Execute(format::Value(), &out).message(),
            "template: : \"\" is an incomplete or empty template");
}

}  // namespace
}  // namespace gotemplate
