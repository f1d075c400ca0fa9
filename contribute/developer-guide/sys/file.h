#ifndef QUELM_SYS_FILE_H_
#define QUELM_SYS_FILE_H_

// Whole-file reads and directory listings whose failures read as the system reports
// them: the operation, the path as the caller wrote it, and the reason,
// "open ./templates/x.tmpl: no such file or directory".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"

namespace sys {

// True when `text` holds a NUL byte. The system's interfaces take C strings,
// so such a path or argument is refused with EINVAL rather than cut short
// into the name of another file.
bool HoldsNul(std::string_view text);

// "OP PATH: REASON" for errno value `err`, REASON as ErrnoText gives it.
errors::Error PathError(std::string_view op, std::string_view path, int err);

// The most ReadFile holds of one file. Attribute files and templates are
// small; anything bigger is a mistake (a wrong path, /dev/zero) that would
// otherwise end in exhausted memory.
inline constexpr std::size_t kReadLimit = std::size_t{64} << 20;

// Reads the whole file at `path` into *contents. Fails with "open PATH: ..."
// or "read PATH: ..." (a directory opens but fails to read). A file bigger
// than kReadLimit fails as "read PATH: file too large (limit 64 MiB)" without
// more than the limit ever being held, also when it never ends (a device, a
// pipe). A path holding a NUL byte fails as "open PATH: invalid argument"; it
// is never cut short. *contents is empty after any failure.
errors::Error ReadFile(std::string_view path, std::string* contents);

// The names in the directory `path`, "." and ".." left out, sorted byte by
// byte. Fails with "open PATH: ..." or "readdirent PATH: ...".
errors::Error ListDirectory(std::string_view path, std::vector<std::string>* names);

}  // namespace sys

#endif  // QUELM_SYS_FILE_H_
