/*
 * Sets up files, child processes and pseudo-terminals for tests. The OrDie helpers end in Die,
 * which aborts, while the terminal helpers report failure to their caller. Dropping root cannot be
 * undone, so RunUnprivileged does it in a forked child: it hands BecomeUnprivileged and the body
 * to RunInChild, which sends the result back through a pipe. The scope classes save state in the
 * constructor and restore it in the destructor, so nested ones must end in reverse order.
 */
#include "sys/test_support.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sys/system_text.h"

namespace sys::testing {
namespace {

[[noreturn]] void Die(const std::string& what) {
  // Saved first, since the calls below may change errno.
  const int err = errno;
  std::fprintf(stderr, "test support: %s: %s\n", what.c_str(), ErrnoText(err).c_str());
  std::abort();
}

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

uid_t UnprivilegedUid() {
  const passwd* user = ::getpwnam("nobody");
  return user != nullptr ? user->pw_uid : 65534;
}

gid_t UnprivilegedGid() {
  const group* nogroup = ::getgrnam("nogroup");
  return nogroup != nullptr ? nogroup->gr_gid : 65534;
}

// lchown changes a symbolic link itself, so a link in the tree never gives away a file outside it.
int GiveOne(const char* path, const struct stat*, int, struct FTW*) {
  return ::lchown(path, UnprivilegedUid(), UnprivilegedGid());
}

}  // namespace

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quelm-test-XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` holds the real name only after this call.
  if (::mkdtemp(pattern.data()) == nullptr) Die("mkdtemp " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // Tests make read-only corners; removal goes on past them.
  ::nftw(path_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string ScratchDir::operator/(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

void MakeDirsOrDie(const std::string& path) {
  // Starting at 1 skips a leading slash: "/a/b" makes "/a", then, with no slash left, substr(0,
  // npos) gives the whole path as the last step.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) Die("mkdir " + prefix);
    if (slash == std::string::npos) return;
  }
}

void MakeSocketOrDie(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The >= keeps one byte for the terminating zero, which the zeroed address already holds.
  if (path.size() >= sizeof address.sun_path) Die("socket path too long: " + path);
  path.copy(address.sun_path, path.size());
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (sock < 0 || ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Die("bind " + path);
  ::close(sock);
}

void WriteFileOrDie(const std::string& path, std::string_view contents, mode_t mode) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) MakeDirsOrDie(path.substr(0, slash));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) Die("open " + path);
  if (::write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) Die("write " + path);
  ::close(fd);
  // open filters the mode through the umask and ignores it for an existing file; chmod sets it
  // exactly.
  if (::chmod(path.c_str(), mode) != 0) Die("chmod " + path);
}

void WriteScriptOrDie(const std::string& path, std::string_view body) {
  WriteFileOrDie(path, "#!/bin/sh\n" + std::string(body) + "\n", 0755);
}

std::string ReadFileOrMissing(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The order matters: groups and gid go first, because after setuid the process may no longer
// change them.
bool BecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  // Under root, setgid and setuid set the real, effective and saved ids alike.
  return ::setgroups(0, nullptr) == 0 && ::setgid(UnprivilegedGid()) == 0 && ::setuid(UnprivilegedUid()) == 0;
}

void GiveToUnprivilegedUser(const std::string& path) {
  if (::geteuid() == 0 && ::nftw(path.c_str(), GiveOne, 16, FTW_PHYS) != 0) Die("chown -R " + path);
  struct stat st;
  // Adds search permission for everyone and keeps the other bits: mkdtemp's 0700 becomes 0711.
  if (::stat(path.c_str(), &st) != 0 || ::chmod(path.c_str(), (st.st_mode & 07777) | 0111) != 0) {
    Die("chmod " + path);
  }
}

std::string WhyUnreachableByOthers(const std::string& path) {
  if (::geteuid() != 0) return "";
  // Climbs from the nearest parent: for "/tmp/a/b" it checks "/tmp/a", then "/tmp". Neither `path`
  // itself nor "/" is checked.
  for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
       slash = path.rfind('/', slash - 1)) {
    const std::string dir = path.substr(0, slash);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) {
      return dir + " cannot be searched by the unprivileged user; set TMPDIR to a directory it can reach";
    }
  }
  return "";
}

// The drop happens inside the child, so the calling test keeps its root rights.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  return RunInChild([&] { return BecomeUnprivileged() ? body() : std::string("<cannot become unprivileged>"); });
}

std::string RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) Die("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) Die("fork");
  if (pid == 0) {
    ::close(fds[0]);
    const std::string result = body();
    const bool written = ::write(fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be flushed twice.
    _exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  std::string result;
  char buffer[4096];
  // Reads to the end before waiting: a child whose result is larger than the pipe holds would
  // block in write and never exit. The end comes only once the write ends are closed, the parent's
  // own included.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) result.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that aborted, was killed by a signal or could not write its whole result lands here,
  // and what was read is dropped.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<the child failed>";
  return result;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// POSIX's calls rather than openpty, whose header differs between systems.
bool OpenRawTerminal(int* controller, int* terminal) {
  *controller = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (*controller < 0) return false;
  // A failed step leaves `name` null, which turns into a -1 terminal and the shared cleanup below.
  const char* name = ::grantpt(*controller) == 0 && ::unlockpt(*controller) == 0 ? ::ptsname(*controller) : nullptr;
  *terminal = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  if (*terminal < 0) {
    ::close(*controller);
    return false;
  }
  ::fcntl(*controller, F_SETFD, FD_CLOEXEC);
  termios raw;
  ::tcgetattr(*terminal, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(*terminal, TCSANOW, &raw);
  return true;
}

pid_t ForkOnTerminal(int* controller) {
  int terminal;
  if (!OpenRawTerminal(controller, &terminal)) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(*controller);
    ::setsid();
    // dup2's copies do not inherit close-on-exec, so the three streams survive an exec although
    // `terminal` itself would not.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(terminal, fd);
    ::close(terminal);
    return 0;
  }
  // The controller reads the end of the output once the child's copies are
  // all closed, so none may stay open here.
  ::close(terminal);
  if (pid < 0) ::close(*controller);
  return pid;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_value_ = old != nullptr;
  // Copied, because the setenv or unsetenv below may invalidate the pointer getenv returned.
  if (had_value_) old_value_ = old;
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, 1);
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_value_) {
    ::setenv(name_.c_str(), old_value_.c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

// Holds the old directory as a descriptor, so the way back works even if its path is renamed
// meanwhile.
ScopedChdir::ScopedChdir(const std::string& dir) : old_dir_fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (old_dir_fd_ < 0 || ::chdir(dir.c_str()) != 0) Die("chdir " + dir);
}

ScopedChdir::~ScopedChdir() {
  if (::fchdir(old_dir_fd_) != 0) Die("fchdir back");
  ::close(old_dir_fd_);
}

std::string_view TestEmulator() { return QUELM_TEST_EMULATOR; }

const char kEmulatorHidesFailedExec[] =
    "under an emulator: qemu-user runs posix_spawn's vfork as a plain fork, so glibc's posix_spawn cannot "
    "hand a failed exec back and the child only exits 127";

}  // namespace sys::testing
