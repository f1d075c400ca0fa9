/*
 * Keeps the events of anchored nodes so that aliases can replay them. Record hands RecordKept
 * whatever it cannot settle by counting; RecordKept resolves or opens anchors, stores the event,
 * then closes collections, and At later rebuilds an event from its stored record. Ends are matched
 * to starts by nesting alone, so events must arrive balanced and in order.
 */
#include "yaml/recorder.h"

namespace yaml {

// The events the fast path of Record leaves: aliases, anchored nodes, every
// event inside one, and the ends of collections that were kept.
bool Recorder::RecordKept(Event* event) {
  std::size_t defined = kNone;
  if (event->type == EventType::kAlias) {
    const auto found = by_name_.find(std::string(event->anchor));
    if (found == by_name_.end()) return false;
    event->anchored = found->second;
  } else if (event->starts_node() && !event->anchor.empty()) {
    // Registered before Store runs, so begin is the index of the node's own first event, and an
    // alias inside the node already finds it.
    defined = anchors_.size();
    anchors_.push_back({std::string(event->anchor), events_.size(), kNone});
    by_name_[anchors_.back().name] = defined;
    ++open_anchors_;
  }

  if (open_anchors_ > 0) {
    Store(*event);
    event->stored = events_.size() - 1;
  }

  switch (event->type) {
    case EventType::kScalar:
      if (defined != kNone) {
        anchors_[defined].end = events_.size();
        --open_anchors_;
      }
      break;
    case EventType::kSequenceStart:
    case EventType::kMappingStart:
      if (open_anchors_ == 0 && defined == kNone) {
        ++plain_;
        break;
      }
      // With two plain collections open around this one, 2 is put aside and the count restarts at
      // 0; otherwise this collection's end would be taken for one of theirs.
      open_.push_back({open_anchors_ > 0 ? events_.size() - 1 : kNone, defined, plain_});
      plain_ = 0;
      break;
    case EventType::kSequenceEnd:
    case EventType::kMappingEnd: {
      if (plain_ > 0) {
        --plain_;
        break;
      }
      const OpenCollection closed = open_.back();
      open_.pop_back();
      plain_ = closed.plain_below;
      // If `&a [x]` is recorded first, its events are 0 to 2: the start's `a` becomes 2, the end
      // event itself, and the anchor's end becomes 3.
      if (closed.stored != kNone) events_[closed.stored].a = events_.size() - 1;
      if (closed.anchor != kNone) {
        anchors_[closed.anchor].end = events_.size();
        --open_anchors_;
      }
      break;
    }
    case EventType::kAlias: break;
  }
  return true;
}

void Recorder::Store(const Event& event) {
  Stored stored{event.type, event.plain, 0, event.line, 0, 0};
  if (event.type == EventType::kScalar) {
    stored.tag = event.tag.empty() ? 0 : TagIndex(event.tag);
    stored.a = texts_.size();
    stored.b = event.value.size();
    texts_.append(event.value);
  } else if (event.type == EventType::kAlias) {
    // Kept by index, so a later anchor of the same name cannot redirect this alias.
    stored.a = event.anchored;
  }
  events_.push_back(stored);
}

std::uint32_t Recorder::TagIndex(std::string_view tag) {
  // An unordered_map does not move its keys on a rehash, so tags_ can point at them.
  const auto [found, added] = tag_index_.try_emplace(std::string(tag), tags_.size() + 1);
  if (added) tags_.push_back(&found->first);
  return found->second;
}

Event Recorder::At(std::size_t index) const {
  const Stored& stored = events_[index];
  Event event;
  event.type = stored.type;
  event.plain = stored.plain;
  event.replayed = true;
  event.line = stored.line;
  event.stored = index;
  switch (stored.type) {
    case EventType::kScalar:
      event.value = std::string_view(texts_).substr(stored.a, stored.b);
      if (stored.tag != 0) event.tag = *tags_[stored.tag - 1];
      break;
    case EventType::kSequenceStart:
    case EventType::kMappingStart: event.end = stored.a; break;
    case EventType::kAlias:
      event.anchored = stored.a;
      event.anchor = anchors_[stored.a].name;
      break;
    default: break;
  }
  return event;
}

}  // namespace yaml
