#include "listing/tree_as_run.h"

#include "bin/main/command_tree.h"
#include "cli/sink.h"

namespace listing {

std::unique_ptr<TreeAsRun> BuildTreeAsRun() {
  auto tree = std::make_unique<TreeAsRun>();
  tree->root = commands::BuildCommandTree([](auto, auto, auto) { return errors::Error(); },
                                          [](const errors::Error&) {}, tree->filePath, tree->chartType);
  // A run attaches the help command; help with no words touches nothing else.
  cli::StringSink out;
  cli::StringSink err;
  const std::string words[] = {"help"};
  static_cast<void>(tree->root->Run(words, cli::Streams{out, err}));
  return tree;
}

}  // namespace listing
