#ifndef QUELM_YAML_RECORDER_H_
#define QUELM_YAML_RECORDER_H_

// The anchored nodes of a document, kept so that aliases can play them again.
// Only events inside an anchored node are stored, compactly (one fixed-size
// record an event, texts in one pool); a collection's start knows where its
// end is, so a player can step over a whole node at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "yaml/event.h"

namespace yaml {

class Recorder {
 public:
  // A live event, in document order. Node starts with an anchor define it
  // from here on (a later anchor of the same name hides it); a node start
  // whose alias names no anchor returns false. Sets an alias's `anchored`,
  // and `stored` when the event is kept.
  bool Record(Event* event) {
    // Most of a document is neither anchored nor inside an anchored node:
    // only its nesting counts.
    if (open_anchors_ == 0 && event->anchor.empty()) {
      if (event->type == EventType::kScalar) return true;
      if (event->starts_collection()) {
        ++plain_;
        return true;
      }
      if (plain_ > 0) {
        --plain_;
        return true;
      }
    }
    return RecordKept(event);
  }

  // The stored events of anchored node `node` are [Begin, End).
  std::size_t Begin(std::size_t node) const { return anchors_[node].begin; }
  std::size_t End(std::size_t node) const { return anchors_[node].end; }
  // True until the anchored node's last event has been recorded.
  bool Open(std::size_t node) const { return anchors_[node].end == kNone; }
  std::string_view Name(std::size_t node) const { return anchors_[node].name; }
  // How many events are kept; the next kept event gets this index.
  std::size_t Size() const { return events_.size(); }

  // Stored event `index` as a replayed Event (texts valid until the next Record).
  Event At(std::size_t index) const;

 private:
  struct Stored {
    EventType type;
    bool plain;
    std::uint32_t tag;  // index into tags_ + 1, 0 for none
    std::size_t line;
    std::size_t a;  // scalar: text offset; collection start: end index; alias: anchored node
    std::size_t b;  // scalar: text size
  };
  struct Anchor {
    std::string name;
    std::size_t begin;
    std::size_t end;
  };
  // A live collection that is recorded or anchored. The others are only
  // counted: most of a document is neither.
  struct OpenCollection {
    std::size_t stored;       // its start in events_, or kNone when not recorded
    std::size_t anchor;       // the anchor it closes, or kNone
    std::size_t plain_below;  // the plain_ count it hides
  };

  bool RecordKept(Event* event);
  void Store(const Event& event);
  std::uint32_t TagIndex(std::string_view tag);

  std::vector<Stored> events_;
  std::string texts_;
  std::unordered_map<std::string, std::uint32_t> tag_index_;
  std::vector<const std::string*> tags_;  // the keys of tag_index_, by index - 1
  std::vector<Anchor> anchors_;
  std::unordered_map<std::string, std::size_t> by_name_;
  std::vector<OpenCollection> open_;  // the live ones not yet ended
  std::size_t plain_ = 0;             // collections open above open_.back(), neither recorded nor anchored
  std::size_t open_anchors_ = 0;      // recording while any is open
};

}  // namespace yaml

#endif  // QUELM_YAML_RECORDER_H_
