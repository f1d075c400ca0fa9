/*
 * Copies files as a cp without options would and words its failures the same way. EmulateCp checks
 * the operands, then hands each source to CopyFile, which settles the final destination, turns
 * away the cases cp refuses and moves the data through CopyBytes. Failures go through Fail, which
 * appends one message and yields status 1, so a result can be returned or OR-ed as it is. Names in
 * those messages pass through QuoteForMessage, whose one-argument form looks at the locale
 * variables on each call.
 */
#include "sys/cp_emulation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "format/format.h"
#include "format/quote.h"
#include "format/utf8.h"
#include "sys/descriptor.h"
#include "sys/system_text.h"

namespace sys {
namespace {

// The C library's text of errno value `err` in the C locale, as cp prints
// it: Go's text with a capital, which is what Go's tables were made from.
std::string ReasonText(int err) {
  std::string text = ErrnoText(err);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// One of cp's lines: "cp: " + what, with the reason when there is one.
int Fail(std::string* err, const std::string& what, int errno_value = 0) {
  err->append("cp: ").append(what);
  if (errno_value != 0) err->append(": ").append(ReasonText(errno_value));
  err->push_back('\n');
  return 1;
}

// The last component of `path`, trailing slashes ignored: for "a/b//" `end` drops to 3, the slash
// is found at 1 and the result is "b". The loop stops at one character, so "/" gives an empty
// name.
std::string BaseName(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.rfind('/', end - 1);
  return path.substr(slash == std::string::npos ? 0 : slash + 1, end - (slash == std::string::npos ? 0 : slash + 1));
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Whether cp would run in a UTF-8 locale: LC_ALL, else LC_CTYPE, else LANG.
// In any other (C, POSIX, none) every byte past ASCII is escaped.
bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset and the next is tried. The first one with a value decides
    // alone, so LC_ALL=C wins over a UTF-8 LANG.
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("utf-8") != std::string::npos || text.find("utf8") != std::string::npos;
  }
  return false;
}

// One byte of a $'...' run: \n, or its octal \303.
void AppendEscaped(std::string* out, unsigned char c) {
  if (const char letter = format::CEscapeLetter(c)) {
    out->push_back('\\');
    out->push_back(letter);
  } else {
    out->append(format::Sprintf("\\%03o", static_cast<int>(c)));
  }
}

// Copies the open `in` to `out` whole: 0, or the line's failure.
int CopyBytes(int in, int out, const std::string& src, const std::string& dest, std::string* err) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(err, "error reading " + QuoteForMessage(src), errno);
    }
    if (const int e = WriteAllErrno(out, std::string_view(buffer, static_cast<std::size_t>(n)))) {
      return Fail(err, "error writing " + QuoteForMessage(dest), e);
    }
  }
}

// `dest` is taken by value because it may gain the source's name here, while the caller reuses the
// original for its next source.
int CopyFile(const std::string& src, std::string dest, std::string* err) {
  struct stat dest_st;
  if (::stat(dest.c_str(), &dest_st) == 0 && S_ISDIR(dest_st.st_mode)) dest += "/" + BaseName(src);
  struct stat src_st;
  if (::stat(src.c_str(), &src_st) != 0) return Fail(err, "cannot stat " + QuoteForMessage(src), errno);
  if (S_ISDIR(src_st.st_mode)) return Fail(err, "-r not specified; omitting directory " + QuoteForMessage(src));
  // The path may have grown a component above, so it is looked up afresh. ENOENT just means a new
  // file; other errors end the copy.
  const bool exists = ::stat(dest.c_str(), &dest_st) == 0;
  if (!exists && errno != ENOENT) return Fail(err, "cannot stat " + QuoteForMessage(dest), errno);
  // Device and inode also match links and other spellings of one path. This has to come before the
  // open with O_TRUNC, which would empty the source.
  if (exists && dest_st.st_dev == src_st.st_dev && dest_st.st_ino == src_st.st_ino) {
    return Fail(err, QuoteForMessage(src) + " and " + QuoteForMessage(dest) + " are the same file");
  }
  if (exists && S_ISDIR(dest_st.st_mode)) {
    return Fail(err, "cannot overwrite directory " + QuoteForMessage(dest) + " with non-directory");
  }
  const int in = OpenRetrying(src, O_RDONLY, 0);
  if (in < 0) return Fail(err, "cannot open " + QuoteForMessage(src) + " for reading", errno);
  // O_EXCL makes the open fail if something has taken the name since the stat, or if the name is a
  // dangling symbolic link. The mode argument below counts only when the file is created.
  const int flags = exists ? O_WRONLY | O_TRUNC : O_WRONLY | O_CREAT | O_EXCL;
  const int out = OpenRetrying(dest, flags, src_st.st_mode & 0777);
  if (out < 0) {
    // Saved first, since close may change errno.
    const int e = errno;
    ::close(in);
    return Fail(err, "cannot create regular file " + QuoteForMessage(dest), e);
  }
  int status = CopyBytes(in, out, src, dest, err);
  ::close(in);
  // A close can report a write error that came late. The call comes first in the condition so that
  // it runs even after a failed copy, whose own message then stays the only one.
  if (::close(out) != 0 && errno != EINTR && status == 0) {
    status = Fail(err, "failed to close " + QuoteForMessage(dest), errno);
  }
  return status;
}

}  // namespace

