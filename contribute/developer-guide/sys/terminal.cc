#include "sys/terminal.h"

#include <termios.h>

namespace sys {

// Not isatty: musl's asks for the window size, where glibc, macOS and Go ask
// for the attributes (TCGETS on Linux, TIOCGETA on macOS), as this does on
// every C library.
bool IsTerminal(int fd) {
  termios attributes;
  return ::tcgetattr(fd, &attributes) == 0;
}

}  // namespace sys
