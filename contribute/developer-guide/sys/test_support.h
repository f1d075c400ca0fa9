#ifndef QUELM_SYS_TEST_SUPPORT_H_
#define QUELM_SYS_TEST_SUPPORT_H_

// Helpers for tests that work on real files: a scratch directory removed
// with everything below it, and small file makers that fail the test loudly.

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace sys::testing {

// A fresh directory below TMPDIR (else /tmp), removed on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative.
  std::string operator/(std::string_view relative) const;

 private:
  std::string path_;
};

// Writes `contents` to `path` with `mode`, making missing parent directories.
void WriteFileOrDie(const std::string& path, std::string_view contents, mode_t mode = 0644);
// A shell script `body` (run by /bin/sh) at `path`, mode 0755.
void WriteScriptOrDie(const std::string& path, std::string_view body);
void MakeDirsOrDie(const std::string& path);
// A Unix-domain socket bound at `path`, its descriptor closed again.
void MakeSocketOrDie(const std::string& path);
// The whole file, or "<missing>" when it cannot be read.
std::string ReadFileOrMissing(const std::string& path);
bool Exists(const std::string& path);

// Permission cases. Root passes every mode check, so under root (as CI runs)
// they run as the unprivileged user nobody/nogroup instead; under any other
// user they run as that user.
//
// Drops the calling process to that user for good (no-op unless root); false
// when the system refuses.
bool BecomeUnprivileged();
// Makes the unprivileged user the owner of `path` and everything below it
// (no-op unless root) and lets everyone search `path` itself, which mkdtemp
// makes private.
void GiveToUnprivilegedUser(const std::string& path);
// Empty when the unprivileged user can search every directory above `path`;
// otherwise why not, for a test to skip with.
std::string WhyUnreachableByOthers(const std::string& path);
// Runs `body` in a child process that has become unprivileged and returns
// what it returned ("<...>" when the child could not run it).
std::string RunUnprivileged(const std::function<std::string()>& body);
// Runs `body` in a child process and returns what it returned ("<...>" when
// the child could not run it), for changes that must not outlive the case
// (limits, signal dispositions).
std::string RunInChild(const std::function<std::string()>& body);

// A pseudo-terminal in raw mode (no newline translation): what is written
// on *terminal is read unchanged on *controller. False when the system has
// none to give.
bool OpenRawTerminal(int* controller, int* terminal);
// fork(), with the child's standard streams on a new raw pseudo-terminal
// whose other end is *controller in the parent; -1 when either fails.
pid_t ForkOnTerminal(int* controller);

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_value_;
  std::string old_value_;
};

// The user-mode emulator these tests were built to run under (a cross
// build's CMAKE_CROSSCOMPILING_EMULATOR, as one line), empty when they run
// natively.
std::string_view TestEmulator();
// Why a program run under qemu-user cannot report a failed exec, for the
// tests of that report to skip with.
extern const char kEmulatorHidesFailedExec[];

// Changes the working directory for one scope.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& dir);
  ~ScopedChdir();
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  int old_dir_fd_;
};

}  // namespace sys::testing

#endif  // QUELM_SYS_TEST_SUPPORT_H_
