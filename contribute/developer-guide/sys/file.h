#ifndef QUELM_SYS_FILE_H_
#define QUELM_SYS_FILE_H_

// Whole-file reads and writes whose failures read as the system reports
// them: the operation, the path as the caller wrote it, and the reason,
// "open ./templates/x.tmpl: no such file or directory".

#include <string>
#include <string_view>

#include "errors/error.h"

namespace sys {

// The system's description of errno value `err`, beginning in lower case:
// "no such file or directory", "is a directory".
std::string ErrnoText(int err);

// True when `text` holds a NUL byte. The system's interfaces take C strings,
// so such a path or argument is refused with EINVAL rather than cut short
// into the name of another file.
bool HoldsNul(std::string_view text);

// "OP PATH: REASON" for errno value `err`.
errors::Error PathError(std::string_view op, std::string_view path, int err);

// Reads the whole file at `path` into *contents. Fails with "open PATH: ..."
// or "read PATH: ..." (a directory opens but fails to read). A path holding a
// NUL byte fails as "open PATH: invalid argument"; it is never cut short.
errors::Error ReadFile(std::string_view path, std::string* contents);

// Opens `path` write-only, creating it with mode 0644 (less the umask) or
// truncating it, writes all of `contents` and closes it. Fails with the first
// of "open PATH: ...", "write PATH: ...", "close PATH: ...".
errors::Error WriteFile(std::string_view path, std::string_view contents);

}  // namespace sys

#endif  // QUELM_SYS_FILE_H_
