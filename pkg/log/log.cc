#include "pkg/log/log.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "format/format.h"
#include "pkg/log/line.h"
#include "pkg/log/logger.h"

namespace logging {

void InfoSpan(std::string_view format, std::span<const format::Value> args) {
  StandardLogger().Info(format::Sprintf(format, args));
}

void FatalSpan(std::string_view format, std::span<const format::Value> args) {
  std::string line;
  AppendFatalLine(&line, LocalNow(), format::Sprintf(format, args));
  // Nothing is left to tell the user if standard error itself fails.
  WriteWhole(STDERR_FILENO, line);
  std::exit(1);
}

}  // namespace logging
