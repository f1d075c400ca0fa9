/*
 * Runs pairs of name and category through the guard and compares the exact message, where an empty
 * one means the pair passed.
 */
#include "generate_experiment/path_guard.h"

#include <gtest/gtest.h>

namespace generate_experiment {
namespace {

TEST(RefuseEscapingPathsTest, OnlyAParentElementIsRefused) {
  // Dots inside a longer element ("...", "..x", ".. ") pass, as do empty and absolute paths. The
  // row with ".." in both fields pins that the name is reported, and the \xff row that a byte
  // which is no valid UTF-8 appears escaped in the message.
  const struct {
    std::string name, category, want;
  } cases[] = {
      {"demo", "lab", ""},
      {"", "", ""},
      {"a/b", "c/d", ""},
      {"...", "..x", ""},
      {"x..", ".. ", ""},
      {"/abs", "./here", ""},
      {"..", "lab", R"(invalid name "..": a ".." path element would leave the repository)"},
      {"../x", "lab", R"(invalid name "../x": a ".." path element would leave the repository)"},
      {"a/..", "lab", R"(invalid name "a/..": a ".." path element would leave the repository)"},
      {"a//../b", "lab", R"(invalid name "a//../b": a ".." path element would leave the repository)"},
      {"demo", "../../etc", R"(invalid category "../../etc": a ".." path element would leave the repository)"},
      {"../n", "../c", R"(invalid name "../n": a ".." path element would leave the repository)"},
      {"\xff/..", "lab", R"(invalid name "\xff/..": a ".." path element would leave the repository)"},
  };
  for (const auto& c : cases) {
    // A new experiment for each row, so no field carries over from the row before.
    types::Experiment experiment;
    experiment.Name = c.name;
    experiment.Category = c.category;
    EXPECT_EQ(refuseEscapingPaths(experiment).message(), c.want) << c.name << " / " << c.category;
  }
}

}  // namespace
}  // namespace generate_experiment
