#include "sys/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "format/format.h"
#include "sys/descriptor.h"
#include "sys/file.h"
#include "sys/interrupts.h"
#include "sys/resolve.h"

namespace sys {
namespace {

// The file a write to `path` lands in: a symbolic link at the end of the path
// followed to what it names, as open(2) would.
struct Target {
  std::string path;
  bool exists = false;
  struct stat st {};
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// 0, or the errno value that keeps the target from being known.
int FindTarget(std::string_view path, Target* target) {
  target->path = std::string(path);
  for (int links = 0; links <= kMaxSymbolicLinks; ++links) {
    if (::lstat(target->path.c_str(), &target->st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(target->st.st_mode)) {
      target->exists = true;
      return 0;
    }
    std::string link;
    if (const int err = ReadLinkErrno(target->path, &link)) return err;
    const bool nearby = !link.empty() && link[0] != '/' && target->path.find('/') != std::string::npos;
    target->path = nearby ? FolderOf(target->path) + "/" + link : std::move(link);
  }
  return ELOOP;
}

// A new file in a given folder, removed again unless renamed into place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // 0, or the errno value of the failure. The name is hidden and unique to
  // this process; a name left by a process that died with the same number
  // is passed over.
  int Create(const std::string& folder, mode_t mode) {
    const long pid = static_cast<long>(::getpid());
    for (int attempt = 0; attempt < 1000; ++attempt) {
      std::string path = format::Sprintf("%s/.quelm-sdk-%d-%d.tmp", folder, pid, attempt);
      fd_ = OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL, mode);
      if (fd_ >= 0) {
        path_ = std::move(path);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
  }
  int RenameOver(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

bool FolderTakesNoNewFile(int err) { return err == EACCES || err == EPERM || err == EROFS; }

using TemporaryWriter = std::function<errors::Error(const TemporaryFile& temp)>;
using InPlaceWriter = std::function<errors::Error()>;

// Replaces `target` through a temporary file filled by `writeTemp`, with the
// interrupts held back until the temporary file is in place or removed.
// Empty when the folder takes no new file or the process cannot give the
// new file the old one's owner: an overwrite in place must stand in then.
std::optional<errors::Error> ReplaceThroughTemporary(std::string_view path, const Target& target,
                                                     mode_t newFileMode, bool byName,
                                                     const TemporaryWriter& writeTemp) {
  DeferredInterrupts deferred;
  TemporaryFile temp;
  // Made with the mode it is to have, where the umask allows it.
  const mode_t wanted = target.exists ? target.st.st_mode & 07777 : newFileMode;
  if (const int err = temp.Create(FolderOf(target.path), wanted & 0777)) {
    if (FolderTakesNoNewFile(err)) return std::nullopt;
    return PathError("open", path, err);
  }
  struct stat created;
  if (::fstat(temp.fd(), &created) != 0) return PathError("open", path, errno);
  const bool ownerChanged = target.exists && (created.st_uid != target.st.st_uid || created.st_gid != target.st.st_gid);
  if (ownerChanged && ::fchown(temp.fd(), target.st.st_uid, target.st.st_gid) != 0) return std::nullopt;
  // A new file keeps what the umask left; an old one its own bits, whole.
  const mode_t finalMode = target.exists ? wanted : created.st_mode & 07777;
  // A filler opens the file by name, for writing.
  const mode_t fillMode = byName ? finalMode | S_IWUSR : finalMode;
  // A new owner clears the set-user-ID and set-group-ID bits, so those are
  // set again.
  mode_t mode = created.st_mode & 07777;
  if (ownerChanged || mode != fillMode) {
    if (::fchmod(temp.fd(), fillMode) != 0) return PathError("chmod", path, errno);
    mode = fillMode;
  }
  if (errors::Error err = writeTemp(temp)) return err;
  if (mode != finalMode && ::fchmod(temp.fd(), finalMode) != 0) return PathError("chmod", path, errno);
  if (const int err = temp.Close()) return PathError("close", path, err);
  if (const int err = temp.RenameOver(target.path)) return PathError("rename", path, err);
  return errors::Error();
}

// The one road of both replacements. `writeTemp` fills the temporary file;
// `writeInPlace` overwrites the destination instead where a rename cannot
// stand in for an overwrite. `byName` says the filler opens the temporary
// file by its name rather than writing to its descriptor.
errors::Error Replace(std::string_view path, mode_t newFileMode, bool byName, const TemporaryWriter& writeTemp,
                      const InPlaceWriter& writeInPlace) {
  if (HoldsNul(path)) return PathError("open", path, EINVAL);
  Target target;
  if (FindTarget(path, &target) != 0) return writeInPlace();
  if (target.exists) {
    if (!S_ISREG(target.st.st_mode)) return RefuseNonRegularFile(path, target.st.st_mode);
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return writeInPlace();
  }
  std::optional<errors::Error> replaced = ReplaceThroughTemporary(path, target, newFileMode, byName, writeTemp);
  if (!replaced) return writeInPlace();
  return std::move(*replaced);
}

errors::Error OverwriteInPlace(std::string_view path, std::string_view contents) {
  const int fd = OpenRetrying(std::string(path), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return PathError("open", path, errno);
  if (const int err = WriteAllErrno(fd, contents)) {
    ::close(fd);
    return PathError("write", path, err);
  }
  if (::close(fd) != 0 && errno != EINTR) return PathError("close", path, errno);
  return {};
}

}  // namespace

errors::Error ReplaceFile(std::string_view path, std::string_view contents) {
  return Replace(
      path, 0644, false,
      [&](const TemporaryFile& temp) -> errors::Error {
        if (const int err = WriteAllErrno(temp.fd(), contents)) return PathError("write", path, err);
        return {};
      },
      [&] { return OverwriteInPlace(path, contents); });
}

errors::Error ReplaceFileBy(std::string_view path, mode_t newFileMode, const FileFiller& fill) {
  return Replace(
      path, newFileMode, true, [&](const TemporaryFile& temp) { return fill(temp.path()); },
      [&] { return fill(std::string(path)); });
}

}  // namespace sys
