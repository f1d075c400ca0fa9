/*
 * Appends the escaped form of a text to the caller's string, in one of three forms: HTML,
 * JavaScript or URL query. The output is never cleared, so a result can be built up piece by
 * piece. The HTML and query escapers judge single bytes, while the JavaScript one decodes UTF-8 at
 * bytes of 0x80 and up, because its choice there depends on the whole code point.
 */
#include "gotemplate/escape.h"

#include "format/hex.h"
#include "format/quote.h"
#include "format/utf8.h"

namespace gotemplate {
namespace {

// The characters JavaScript escaping must touch: those that could end or
// confuse a quoted literal or an enclosing HTML document.
bool IsJsSpecial(unsigned char c) {
  switch (c) {
    case '\\': case '\'': case '"': case '<': case '>': case '&': case '=':
      return true;
  }
  // Bytes from 0x80 up count as special so that the caller stops and decodes them; printable code
  // points are then copied after all.
  return c < ' ' || c >= 0x80;
}

void AppendUnicodeEscape(std::string* out, char32_t r) {
  out->append("\\u");
  int digits = 4;
  while (digits < 8 && (r >> (4 * digits)) != 0) ++digits;
  format::AppendHexDigits(out, r, digits, true);
}

void AppendJsSpecialAscii(std::string* out, unsigned char c) {
  switch (c) {
    case '\\': out->append("\\\\"); return;
    case '\'': out->append("\\'"); return;
    case '"': out->append("\\\""); return;
  }
  AppendUnicodeEscape(out, c);
}

bool IsQueryUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

}  // namespace

void AppendHtmlEscaped(std::string* out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '<': out->append("&lt;"); break;
      case '>': out->append("&gt;"); break;
      case '&': out->append("&amp;"); break;
      case '\'': out->append("&#39;"); break;
      case '"': out->append("&#34;"); break;
      case '\0': out->append("\xEF\xBF\xBD"); break;
      default: out->push_back(c);
    }
  }
}

void AppendJsEscaped(std::string* out, std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (!IsJsSpecial(c)) {
      out->push_back(s[i++]);
      continue;
    }
    if (c < 0x80) {
      AppendJsSpecialAscii(out, c);
      ++i;
      continue;
    }
    // A byte that starts no valid sequence decodes as U+FFFD, which is
    // printable, so it passes through unchanged like any printable rune.
    const format::utf8::Decoded d = format::utf8::DecodeRune(s.substr(i));
    if (format::IsPrint(d.rune)) {
      out->append(s.substr(i, d.width));
    } else {
      AppendUnicodeEscape(out, d.rune);
    }
    i += d.width;
  }
}

void AppendQueryEscaped(std::string* out, std::string_view s) {
  for (char ch : s) {
    // Unsigned, so that the byte 0xC3 is passed on as 0xC3 and gives %C3, not as a negative
    // number.
    const auto c = static_cast<unsigned char>(ch);
    if (IsQueryUnreserved(c)) {
      out->push_back(ch);
    } else if (c == ' ') {
      out->push_back('+');
    } else {
      out->push_back('%');
      format::AppendHexDigits(out, c, 2, true);
    }
  }
}

}  // namespace gotemplate
