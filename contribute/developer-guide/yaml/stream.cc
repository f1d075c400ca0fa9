#include "yaml/stream.h"

#include "format/format.h"

namespace yaml {

errors::Error DepthError(std::size_t line, std::size_t limit) {
  return errors::Error::New(format::Sprintf("yaml: line %d: exceeded max depth of %d", line + 1, limit));
}

EventStream::Status EventStream::Next(Event* event, errors::Error* error) {
  while (!players_.empty() && players_.back().next == players_.back().end) {
    playing_[players_.back().node] = false;
    players_.pop_back();
  }
  if (players_.empty()) return NextLive(event, error);
  *event = recorder_.At(players_.back().next++);
  return Status::kEvent;
}

EventStream::Status EventStream::NextLive(Event* event, errors::Error* error) {
  const Status status = parser_.Next(event, error);
  if (status != Status::kEvent) return status;
  if (event->starts_collection()) {
    if (++depth_ > kMaxDepth || (event->flow && ++flow_depth_ > kMaxFlowDepth)) {
      *error = DepthError(event->line, depth_ > kMaxDepth ? kMaxDepth : kMaxFlowDepth);
      return Status::kError;
    }
  } else if (!event->starts_node()) {
    --depth_;
    // A flow collection holds flow collections only.
    if (flow_depth_ > 0) --flow_depth_;
  }
  if (!recorder_.Record(event)) {
    *error = errors::Error::New(format::Sprintf("yaml: unknown anchor '%s' referenced", event->anchor));
    return Status::kError;
  }
  return Status::kEvent;
}

void EventStream::Play(std::size_t node) {
  if (playing_.size() <= node) playing_.resize(node + 1);
  playing_[node] = true;
  players_.push_back({node, recorder_.Begin(node), recorder_.End(node)});
}

bool EventStream::Expanding(std::size_t node) const {
  return recorder_.Open(node) || (node < playing_.size() && playing_[node]);
}

void EventStream::StepOver(const Event& start) { players_.back().next = start.end + 1; }

errors::Error EventStream::Finish() {
  players_.clear();
  Event event;
  errors::Error error;
  Status status;
  while ((status = NextLive(&event, &error)) == Status::kEvent) {
  }
  return status == Status::kError ? error : errors::Error();
}

}  // namespace yaml
