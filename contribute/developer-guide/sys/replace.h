#ifndef QUELM_SYS_REPLACE_H_
#define QUELM_SYS_REPLACE_H_

// Writing a file whole or not at all. The new contents go to a temporary
// file beside the destination, which is renamed over it only once complete,
// so a failure or an interrupt at any moment leaves the destination with its
// old contents (or absent) and no temporary file behind.
//
// What a plain overwrite kept is kept: an existing file keeps its mode bits
// and, where the process may set them (root), its owner and group; a new one
// is created as an overwrite would create it. A symbolic link at the
// destination stays a link and its target is replaced. Messages name the
// destination as the caller wrote it, never the temporary file.
//
// Where a rename cannot give what an overwrite would, the file is written in
// place as before, with the overwrite's own failures: a destination the
// process may not write (refused as "open PATH: permission denied" even
// though a rename would pass), a folder that takes no new file, an owner
// the process cannot give the new file.

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "errors/error.h"

namespace sys {

// Replaces the file at `path` with `contents`; a new file gets mode 0644
// less the umask. Fails with "open PATH: ...", "write PATH: ...", "close
// PATH: ..." or "rename PATH: ..." ("write PATH: file too large" past the
// file-size limit, see LetFileSizeLimitFailWrites), or, when `path` is
// something other than a regular file (after links), with "refusing to
// write PATH: it is a directory, not a regular file" and the like.
errors::Error ReplaceFile(std::string_view path, std::string_view contents);

// Fills the file named by its argument with the new contents, by any means
// (another program, say), and reports how that went.
using FileFiller = std::function<errors::Error(const std::string& path)>;

// Replaces the file at `path` with what `fill` writes into a temporary file
// that already exists, empty and writable, and is then renamed over `path`.
// A new file gets `newFileMode` less the umask. Where the file is written in
// place (see above), `fill` is handed `path` itself, as the caller gave it.
// Fails with `fill`'s error as it is, or as ReplaceFile does.
errors::Error ReplaceFileBy(std::string_view path, mode_t newFileMode, const FileFiller& fill);

}  // namespace sys

#endif  // QUELM_SYS_REPLACE_H_
