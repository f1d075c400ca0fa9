#ifndef QUELM_GOTEMPLATE_ESCAPE_H_
#define QUELM_GOTEMPLATE_ESCAPE_H_

// The escapers behind the html, js and urlquery functions, in the exact forms
// the template language defines, so that generated text can be embedded in
// HTML, in JavaScript string literals and in URL query components.

#include <string>
#include <string_view>

namespace gotemplate {

// < > & ' " become &lt; &gt; &amp; &#39; &#34;; a NUL byte becomes U+FFFD.
void AppendHtmlEscaped(std::string* out, std::string_view s);

// \ ' " get a backslash; < > & = and the control characters become \u00XX;
// code points outside ASCII stay as they are when printable, else \uXXXX.
void AppendJsEscaped(std::string* out, std::string_view s);

// Letters, digits and - _ . ~ stay; a space becomes "+"; every other byte %XX.
void AppendQueryEscaped(std::string* out, std::string_view s);

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_ESCAPE_H_
