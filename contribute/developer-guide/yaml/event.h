#ifndef QUELM_YAML_EVENT_H_
#define QUELM_YAML_EVENT_H_

// One event of a document: a node's start (scalar, sequence, mapping, alias)
// or a collection's end. Texts are views that last until the next event is
// read.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yaml {

enum class EventType : std::uint8_t { kScalar, kSequenceStart, kSequenceEnd, kMappingStart, kMappingEnd, kAlias };

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Event {
  EventType type = EventType::kScalar;
  // A scalar without a tag (or with the bare "!") written plain: only these
  // are resolved as null, bool, int, ... when untagged.
  bool plain = false;
  // Came from an alias's anchored node being played again.
  bool replayed = false;
  // A collection start written in flow style ("[", "{"); live events only.
  bool flow = false;
  std::size_t line = 0;     // 0-based line where the node begins
  std::string_view tag;     // scalars only; long form, "" when none
  std::string_view value;   // scalar text
  std::string_view anchor;  // the anchor a node defines, or an alias's name
  std::size_t anchored = kNone;  // an alias: the anchored node it names
  std::size_t end = kNone;       // a replayed collection start: where its end is
  // Where the recorder keeps this event (live or replayed), kNone when it
  // keeps it nowhere: the identity of an alias, which an expansion may meet
  // again.
  std::size_t stored = kNone;

  bool starts_node() const { return type != EventType::kSequenceEnd && type != EventType::kMappingEnd; }
  bool starts_collection() const { return type == EventType::kSequenceStart || type == EventType::kMappingStart; }
};

}  // namespace yaml

#endif  // QUELM_YAML_EVENT_H_
