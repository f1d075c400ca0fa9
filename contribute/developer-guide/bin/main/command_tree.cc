/*
 * Assembles the commands and joins the parsed flags to the generator through two strings owned by
 * the caller. The flags write into those strings while a line is parsed, and the handler of the
 * chosen leaf reads them when it runs. Nothing is generated while the tree is built. Each leaf is
 * fully set up before it is handed to its parent, and the caller receives the root, which owns the
 * rest.
 */
#include "bin/main/command_tree.h"

#include <span>
#include <utility>

namespace commands {
namespace {

// The two strings are captured by reference because their values arrive only when a line is
// parsed, after this returns; a copy would freeze what they held at build time. The callbacks and
// the type are owned by the handler.
cli::Handler MakeGenerationHandler(Generator generator, FailureReporter reportFailure,
                                   const std::string& filePath, const std::string& chartType,
                                   std::string generationType) {
  return [generator = std::move(generator), reportFailure = std::move(reportFailure), &filePath, &chartType,
          generationType = std::move(generationType)](cli::Command&, std::span<const std::string>,
                                                      const cli::Streams& streams) {
    // A failure converts to true. The return after reporting keeps the success line from being
    // written when the reporter comes back.
    if (auto failure = generator(filePath, chartType, generationType)) {
      reportFailure(failure);
      return;
    }
    streams.out.Write(generationType + " created successfully\n");
  };
}

// The two leaves: one description as both short and long, an example, no
// positional words, and "[flags]" written in the use text itself.
std::unique_ptr<cli::Command> MakeLeaf(std::string use, const std::string& description, std::string example,
                                       cli::Handler handler) {
  return std::make_unique<cli::Command>(cli::Command::Attributes{
      .use = std::move(use),
      .short_description = description,
      .long_description = description,
      .example = std::move(example),
      .positional = cli::PositionalRule::AtMost(0),
      .handler = std::move(handler),
      .no_flags_in_usage = true,
  });
}

}  // namespace

std::unique_ptr<cli::Command> BuildCommandTree(Generator generator, FailureReporter reportFailure,
                                               std::string& filePath, std::string& chartType) {
  auto generate = std::make_unique<cli::Command>(cli::Command::Attributes{
      .use = "generate [flags]",
      .short_description = "Create a new custom experiment",
      .long_description = "Create a new custom experiment",
  });
  // This leaf takes copies of both callbacks. The chart leaf below moves them, so it has to stay
  // the last user.
  auto experiment =
      MakeLeaf("experiment [flags]", "Create a new custom experiment",
               "./quelm-sdk generate experiment -f=attribute.yaml",
               MakeGenerationHandler(generator, reportFailure, filePath, chartType, "experiment"));
  auto chart = MakeLeaf("chart [flags]", "Create the chart and experiment metadata",
                        "./quelm-sdk generate chart -f=attribute.yaml",
                        MakeGenerationHandler(std::move(generator), std::move(reportFailure), filePath, chartType, "chart"));

  // One description serves both leaves, and both flags write to the same variable.
  const cli::TextFlag file{.name = "file", .letter = 'f', .help = "path of the attribute.yaml manifest"};
  cli::Flag& experimentFile = experiment->flags().Add(file, &filePath);
  cli::Flag& chartFile = chart->flags().Add(file, &filePath);
  // The experiment leaf has no such flag, yet its handler passes chartType on as well, so there
  // the generator gets the default.
  chart->flags().Add(
      cli::TextFlag{.name = "type", .letter = 't', .default_value = "all", .help = "type of the chaos chart"},
      &chartType);

  chartFile.MarkRequired();
  experimentFile.MarkRequired();

  auto rootCmd = std::make_unique<cli::Command>(cli::Command::Attributes{.use = "quelm-sdk"});
  // Attaching gives the leaf away and leaves the local pointer empty, so flags must be added and
  // marked before this point.
  generate->Attach(std::move(experiment));
  generate->Attach(std::move(chart));
  rootCmd->Attach(std::move(generate));
  return rootCmd;
}

}  // namespace commands
