// The terminal as the JavaScript host knows it: the Node runner answers
// with Node's own check of the descriptor; a page, or any host that gives no
// answer, has no terminal. (emscripten's file systems answer no terminal
// query themselves.)

#include <emscripten.h>

#include "sys/terminal.h"

// clang-format off
EM_JS(int, quelm_host_is_terminal, (int fd), {
  return typeof Module["quelmIsTerminal"] === "function" && Module["quelmIsTerminal"](fd) ? 1 : 0;
});
// clang-format on

namespace sys {

bool IsTerminal(int fd) { return quelm_host_is_terminal(fd) != 0; }

}  // namespace sys
