#ifndef QUELM_YAML_STREAM_H_
#define QUELM_YAML_STREAM_H_

// The events of a text's first document as a decoder consumes them: live
// from the parser, or, while an alias is being expanded, played again from
// the anchored node it names. Refuses an alias to no anchor ("yaml: unknown
// anchor 'a' referenced") and nesting deeper than kMaxDepth.

#include <cstddef>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "yaml/event.h"
#include "yaml/parser.h"
#include "yaml/recorder.h"

namespace yaml {

// Deepest nesting of collections that a document, or a decode, may reach.
inline constexpr std::size_t kMaxDepth = 10000;
// Deepest nesting of flow collections ("[[[...") in a document. libyaml's
// scanner spends time in proportion to the flow depth on every token, so a
// deep flow nest followed by many tokens would take quadratic time.
inline constexpr std::size_t kMaxFlowDepth = 100;

// "yaml: line N: exceeded max depth of LIMIT", `line` 0-based.
errors::Error DepthError(std::size_t line, std::size_t limit = kMaxDepth);

class EventStream {
 public:
  using Status = Parser::Status;

  // `text` must outlive the stream.
  explicit EventStream(std::string_view text) : parser_(text) {}

  // The next event: from the innermost node being played, else live.
  Status Next(Event* event, errors::Error* error);

  // The events that follow are those of anchored node `node` (an alias's
  // `anchored`), then those that would have come.
  void Play(std::size_t node);
  // Whether `node` is being played, or still being read: an alias to it
  // would expand inside itself.
  bool Expanding(std::size_t node) const;
  // The first event of anchored node `node`.
  Event First(std::size_t node) const { return recorder_.At(recorder_.Begin(node)); }
  std::string_view Name(std::size_t node) const { return recorder_.Name(node); }

  // Skips what is left of the replayed collection that `start` began.
  void StepOver(const Event& start);

  // Reads the rest of the live document for its syntax alone; the error of
  // the first problem, or none.
  errors::Error Finish();

 private:
  Status NextLive(Event* event, errors::Error* error);

  struct Player {
    std::size_t node;
    std::size_t next;
    std::size_t end;
  };

  Parser parser_;
  Recorder recorder_;
  std::vector<Player> players_;
  std::vector<bool> playing_;  // by anchored node
  std::size_t depth_ = 0;       // of the live events
  std::size_t flow_depth_ = 0;  // flow collections among them, always the innermost
};

}  // namespace yaml

#endif  // QUELM_YAML_STREAM_H_
