/*
 * Passes the text by length, so embedded NUL bytes are written too.
 */
#include "cli/sink.h"

namespace cli {

void FileSink::Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), file_); }

}  // namespace cli
