// Any command line, run through the tool's tree with a generator that only
// records: no crash, no leak, and the streams keep their rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bin/main/command_tree.h"
#include "cli/sink.h"

namespace {

// Words are separated by NUL bytes, as the kernel hands them over.
std::vector<std::string> SplitWords(std::string_view data) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= data.size(); ++i) {
    if (i == data.size() || data[i] == '\0') {
      words.emplace_back(data.substr(start, i - start));
      start = i + 1;
    }
  }
  return words;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words =
      SplitWords(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string filePath;
  std::string chartType;
  int calls = 0;
  auto rootCmd = commands::BuildCommandTree(
      [&](std::string_view, std::string_view, std::string_view) {
        ++calls;
        return errors::Error();
      },
      [](const errors::Error&) { std::abort(); }, filePath, chartType);
  cli::StringSink out;
  cli::StringSink err;
  switch (rootCmd->Run(words, cli::Streams{out, err})) {
    case cli::Outcome::kUsageError:
      // Reported on the error stream only, nothing generated.
      Check(calls == 0 && out.text().empty() &&
            (err.text().starts_with("Error: ") || err.text().starts_with("Unknown help topic ")));
      break;
    case cli::Outcome::kHandled:
      Check(calls == 1 && err.text().empty());
      Check(out.text() == "experiment created successfully\n" || out.text() == "chart created successfully\n");
      break;
    case cli::Outcome::kHelp:
      Check(calls == 0 && err.text().empty() && !out.text().empty());
      break;
  }
  return 0;
}
