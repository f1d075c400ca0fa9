#ifndef QUELM_FORMAT_QUOTE_H_
#define QUELM_FORMAT_QUOTE_H_

// The appending forms of Go's strconv quoting, which %q and the public
// Quote functions share.

#include <string>
#include <string_view>

namespace format {

// Whether `r` is shown as itself inside quotes: a letter, mark, number,
// punctuation, symbol or the ASCII space.
bool IsPrint(char32_t r);

// The letter of C's one-letter escape of `r` ('n' for a newline: \a \b \f
// \n \r \t \v), or 0 when it has none.
char CEscapeLetter(char32_t r);

// Appends `s` between double quotes with Go's escapes; with `ascii_only`
// every code point outside printable ASCII is escaped too.
void AppendQuote(std::string* out, std::string_view s, bool ascii_only);
// Appends `r` between single quotes, an invalid code point as '\ufffd' shown plainly.
void AppendQuoteRune(std::string* out, char32_t r, bool ascii_only);

}  // namespace format

#endif  // QUELM_FORMAT_QUOTE_H_
