/*
 * Keeps the stream's first failure across writes, so one check at Finish covers them all.
 */
#include "cli/sink.h"

#include <cerrno>

namespace cli {

void FileSink::Write(std::string_view text) {
  // EIO replaces a zero errno, which would read as success.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
}

int FileSink::Finish() {
  if (std::fflush(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  return failure_;
}

}  // namespace cli
