#ifndef QUELM_SYS_INTERRUPTS_H_
#define QUELM_SYS_INTERRUPTS_H_

// Signals that end a run, and when they may.

#include <signal.h>

namespace sys {

// Holds SIGINT, SIGTERM and SIGHUP back for one scope, so that a file being
// replaced is either in place or cleaned up when the run ends. A signal
// that arrives meanwhile is delivered when the scope ends and ends the run
// as it would have (its default action, unless the caller changed it).
// Programs started meanwhile get a clear signal mask of their own.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

 private:
  sigset_t previous_;
};

// Lets a write past the file-size limit (ulimit -f) fail with "file too
// large" instead of killing the process with SIGXFSZ. Programs the process
// starts get the default action back.
void LetFileSizeLimitFailWrites();

}  // namespace sys

#endif  // QUELM_SYS_INTERRUPTS_H_
