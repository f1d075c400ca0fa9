#ifndef QUELM_SYS_TERMINAL_H_
#define QUELM_SYS_TERMINAL_H_

namespace sys {

// True when `fd` is open on a terminal, as Go's terminal check decides it:
// the descriptor answers a request for its terminal attributes. A device
// that is not a terminal (/dev/null), a pipe or a closed descriptor is not.
bool IsTerminal(int fd);

}  // namespace sys

#endif  // QUELM_SYS_TERMINAL_H_
