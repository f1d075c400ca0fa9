#include "sys/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "sys/file.h"
#include "sys/system_text.h"

extern char** environ;

namespace sys {
namespace {

// A pipe whose ends close on exec (the child gets a copy of the write end)
// and when it goes out of scope.
class Pipe {
 public:
  Pipe() = default;
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }

  // 0, or the errno value of the failure.
  int Open() {
    int fds[2];
    if (const int err = MakeCloseOnExecPipe(fds)) return err;
    read_ = fds[0];
    write_ = fds[1];
    return 0;
  }
  int read_end() const { return read_; }
  int write_end() const { return write_; }
  void CloseRead() { Close(&read_); }
  void CloseWrite() { Close(&write_); }

 private:
  static void Close(int* fd) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  int read_ = -1;
  int write_ = -1;
};

class SpawnActions {
 public:
  SpawnActions() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
  }
  ~SpawnActions() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  // Standard input from the null device, the outputs into the pipes, a
  // clear signal mask, whatever the caller blocks, and SIGXFSZ's default.
  void Wire(const Pipe& out, const Pipe& err) {
    ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions_, out.write_end(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, err.write_end(), STDERR_FILENO);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    // The tool ignores SIGXFSZ for its own writes only.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Reads both pipes until each reports its end, whichever fills first.
void Drain(Pipe* out, Pipe* err, CapturedOutput* output) {
  pollfd fds[2] = {{out->read_end(), POLLIN, 0}, {err->read_end(), POLLIN, 0}};
  std::string* sinks[2] = {&output->out, &output->err};
  char buffer[16 * 1024];
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
      }
    }
  }
  out->CloseRead();
  err->CloseRead();
}

// A SIGCHLD that is ignored (a disposition inherited across exec) makes the
// system reap children unasked, so waitpid could never see the exit status
// and a failing program would pass for a successful one.
void ReapChildrenOurselves() {
  struct sigaction current;
  if (::sigaction(SIGCHLD, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
    ::signal(SIGCHLD, SIG_DFL);
  }
}

// 0 with the wait status in *status, or the errno value of the failure.
int WaitFor(pid_t pid, int* status) {
  for (;;) {
    if (::waitpid(pid, status, 0) >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

int MakeCloseOnExecPipe(int fds[2]) {
  if (::pipe(fds) != 0) return errno;
  for (int i = 0; i < 2; ++i) {
    if (::fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
      const int err = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      return err;
    }
  }
  return 0;
}

errors::Error RunProgram(std::string_view program, std::span<const std::string> args, CapturedOutput* output) {
  output->out.clear();
  output->err.clear();
  std::string path;
  if (errors::Error err = LookPath(program, &path)) return err;

  std::vector<std::string> argv_text{std::string(program)};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) {
    if (HoldsNul(arg)) return PathError("fork/exec", path, EINVAL);
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  Pipe out, err;
  if (int e = out.Open(); e != 0) return PathError("fork/exec", path, e);
  if (int e = err.Open(); e != 0) return PathError("fork/exec", path, e);
  SpawnActions spawn;
  spawn.Wire(out, err);
  ReapChildrenOurselves();
  pid_t pid;
  if (int e = ::posix_spawn(&pid, path.c_str(), spawn.actions(), spawn.attributes(), argv.data(), environ); e != 0) {
    return PathError("fork/exec", path, e);
  }
  out.CloseWrite();
  err.CloseWrite();
  Drain(&out, &err, output);
  int status = 0;
  if (int e = WaitFor(pid, &status); e != 0) return errors::Error::New("wait: " + ErrnoText(e));
  const std::string outcome = DescribeWaitStatus(status);
  if (!outcome.empty()) return errors::Error::New(outcome);
  return {};
}

}  // namespace sys
