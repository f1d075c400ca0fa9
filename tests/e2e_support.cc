/*
 * Runs the tool as a forked child process set up the way a test asks, and builds the scratch
 * repositories it works in. ScratchRepo::Generate goes through RunTool, which hands on to
 * RunToolsAtOnce unless standard error must be a terminal. Either way the tool's command is
 * settled in the parent, ExecTool turns the child into the tool, and the parent waits for it
 * before reading the capture files into a ToolRun. Those files lie in a scratch directory that
 * lives as long as the call, so results are copied out before it returns.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "sys/process.h"

namespace e2e {
namespace {

using sys::testing::ReadFileOrMissing;
using sys::testing::WriteFileOrDie;

// The environment names them; the build's own paths stand in when a runner
// passes only part of it.
std::string FromEnvironment(const char* name, const char* fallback) {
  // A variable set to the empty string counts as unset, so it cannot blank out a fallback. The
  // value is copied into the returned string.
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// The tool to run with `options`. The unprivileged user may not reach the
// binary under test (a checkout below a private home folder): it gets a copy
// in `scratch`, which it can reach wherever the checkout lies.
ToolCommand ToolFor(const ToolOptions& options, const sys::testing::ScratchDir& scratch) {
  ToolCommand tool = ToolUnderTest();
  if (!options.unprivileged) return tool;
  std::string copy = scratch / "quelm-sdk";
  // Runs started together share one scratch directory, so the first unprivileged run makes the
  // copy and later ones reuse it.
  if (!sys::testing::Exists(copy)) {
    std::error_code ignored;  // no copy: the run ends in status 127
    std::filesystem::copy_file(tool.binary, copy, ignored);
    sys::testing::GiveToUnprivilegedUser(scratch.path());
  }
  // Only the binary's path changes: a launcher still runs from its own place.
  tool.binary = std::move(copy);
  return tool;
}

// In the child: mounts (before the directory, which must lie in them),
// environment, directory, descriptors, limits and user (after the capture
// files are open), then the tool. Never returns nor throws: a failure ends
// the child with status 125 (a mount, limit or user refused), 126 or 127.
[[noreturn]] void ExecTool(const ToolCommand& tool, const std::vector<std::string>& args, const ToolOptions& options,
                           const std::string& out_file, const std::string& err_file) {
  if (!options.read_only.empty() && !platform::BindReadOnlyInPrivateMountNamespace(options.read_only)) _exit(125);
  if (::chdir(options.cwd.c_str()) != 0) _exit(126);
  // Set before the loop below, so that an entry for PWD in options.env can still replace or remove
  // it.
  if (options.set_pwd) ::setenv("PWD", options.cwd.c_str(), 1);
  for (const auto& [name, value] : options.env) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  // A process may keep a removed directory as its working directory, which is the state wanted
  // here. rmdir takes only an empty directory; any other ends the child with 126.
  if (options.remove_cwd && ::rmdir(options.cwd.c_str()) != 0) _exit(126);
  const int in = ::open("/dev/null", O_RDONLY);
  int out;
  // The closed pipe wins over stdout_file when a test sets both. With no reader left, a write
  // raises SIGPIPE, or fails with EPIPE where that signal is ignored.
  if (options.stdout_to_closed_pipe) {
    int ends[2];
    if (::pipe(ends) != 0) _exit(125);
    ::close(ends[0]);
    out = ends[1];
  } else {
    // With stdout_file set, the capture file is never created, so ToolRun::out holds what
    // ReadFileOrMissing gives for a missing file, not the tool's output.
    out = ::open((options.stdout_file.empty() ? out_file : options.stdout_file).c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                 0644);
  }
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  // Here descriptor 2 is already the terminal from ForkOnTerminal. Raw mode turns off output
  // processing, so a newline reaches the parent as "\n" and not as "\r\n".
  if (options.stderr_on_terminal) {
    termios raw;
    ::tcgetattr(STDERR_FILENO, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(STDERR_FILENO, TCSANOW, &raw);
  } else {
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, STDERR_FILENO);
  }
  if (options.ignore_child_signal) ::signal(SIGCHLD, SIG_IGN);  // survives the exec
  // The order is wrapper, launcher, binary, arguments, each of the first two only when there is
  // one. The program executed must be the first of these words; execv does not search PATH, hence
  // the wrapper's full path.
  std::vector<std::string> words = options.wrapper;
  const std::vector<std::string> tool_words = tool.Argv(args);
  words.insert(words.end(), tool_words.begin(), tool_words.end());
  const std::string program = options.wrapper.empty() ? tool.program() : options.wrapper.front();
  // One element more than there are words, for the null pointer that ends argv. The pointers lead
  // into `words`, which must not change from here on.
  std::vector<char*> argv(words.size() + 1, nullptr);
  std::transform(words.begin(), words.end(), argv.begin(), [](std::string& word) { return word.data(); });
  if (options.unprivileged && !sys::testing::BecomeUnprivileged()) _exit(125);
  // Last, since this process may already hold more than the limit allows.
  if (options.address_space_limit != 0) {
    // Soft and hard limit are equal, so an unprivileged tool cannot raise it again.
    const rlimit limit{options.address_space_limit, options.address_space_limit};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
  }
  if (options.file_size_limit != 0) {
    // A write past this limit raises SIGXFSZ; a tool that dies of it shows as 128 plus that
    // signal's number.
    const rlimit limit{options.file_size_limit, options.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
  }
  ::execv(program.c_str(), argv.data());
  // Reached only when execv fails, since on success it does not return.
  _exit(127);
}

// Collects what the child writes until the terminal reports its end or an error; only an
// interrupted read is tried again.
std::string ReadTerminal(int master) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return text;  // EIO once the tool has closed its side
    }
  }
}

// An exit with 1 gives 1, and a death by SIGKILL (9) gives 137. An exit with 137 looks the same.
int Outcome(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return Outcome(status);
}

}  // namespace

// The constructor and UseShippedTemplates both walk this list, so a name added here needs a
// shipped file too.
const std::vector<std::string> kTemplateNames = {
    "experiment.tmpl",
    "chaoslib.tmpl",
    "environment.tmpl",
    "types.tmpl",
    "experiment_k8s_deployment.tmpl",
    "category_chartserviceversion.tmpl",
    "package.tmpl",
    "experiment_chartserviceversion.tmpl",
    "experiment_custom_resource.tmpl",
    "experiment_rbac.tmpl",
    "experiment_engine.tmpl",
};

// The explicit length keeps the zero byte and what follows: 8 signature bytes, 14 of text, the
// zero and 6 more make 29. Without it the string would stop at 22, and a copy cut at a zero byte
// would go unnoticed.
const std::string ScratchRepo::kIcon = std::string("\x89PNG\r\n\x1a\n fixture icon \0 bytes", 29);

ToolCommand ToolUnderTest() {
  return {FromEnvironment("QUELM_TOOL_LAUNCHER", QUELM_DEFAULT_LAUNCHER),
          FromEnvironment("QUELM_BINARY", QUELM_DEFAULT_BINARY),
          FromEnvironment("QUELM_TOOL_PLATFORM", QUELM_DEFAULT_PLATFORM)};
}

std::string WhyNoAddressSpaceLimit() {
  if (std::string why = platform::WhyAddressSpaceLimitIsNotEnforced(); !why.empty()) return why;
  const ToolCommand tool = ToolUnderTest();
  if (tool.wasm()) {
    return "the tool runs inside Node: the limit would bound Node's own address space too (V8 reserves "
           "gigabytes for a WebAssembly memory), not the tool's allocations";
  }
  if (!tool.emulated()) return "";
  return "the tool runs under an emulator: the limit would bound the emulator's own address space too "
         "(qemu-user's translation buffer alone takes 128 MiB), not the tool's allocations";
}

std::string WhyNoStandInCp() {
  if (!ToolUnderTest().wasm()) return "";
  return "the WebAssembly build starts no process: it copies the icon itself, as cp would, once it has "
         "found cp on PATH, so a cp of the test's own is never run";
}

std::vector<std::string> ToolCommand::Argv(const std::vector<std::string>& args) const {
  std::vector<std::string> argv;
  if (!launcher.empty()) argv.push_back(launcher);
  argv.push_back(binary);
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

ToolRun RunTool(const std::vector<std::string>& args, const ToolOptions& options) {
  // One run in gives one result out, even when the gate pipe fails, so front() has an element to
  // take.
  if (!options.stderr_on_terminal) return std::move(RunToolsAtOnce({{args, options}}).front());
  sys::testing::ScratchDir capture;
  const ToolCommand tool = ToolFor(options, capture);  // before forking: the child must not throw
  int master;
  const pid_t pid = sys::testing::ForkOnTerminal(&master);
  if (pid == 0) ExecTool(tool, args, options, capture / "out", capture / "err");
  ToolRun run;
  // Read before waiting: a terminal buffers little, and a tool blocked on a full one would never
  // exit.
  run.err = ReadTerminal(master);
  ::close(master);
  run.status = WaitFor(pid);
  run.out = ReadFileOrMissing(capture / "out");
  return run;
}

std::vector<ToolRun> RunToolsAtOnce(const std::vector<std::pair<std::vector<std::string>, ToolOptions>>& runs) {
  sys::testing::ScratchDir capture;
  std::vector<ToolCommand> tools;
  std::vector<std::string> outs, errs;
  // Paths and commands are made before any fork, and index i means the same run in every vector.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    tools.push_back(ToolFor(runs[i].second, capture));
    outs.push_back(capture / ("out" + std::to_string(i)));
    errs.push_back(capture / ("err" + std::to_string(i)));
  }
  // Each child waits until the last one is forked: the parent's end closes.
  // Closed on exec, so that no tool holds it open.
  int gate[2];
  // No child has started yet; each result keeps its status of -1.
  if (sys::MakeCloseOnExecPipe(gate) != 0) return std::vector<ToolRun>(runs.size());
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const pid_t pid = ::fork();
    // The child drops its own copy of the writing end first, or its read would never see the end
    // of the pipe. Nothing is ever written: read returns 0 once the parent closes the last writing
    // end.
    if (pid == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }
      ExecTool(tools[i], runs[i].first, runs[i].second, outs[i], errs[i]);
    }
    // A failed fork is kept as -1, so that indexes still line up; its result stays at the
    // defaults.
    pids.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<ToolRun> results(runs.size());
  // Waiting in order cannot stall a later run, because output goes to files and not to pipes that
  // could fill up.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (pids[i] < 0) continue;
    results[i].status = WaitFor(pids[i]);
    results[i].out = ReadFileOrMissing(outs[i]);
    results[i].err = ReadFileOrMissing(errs[i]);
  }
  return results;
}

ScratchRepo::ScratchRepo() {
  // The real path, so that PWD and the system's answer agree.
  char* real = ::realpath(scratch_.path().c_str(), nullptr);
  root_ = std::string(real) + "/repo";
  // realpath allocated the buffer with malloc.
  std::free(real);
  for (const char* dir : {"experiments", "chaoslib/quelm", "pkg", "contribute/developer-guide/templates"}) {
    sys::testing::MakeDirsOrDie(*this / dir);
  }
  for (const std::string& name : kTemplateNames) {
    WriteTemplate(name, name + ": {{.Name}} in {{.Category}}\n");
  }
  WriteFileOrDie(tool_dir() + "/icons/k8s.png", kIcon);
  // A fresh repository can thus generate at once; types.tmpl, for one, would render as
  // "types.tmpl: demo in lab".
  WriteNameAndCategory("demo", "lab");
}

std::string WhyNoReadOnlyBindMount() {
  if (std::string why = platform::WhyNoPrivateMountNamespaces(); !why.empty()) return why;
  sys::testing::ScratchDir probe;
  const pid_t pid = ::fork();
  // The probe runs in a child so that the test process keeps its own mounts. Only EROFS counts as
  // success, since another error would not show that the mount stopped the write.
  if (pid == 0) {
    if (!platform::BindReadOnlyInPrivateMountNamespace({probe.path()})) _exit(1);
    const int fd = ::open((probe / "x").c_str(), O_WRONLY | O_CREAT, 0644);
    _exit(fd < 0 && errno == EROFS ? 0 : 2);
  }
  switch (WaitFor(pid)) {
    case 0:
      return "";
    case 1:
      return "this machine refuses a private mount namespace or a read-only bind mount";
    default:
      return "a read-only bind mount did not stop a write";
  }
}

std::string ScratchRepo::GiveToUnprivilegedUser() const {
  sys::testing::GiveToUnprivilegedUser(scratch_.path());
  return sys::testing::WhyUnreachableByOthers(scratch_.path());
}

void ScratchRepo::UseShippedTemplates() {
  const std::string shipped =
      FromEnvironment("QUELM_SOURCE_DIR", QUELM_DEFAULT_SOURCE_DIR) + "/contribute/developer-guide/";
  const std::string templates = shipped + "templates/";
  for (const std::string& name : kTemplateNames) {
    WriteTemplate(name, ReadFileOrMissing(templates + name));
  }
  WriteFileOrDie(tool_dir() + "/icons/k8s.png", ReadFileOrMissing(shipped + "icons/k8s.png"));
}

void ScratchRepo::WriteTemplate(const std::string& name, std::string_view text) {
  WriteFileOrDie(tool_dir() + "/templates/" + name, text);
}

void ScratchRepo::WriteAttributes(std::string_view yaml) { WriteFileOrDie(tool_dir() + "/attribute.yaml", yaml); }

void ScratchRepo::WriteNameAndCategory(std::string_view name, std::string_view category) {
  // A YAML double-quoted string, with just the quote and the backslash escaped: a"b becomes
  // "a\"b".
  auto quoted = [](std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  WriteAttributes("name: " + quoted(name) + "\ncategory: " + quoted(category) + "\n");
}

ToolRun ScratchRepo::Generate(const std::string& mode, const std::vector<std::string>& extra,
                              ToolOptions options) const {
  std::vector<std::string> args = {"generate", mode, "-f", "attribute.yaml"};
  args.insert(args.end(), extra.begin(), extra.end());
  // `options` is a copy, so the caller's stays as it was. A cwd the test chose is kept.
  if (options.cwd.empty()) options.cwd = tool_dir();
  return RunTool(args, options);
}

std::vector<std::string> ScratchRepo::Tree() const {
  namespace fs = std::filesystem;
  std::vector<std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
    std::string relative = it->path().lexically_relative(root_).string();
    // Leaves out the directory itself as well as all below it.
    if (relative == "contribute") {
      it.disable_recursion_pending();
      continue;
    }
    // is_directory follows links, so the second test keeps a link to a directory listed without
    // the slash.
    if (it->is_directory() && !it->is_symlink()) relative += "/";
    tree.push_back(relative);
  }
  // The iterator's order is unspecified; sorting lets tests compare whole lists.
  std::sort(tree.begin(), tree.end());
  return tree;
}

std::vector<std::string> ScratchRepo::Made() const {
  std::vector<std::string> made = Tree();
  // Whole paths are compared, so "pkg/" goes but "pkg/x" stays.
  std::erase_if(made, [](const std::string& path) {
    return path == "experiments/" || path == "chaoslib/" || path == "chaoslib/quelm/" || path == "pkg/";
  });
  return made;
}

std::vector<std::string> ScratchRepo::TemporaryFiles() const {
  std::vector<std::string> temporary = Tree();
  std::erase_if(temporary, [](const std::string& path) {
    // Starting at size - 2 skips a directory's trailing slash: in "pkg/a/" the search finds the
    // slash at 3, and the last name starts at 4. For a one-character path the subtraction wraps
    // round, which searches the whole path, and no slash is found.
    const std::size_t slash = path.rfind('/', path.size() - 2);
    return path.compare(slash == std::string::npos ? 0 : slash + 1, 11, ".quelm-sdk-") != 0;
  });
  return temporary;
}

bool IsFatalLine(const std::string& err, const std::string& message) {
  // The stamp with its closing space is 20 characters, the length cut off below. The message is
  // compared as plain text, so regex characters in it mean nothing.
  static const std::regex kStamp(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )");
  return err.size() > 20 && std::regex_match(err.substr(0, 20), kStamp) &&
         err.substr(20) == "error: " + message + "\n";
}

bool IsPlainInfoLine(const std::string& line, const std::string& quoted_message) {
  // The delimiter `re` is needed because the pattern itself contains a parenthesis followed by a
  // quote.
  static const std::regex kHead(R"re(time="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[-+]\d\d:\d\d)" level=info msg=)re");
  std::smatch head;
  // match_continuous ties the head to the start of the line, and the rest must equal the message
  // exactly, so extra fields or a second line fail.
  return std::regex_search(line, head, kHead, std::regex_constants::match_continuous) &&
         line.substr(static_cast<std::size_t>(head.length(0))) == quoted_message + "\n";
}

}  // namespace e2e
