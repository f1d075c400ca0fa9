/*
 * Quotes strings and single code points with Go's escapes, and decides which characters can be
 * shown as they are. AppendQuote and AppendQuoteRune share AppendEscapedRune for the choice of
 * escape, and IsPrint decides what needs none. Bytes that are not valid UTF-8 survive in a quoted
 * string as \x escapes, while an invalid code point passed on its own becomes utf8::kRuneError.
 */
#include "format/quote.h"

#include <cstdint>

#include "format/format.h"
#include "format/hex.h"
#include "format/rune_range.h"
#include "format/utf8.h"

namespace format {
namespace {

constexpr RuneRange kPrintable[] = {
#include "format/print_table.inc"
};

}  // namespace

// Returns 0 when there is no letter, which callers can test as false.
char CEscapeLetter(char32_t r) {
  switch (r) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\v': return 'v';
    default: return 0;
  }
}

namespace {

void AppendHex(std::string* out, char32_t r, int digits) { AppendHexDigits(out, r, digits, false); }

// Only the delimiter in use is escaped, so an apostrophe stays plain between double quotes. The
// delimiter and backslash are tested first because both are printable.
void AppendEscapedRune(std::string* out, char32_t r, char quote, bool ascii_only) {
  if (r == static_cast<char32_t>(quote) || r == '\\') {
    out->push_back('\\');
    out->push_back(static_cast<char>(r));
    return;
  }
  if (ascii_only ? (r < 0x80 && IsPrint(r)) : IsPrint(r)) {
    utf8::AppendRune(out, r);
    return;
  }
  // Comes before the \x case, which would otherwise write a newline as \x0a.
  if (const char letter = CEscapeLetter(r)) {
    out->push_back('\\');
    out->push_back(letter);
    return;
  }
  if (r < ' ' || r == 0x7F) {
    out->append("\\x");
    AppendHex(out, r, 2);
  } else if (!utf8::ValidRune(r) || r < 0x10000) {
    out->append("\\u");
    AppendHex(out, utf8::ValidRune(r) ? r : utf8::kRuneError, 4);
  } else {
    out->append("\\U");
    AppendHex(out, r, 8);
  }
}

}  // namespace

bool IsPrint(char32_t r) {
  if (r < 0x80) return r >= 0x20 && r < 0x7F;
  return InRanges(kPrintable, r);
}

void AppendQuote(std::string* out, std::string_view s, bool ascii_only) {
  out->push_back('"');
  // Bytes that stand for themselves are copied a run at a time.
  std::size_t run = 0;
  // Does not move `run`; after each escape the caller sets it past the bytes just handled.
  const auto flush = [&](std::size_t end) { out->append(s.substr(run, end - run)); };
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
        ++i;
        continue;
      }
      flush(i);
      AppendEscapedRune(out, c, '"', ascii_only);
      run = ++i;
      continue;
    }
    const utf8::Decoded d = utf8::DecodeRune(s.substr(i));
    if (d.width > 1 && !ascii_only && IsPrint(d.rune)) {
      i += d.width;
      continue;
    }
    flush(i);
    // A width of 1 here means a byte that decodes to nothing, so the raw byte is written: 0xFF
    // gives \xff.
    if (d.width == 1) {
      out->append("\\x");
      AppendHex(out, c, 2);
    } else {
      AppendEscapedRune(out, d.rune, '"', ascii_only);
    }
    run = i += d.width;
  }
  flush(s.size());
  out->push_back('"');
}

void AppendQuoteRune(std::string* out, char32_t r, bool ascii_only) {
  out->push_back('\'');
  AppendEscapedRune(out, utf8::ValidRune(r) ? r : utf8::kRuneError, '\'', ascii_only);
  out->push_back('\'');
}

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  AppendQuote(&out, s, false);
  return out;
}

// A negative r converts to a value far above the Unicode range and is replaced as invalid.
std::string QuoteRune(std::int32_t r) {
  std::string out;
  AppendQuoteRune(&out, static_cast<char32_t>(r), false);
  return out;
}

bool CanBackquote(std::string_view s) {
  while (!s.empty()) {
    const utf8::Decoded d = utf8::DecodeRune(s);
    s.remove_prefix(d.width);
    if (d.width > 1) {
      // A byte-order mark is invisible; every other multibyte code point is shown.
      if (d.rune == 0xFEFF) return false;
      continue;
    }
    // Reached only at width 1, so this is a malformed byte; a properly encoded kRuneError is wider
    // and was accepted above.
    if (d.rune == utf8::kRuneError) return false;
    // Backquoted text has no escapes, so a backquote or a control character other than tab,
    // newline included, rules it out.
    if ((d.rune < ' ' && d.rune != '\t') || d.rune == '`' || d.rune == 0x7F) return false;
  }
  return true;
}

}  // namespace format
