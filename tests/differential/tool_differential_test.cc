// The template cases of differential_test with the sample record, each run
// through the tool under test as a contributor runs it: the case's text as
// the experiment template of a scratch repository with the shipped
// attribute file, then `generate experiment`. What Go wrote must be the
// generated file; Go's error must be the tool's fatal line, with nothing
// written. This holds a release binary's engine and decoder, built by
// another compiler, C++ library and C library and perhaps run under an
// emulator, to Go as the in-process test holds the native build's.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <string_view>

#include "case_run.h"
#include "differential_support.h"
#include "e2e_support.h"
#include "sys/test_support.h"
#include "types/experiment.h"

namespace differential {
namespace {

// Fewer than in-process: each case is a process, and under an emulator a
// slow one.
constexpr std::size_t kCases = 400;
constexpr std::string_view kGoName = "t";
constexpr std::string_view kToolName = "experiment.tmpl";

// Go's message about its template "t" as the tool words it about its file.
std::string AsToolMessage(std::string_view go_message) {
  std::string message(go_message);
  auto replace_first = [&message](const std::string& from, const std::string& to) {
    if (const std::size_t at = message.find(from); at != std::string::npos) message.replace(at, from.size(), to);
  };
  const std::string go_name(kGoName), tool_name(kToolName);
  replace_first("template: " + go_name + ":", "template: " + tool_name + ":");
  replace_first("executing \"" + go_name + "\" at", "executing \"" + tool_name + "\" at");
  replace_first(" in action started at " + go_name + ":", " in action started at " + tool_name + ":");
  return message;
}

// A text that names the template itself ({{template "t"}}, {{define "t"}})
// means another template to the tool, whose file has another name.
bool NamesItself(std::string_view text) {
  const std::string name(kGoName);
  return text.find('"' + name + '"') != std::string_view::npos || text.find('`' + name + '`') != std::string_view::npos;
}

// What differs between the tool's run of the case and Go's, or "".
std::string Difference(const TemplateCase& c, const e2e::ToolRun& run, const std::string& written) {
  const TemplateCase::Run& go = c.runs[0];  // the sample record's
  const std::string_view go_error = c.parse_error.empty() ? go.error : c.parse_error;
  if (go_error.empty()) {
    if (run.status == 0 && run.out == "experiment created successfully\n" && run.err.empty() && written == go.out) {
      return "";
    }
    return "  Go:   " + Show(go.out) + "\n  tool: status " + std::to_string(run.status) + ", " + Show(written) +
           ", stderr " + Show(run.err);
  }
  // The log line ends the message with a newline unless it has one.
  std::string message = AsToolMessage(go_error);
  if (message.ends_with('\n')) message.pop_back();
  if (run.status == 1 && e2e::IsFatalLine(run.err, message) && written == "<missing>") {
    return "";
  }
  return "  Go:   error " + Show(go_error) + "\n  tool: status " + std::to_string(run.status) + ", stderr " +
         Show(run.err) + ", wrote " + Show(written);
}

TEST(ToolDifferentialTest, TheToolRendersTheTemplateCasesAsGoDoes) {
  const types::Experiment sample = SampleRecord();
  const std::string attributes = sys::testing::ReadFileOrMissing(SampleAttributePath());
  const std::string generated =
      "experiments/" + sample.Category + "/" + sample.Name + "/experiment/" + sample.Name + ".go";
  const std::string file = GenerateCases("template", kCases, sample);
  CaseReader reader(file);
  Mismatches mismatches;
  std::size_t read = 0, named = 0;
  std::string_view kind;
  TemplateCase c;
  while (NextTemplateCase(reader, &kind, &c)) {
    ++read;
    if (NamesItself(c.text)) {
      ++named;
      continue;
    }
    e2e::ScratchRepo repo;
    repo.WriteAttributes(attributes);
    repo.WriteTemplate(std::string(kToolName), c.text);
    const e2e::ToolRun run = repo.Generate("experiment");
    if (const std::string difference = Difference(c, run, repo.Read(generated)); !difference.empty()) {
      mismatches.Add(Header("template", c.index, c.text) + difference);
    }
  }
  std::cout << "templates: " << named << " left out: the text names the template itself\n";
  ExpectTrailer("templates", read, reader, kind);
}

}  // namespace
}  // namespace differential
