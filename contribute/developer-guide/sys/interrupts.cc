/*
 * The constructor saves the caller's mask as it blocks, and the destructor restores exactly that
 * mask, so nested scopes stay blocked until the outermost ends.
 */
#include "sys/interrupts.h"

namespace sys {

DeferredInterrupts::DeferredInterrupts() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGHUP);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

DeferredInterrupts::~DeferredInterrupts() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void LetFileSizeLimitFailWrites() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace sys
