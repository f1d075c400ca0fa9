#include "sys/test_support.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sys::testing {
namespace {

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "test support: %s: %s\n", what.c_str(), std::strerror(errno));
  std::abort();
}

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quelm-test-XXXXXX";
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
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) Die("mkdir " + prefix);
    if (slash == std::string::npos) return;
  }
}

void WriteFileOrDie(const std::string& path, std::string_view contents, mode_t mode) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) MakeDirsOrDie(path.substr(0, slash));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) Die("open " + path);
  if (::write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) Die("write " + path);
  ::close(fd);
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

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_value_ = old != nullptr;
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

ScopedChdir::ScopedChdir(const std::string& dir) : old_dir_fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (old_dir_fd_ < 0 || ::chdir(dir.c_str()) != 0) Die("chdir " + dir);
}

ScopedChdir::~ScopedChdir() {
  if (::fchdir(old_dir_fd_) != 0) Die("fchdir back");
  ::close(old_dir_fd_);
}

}  // namespace sys::testing
