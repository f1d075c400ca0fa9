/*
 * Hands a decoder its events from three sources in strict order: the innermost node being
 * replayed, then events already read ahead, then the parser. Play pushes a range of recorder
 * indices, reading the node to its end first if it is still open. A problem met during that read
 * is kept in failed_, which every later call to Next or Finish returns.
 */
#include "yaml/stream.h"

#include "format/format.h"

namespace yaml {

errors::Error DepthError(std::size_t line, std::size_t limit) {
  return errors::Error::New(format::Sprintf("yaml: line %d: exceeded max depth of %d", line + 1, limit));
}

EventStream::Status EventStream::NextPlayedOrAhead(Event* event, errors::Error* error) {
  if (failed_) {
    *error = failed_;
    return Status::kError;
  }
  // Several ranges can be exhausted at once, so pop until one has an event left. An alias thus
  // counts as expanding until the call after its last event. Erasing kNone does nothing, since
  // Play never inserts it.
  while (!players_.empty() && players_.back().next == players_.back().end) {
    expanding_.erase(players_.back().alias);
    players_.pop_back();
  }
  if (players_.empty()) return NextLive(event, error);
  *event = recorder_.At(players_.back().next++);
  return Status::kEvent;
}

EventStream::Status EventStream::NextLive(Event* event, errors::Error* error) {
  if (ahead_next_ == ahead_end_) return ReadLive(event, error);
  *event = recorder_.At(ahead_next_++);
  // Though it comes out of the recorder, the decoder is seeing this event for the first time.
  event->replayed = false;
  return Status::kEvent;
}

// ReadLive tests the total depth first, so if that is within bounds the flow limit was the one
// passed.
EventStream::Status EventStream::TooDeep(const Event* event, errors::Error* error) const {
  *error = DepthError(event->line, depth_ > kMaxDepth ? kMaxDepth : kMaxFlowDepth);
  return Status::kError;
}

EventStream::Status EventStream::UnknownAnchor(const Event* event, errors::Error* error) {
  *error = errors::Error::New(format::Sprintf("yaml: unknown anchor '%s' referenced", event->anchor));
  return Status::kError;
}

// While the node is open every event read is kept, and nothing is read live
// until what was read ahead has been taken: the events read ahead are always
// one run of the recorder's.
void EventStream::ReadAhead(std::size_t node) {
  // An empty run restarts where the recorder will store its next event; a run with events left is
  // extended instead.
  if (ahead_next_ == ahead_end_) ahead_next_ = ahead_end_ = recorder_.Size();
  Event event;
  errors::Error error;
  while (recorder_.Open(node)) {
    const Status status = ReadLive(&event, &error);
    if (status != Status::kEvent) {
      // libyaml ends no document inside a node; the end is only a guard.
      failed_ = status == Status::kError ? error : errors::Error::New("yaml: unknown problem parsing YAML content");
      return;
    }
    ahead_end_ = event.stored + 1;
  }
}

void EventStream::Play(const Event& alias) {
  const std::size_t node = alias.anchored;
  if (recorder_.Open(node)) ReadAhead(node);
  if (failed_) return;
  if (alias.stored != kNone) expanding_.insert(alias.stored);
  // End(node) is asked for only once the node is closed.
  players_.push_back({alias.stored, recorder_.Begin(node), recorder_.End(node)});
}

bool EventStream::Expanding(const Event& alias) const {
  return alias.stored != kNone && expanding_.count(alias.stored) != 0;
}

// Needs a replay in progress, since back() on an empty vector is undefined.
void EventStream::StepOver(const Event& start) { players_.back().next = start.end + 1; }

errors::Error EventStream::Finish() {
  players_.clear();
  expanding_.clear();
  // Events read ahead already passed ReadLive's checks, so dropping them hides no error.
  ahead_next_ = ahead_end_;
  if (failed_) return failed_;
  Event event;
  errors::Error error;
  Status status;
  while ((status = ReadLive(&event, &error)) == Status::kEvent) {
  }
  return status == Status::kError ? error : errors::Error();
}

}  // namespace yaml
