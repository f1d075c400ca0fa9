#ifndef QUELM_YAML_PARSER_H_
#define QUELM_YAML_PARSER_H_

// libyaml's event parser over a text in memory, limited to the stream's
// first document. libyaml reads UTF-8, and UTF-16 when a byte-order mark
// says so; its problems become messages of the form
// "yaml: line 3: did not find expected key". When libyaml runs out of
// memory, std::bad_alloc is thrown, as by any other allocation.

#include <yaml.h>

#include <string_view>

#include "errors/error.h"
#include "yaml/event.h"

namespace yaml {

class Parser {
 public:
  // `text` must outlive the parser.
  explicit Parser(std::string_view text);
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  enum class Status { kEvent, kEnd, kError };

  // The next event of the first document's content into *event; kEnd after
  // its last one (or at once, when the stream holds no document); kError
  // with *error set on a syntax error. After kEnd or kError, stays there.
  Status Next(Event* event, errors::Error* error);

 private:
  void Release();
  errors::Error SyntaxError() const;

  yaml_parser_t parser_;
  yaml_event_t event_;
  bool holds_event_ = false;
  errors::Error failed_;  // the syntax error that ended the parse, if any
  enum class State { kStream, kDocument, kDone } state_ = State::kStream;
};

}  // namespace yaml

#endif  // QUELM_YAML_PARSER_H_
