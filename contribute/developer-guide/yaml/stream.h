#ifndef QUELM_YAML_STREAM_H_
#define QUELM_YAML_STREAM_H_

// The events of a text's first document as a decoder consumes them: live
// from the parser, or, while an alias is being expanded, played again from
// the anchored node it names. Refuses an alias to no anchor ("yaml: unknown
// anchor 'a' referenced") and nesting deeper than kMaxDepth.
//
// An alias may name a node that is still being read (`&a [{x: *a}]`). Such
// a node is read ahead to its end before it is played, and the events read
// ahead then follow as live ones: the decode sees the whole node, as if the
// document had been parsed first.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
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
  Status Next(Event* event, errors::Error* error) {
    if (players_.empty() && ahead_next_ == ahead_end_ && !failed_) return ReadLive(event, error);
    return NextPlayedOrAhead(event, error);
  }

  // The events that follow are those of the anchored node that `alias`
  // names, then those that would have come. A node still being read is
  // read ahead to its end first; a problem met there is the error of the
  // next call to Next. Texts of events taken before this call are invalid
  // after it.
  void Play(const Event& alias);
  // Whether `alias` is this very alias met again inside its own expansion:
  // expanding it would never end.
  bool Expanding(const Event& alias) const;
  // The first event of anchored node `node`.
  Event First(std::size_t node) const { return recorder_.At(recorder_.Begin(node)); }
  std::string_view Name(std::size_t node) const { return recorder_.Name(node); }

  // Skips what is left of the replayed collection that `start` began.
  void StepOver(const Event& start);

  // Reads the rest of the live document for its syntax alone; the error of
  // the first problem, or none.
  errors::Error Finish();

 private:
  Status NextPlayedOrAhead(Event* event, errors::Error* error);
  // A live event: read ahead before, else from the parser.
  Status NextLive(Event* event, errors::Error* error);
  Status ReadLive(Event* event, errors::Error* error) {
    const Status status = parser_.Next(event, error);
    if (status != Status::kEvent) return status;
    if (event->starts_collection()) {
      if (++depth_ > kMaxDepth || (event->flow && ++flow_depth_ > kMaxFlowDepth)) return TooDeep(event, error);
    } else if (!event->starts_node()) {
      --depth_;
      // A flow collection holds flow collections only.
      if (flow_depth_ > 0) --flow_depth_;
    }
    if (!recorder_.Record(event)) return UnknownAnchor(event, error);
    return Status::kEvent;
  }
  Status TooDeep(const Event* event, errors::Error* error) const;
  static Status UnknownAnchor(const Event* event, errors::Error* error);
  void ReadAhead(std::size_t node);

  struct Player {
    std::size_t alias;  // the alias's `stored`, or kNone
    std::size_t next;
    std::size_t end;
  };

  Parser parser_;
  Recorder recorder_;
  std::vector<Player> players_;
  std::unordered_set<std::size_t> expanding_;  // the `stored` of the aliases being played
  // Live events read ahead and not yet taken, kept by the recorder: [next, end).
  std::size_t ahead_next_ = 0;
  std::size_t ahead_end_ = 0;
  errors::Error failed_;        // a problem met while reading ahead
  std::size_t depth_ = 0;       // of the live events
  std::size_t flow_depth_ = 0;  // flow collections among them, always the innermost
};

}  // namespace yaml

#endif  // QUELM_YAML_STREAM_H_