std::string QuoteForMessage(const std::string& name) { return QuoteForMessage(name, LocaleIsUtf8()); }

std::string QuoteForMessage(const std::string& name, bool utf8_locale) {
  // The lengths of the characters shown as they are, 0 for a byte escaped.
  std::vector<std::size_t> shown;
  bool escapes = false, apostrophe = false, double_special = false;
  // First pass: splits the name into characters and notes which kinds occur, as the quoting style
  // depends on the whole name.
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    std::size_t width = IsControl(c) ? 0 : 1;
    if (c >= 0x80) {
      const format::utf8::Decoded d = format::utf8::DecodeRune(std::string_view(name).substr(i));
      const bool printable = utf8_locale && d.rune != format::utf8::kRuneError && format::IsPrint(d.rune);
      // An undecodable or unprintable sequence is escaped by its first byte only, and decoding
      // resumes at the next byte. In the C locale the two bytes of "é" thus become two entries of
      // 0, shown as \303\251.
      width = printable ? d.width : 0;
    }
    escapes |= width == 0;
    apostrophe |= c == '\'';
    double_special |= c == '"' || c == '$' || c == '`' || c == '\\' || c == '!';
    shown.push_back(width);
    i += width == 0 ? 1 : width;
  }
  // Double quotes serve only when nothing inside them would need escaping; otherwise the
  // apostrophe is written as '\'' below.
  if (apostrophe && !escapes && !double_special) return "\"" + name + "\"";
  std::string out = "'";
  // True while inside a plain '...' run, false inside a $'...' run. Either kind ends with the same
  // quote, so one closing quote after the loop suits both. A name of a, newline, b comes out as
  // 'a'$'\n''b'.
  bool open = true;
  std::size_t at = 0;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    if (shown[k] == 0) {
      if (open) out.append("'$'");
      open = false;
      AppendEscaped(&out, static_cast<unsigned char>(name[at++]));
      continue;
    }
    if (!open) out.append("''");
    open = true;
    if (name[at] == '\'') {
      out.append("'\\''");
    } else {
      out.append(name, at, shown[k]);
    }
    at += shown[k];
  }
  out.push_back('\'');
  return out;
}

int EmulateCp(std::span<const std::string> args, std::string* err) {
  if (args.empty()) {
    return Fail(err, "missing file operand\nTry 'cp --help' for more information.");
  }
  if (args.size() == 1) {
    return Fail(err, "missing destination file operand after " + QuoteForMessage(args[0]) +
                         "\nTry 'cp --help' for more information.");
  }
  const std::string& dest = args.back();
  struct stat st;
  if (args.size() > 2 && (::stat(dest.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    return Fail(err, "target " + QuoteForMessage(dest) + " is not a directory");
  }
  int status = 0;
  // A source that fails does not stop the ones after it; one failure is enough to make the status
  // 1.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) status |= CopyFile(args[i], dest, err);
  return status;
}

}  // namespace sys
