#ifndef QUELM_BIN_MAIN_COMMAND_TREE_H_
#define QUELM_BIN_MAIN_COMMAND_TREE_H_

// The tool's command tree:
//
//   quelm-sdk
//     generate
//       experiment  -f/--file (required)
//       chart       -f/--file (required), -t/--type (default "all")
//
// The handlers of `experiment` and `chart` make one call to the generator
// with the attribute-file path, the chart type and "experiment" or "chart",
// then write "<kind> created successfully" or hand the failure on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "errors/error.h"

namespace commands {

// The generator's entry, shaped as generate_experiment::GenerateExperiment.
using Generator = std::function<errors::Error(std::string_view attributeFile, std::string_view chartType,
                                              std::string_view generationType)>;

// Called with a generation failure; the program writes the fatal line and
// ends the process there.
using FailureReporter = std::function<void(const errors::Error& failure)>;

// Builds the tree with `--file` of both leaves bound to `filePath` and
// `--type` of `chart` to `chartType`, which thereby holds "all". Both
// variables must outlive the tree.
std::unique_ptr<cli::Command> BuildCommandTree(Generator generator, FailureReporter reportFailure,
                                               std::string& filePath, std::string& chartType);

}  // namespace commands

#endif  // QUELM_BIN_MAIN_COMMAND_TREE_H_
