#ifndef QUELM_TESTS_LISTING_TREE_AS_RUN_H_
#define QUELM_TESTS_LISTING_TREE_AS_RUN_H_

// The tool's command tree as a run sees it, with the automatic help command
// attached, for the programs that list it. The generator does nothing.

#include <memory>
#include <string>

#include "cli/command.h"

namespace listing {

struct TreeAsRun {
  // What the flags of the leaves store into; they live as long as the tree.
  std::string filePath;
  std::string chartType;
  std::unique_ptr<cli::Command> root;
};

std::unique_ptr<TreeAsRun> BuildTreeAsRun();

}  // namespace listing

#endif  // QUELM_TESTS_LISTING_TREE_AS_RUN_H_
