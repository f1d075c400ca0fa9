#ifndef QUELM_TESTS_E2E_SUPPORT_H_
#define QUELM_TESTS_E2E_SUPPORT_H_

// Running the tool under test (ToolUnderTest) in scratch repositories made fresh
// for each test, and reading back what it left behind.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sys/test_support.h"

namespace e2e {

// The eleven template files the tool reads, relative to its working directory.
extern const std::vector<std::string> kTemplateNames;

struct ToolRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

struct ToolOptions {
  std::string cwd;
  // Variables to set, or with std::nullopt to remove, on top of ours.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  // PWD follows cwd unless the test sets it itself.
  bool set_pwd = true;
  // Standard error on a pseudo-terminal (raw mode) instead of a file.
  bool stderr_on_terminal = false;
  // The working directory is removed after the tool enters it.
  bool remove_cwd = false;
  // The tool starts with SIGCHLD ignored, as a careless parent may leave it.
  bool ignore_child_signal = false;
  // The tool runs as the unprivileged user of sys::testing (nobody under root),
  // from a copy of QUELM_BINARY in a scratch directory of that user's, so
  // that the checkout may lie where it cannot go.
  bool unprivileged = false;
  // Paths bound read-only onto themselves in a mount namespace of the tool's
  // own; see WhyNoReadOnlyBindMount.
  std::vector<std::string> read_only;
  // The tool's address-space limit in bytes (0: none), as prlimit --as sets it.
  std::size_t address_space_limit = 0;
  // The tool's file-size limit in bytes (0: none), as ulimit -f sets it.
  std::size_t file_size_limit = 0;
  // A program, with its arguments, that the tool runs under (a tracer that
  // injects faults), given by its full path.
  std::vector<std::string> wrapper;
  // Standard output to this file instead of the capture (/dev/full, say).
  std::string stdout_file;
  // Standard output into a pipe whose reading end is already closed.
  bool stdout_to_closed_pipe = false;

  ToolOptions& In(std::string dir) {
    cwd = std::move(dir);
    return *this;
  }
  ToolOptions& Env(std::string name, std::optional<std::string> value) {
    env.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  ToolOptions& KeepPwd() {
    set_pwd = false;
    return *this;
  }
  ToolOptions& StderrOnTerminal(bool on = true) {
    stderr_on_terminal = on;
    return *this;
  }
  ToolOptions& RemoveCwd() {
    remove_cwd = true;
    return *this;
  }
  ToolOptions& IgnoringChildSignal() {
    ignore_child_signal = true;
    return *this;
  }
  ToolOptions& Unprivileged() {
    unprivileged = true;
    return *this;
  }
  ToolOptions& ReadOnly(std::string path) {
    read_only.push_back(std::move(path));
    return *this;
  }
  ToolOptions& AddressSpaceLimit(std::size_t bytes) {
    address_space_limit = bytes;
    return *this;
  }
  ToolOptions& FileSizeLimit(std::size_t bytes) {
    file_size_limit = bytes;
    return *this;
  }
  ToolOptions& Under(std::vector<std::string> program_and_args) {
    wrapper = std::move(program_and_args);
    return *this;
  }
  ToolOptions& StdoutTo(std::string path) {
    stdout_file = std::move(path);
    return *this;
  }
  ToolOptions& StdoutToClosedPipe() {
    stdout_to_closed_pipe = true;
    return *this;
  }
};

// Empty when this machine lets a test bind a directory read-only in a mount
// namespace of its own (root, or a user allowed to unshare); otherwise why not.
std::string WhyNoReadOnlyBindMount();

// The tool under test (QUELM_BINARY) and the program it runs under
// (QUELM_TOOL_LAUNCHER, an emulator or node; empty when it runs directly),
// and what it is (QUELM_TOOL_PLATFORM: empty, or "wasm" for the
// WebAssembly build's Node runner).
struct ToolCommand {
  std::string launcher;
  std::string binary;
  std::string platform;
  bool wasm() const { return platform == "wasm"; }
  // Another processor's binary under a user-mode emulator.
  bool emulated() const { return !launcher.empty() && !wasm(); }
  // What to execute and its argv, which starts with the launcher when there is one.
  const std::string& program() const { return launcher.empty() ? binary : launcher; }
  std::vector<std::string> Argv(const std::vector<std::string>& args) const;
};
ToolCommand ToolUnderTest();
// Empty when ToolOptions::address_space_limit bounds the tool alone; otherwise
// why not, for a test to skip with.
std::string WhyNoAddressSpaceLimit();
// Empty when the tool runs the "cp" it finds on PATH as a program, so that a
// test's own cp stands in for it; otherwise why not, for a test to skip with.
std::string WhyNoStandInCp();

// Runs the tool under test with `args` and waits for it.
ToolRun RunTool(const std::vector<std::string>& args, const ToolOptions& options);
// Starts one run for each pair of arguments and options, released together
// once all are started, and waits for all of them. Standard error always
// goes to a file here.
std::vector<ToolRun> RunToolsAtOnce(const std::vector<std::pair<std::vector<std::string>, ToolOptions>>& runs);

// A repository skeleton below a scratch directory:
//   {root}/contribute/developer-guide/{templates/*.tmpl, icons/k8s.png}
//   {root}/experiments  {root}/chaoslib/quelm  {root}/pkg
class ScratchRepo {
 public:
  // Fixture templates, each printing "<template name>: {{.Name}} in {{.Category}}".
  ScratchRepo();

  const std::string& root() const { return root_; }
  std::string operator/(std::string_view relative) const { return root_ + "/" + std::string(relative); }
  std::string tool_dir() const { return *this / "contribute/developer-guide"; }
  const sys::testing::ScratchDir& scratch() const { return scratch_; }

  // Hands the whole scratch tree to the unprivileged user, so that a run
  // with ToolOptions::Unprivileged() can write it where modes allow. Empty,
  // or why that user cannot reach the tree (for the test to skip with).
  std::string GiveToUnprivilegedUser() const;

  // Replaces the fixture templates with the shipped set and its icon.
  void UseShippedTemplates();
  void WriteTemplate(const std::string& name, std::string_view text);
  void WriteAttributes(std::string_view yaml);
  // An attribute file with just `name` and `category` (written as YAML strings).
  void WriteNameAndCategory(std::string_view name, std::string_view category);

  // `quelm-sdk generate MODE -f attribute.yaml [extra...]` from the tool directory.
  ToolRun Generate(const std::string& mode, const std::vector<std::string>& extra = {},
                   ToolOptions options = {}) const;

  // Every path below the root except contribute/, sorted, directories with a
  // trailing "/".
  std::vector<std::string> Tree() const;
  // The tree less the skeleton's own directories.
  std::vector<std::string> Made() const;
  // The paths of Tree() that are temporary files of a replacement: none
  // may stay behind, whatever a run went through.
  std::vector<std::string> TemporaryFiles() const;
  std::string Read(std::string_view relative) const { return sys::testing::ReadFileOrMissing(*this / relative); }

  static const std::string kIcon;  // the fixture icon's bytes

 private:
  sys::testing::ScratchDir scratch_;
  std::string root_;
};

// "2026/12/20 04:09:39 error: MESSAGE\n" with any date: true when `err` is
// exactly that line.
bool IsFatalLine(const std::string& err, const std::string& message);
// One plain informational line for `message` (already quoted as it shows).
bool IsPlainInfoLine(const std::string& line, const std::string& quoted_message);

}  // namespace e2e

#endif  // QUELM_TESTS_E2E_SUPPORT_H_
