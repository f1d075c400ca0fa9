#ifndef QUELM_SYS_CP_EMULATION_H_
#define QUELM_SYS_CP_EMULATION_H_

// "cp SOURCE DEST" done in this process, for systems where no program can
// be started (WebAssembly). It reads as the Linux system's cp would: the same
// file, bytes and mode, the same messages on its standard error
// ("cp: cannot stat 'SRC': No such file or directory") and the same exit
// status. Only the forms without options are known.

#include <span>
#include <string>

namespace sys {

// Runs cp with `args` (its arguments after the program name): 0 when the
// copy is complete, else 1 with cp's messages appended to *err. A DEST
// that is a directory receives the source under its own name; a new file
// gets the source's permission bits less the umask, an existing one keeps
// its mode and is overwritten in place.
int EmulateCp(std::span<const std::string> args, std::string* err);

// A file name as cp's messages quote it: 'name' in single quotes, "it's" in
// double quotes when that needs no escape, control characters as $'\n' and
// bytes that are no printable character of the locale as $'\303'. The
// locale is the environment's (LC_ALL, LC_CTYPE, LANG): UTF-8, or C.
std::string QuoteForMessage(const std::string& name);
std::string QuoteForMessage(const std::string& name, bool utf8_locale);

}  // namespace sys

#endif  // QUELM_SYS_CP_EMULATION_H_
