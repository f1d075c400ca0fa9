#include "yaml/parser.h"

#include <new>
#include <string>

#include "format/format.h"

namespace yaml {
namespace {

std::string_view Text(const yaml_char_t* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

}  // namespace

// libyaml fails only for memory here and reports memory as a parse error
// without a problem; either way it is the exhaustion that every allocation
// of the run meets, and goes where those go.
Parser::Parser(std::string_view text) {
  if (!yaml_parser_initialize(&parser_)) throw std::bad_alloc();
  // An empty input is a stream without a document; libyaml wants one byte.
  static const unsigned char kNewline[] = "\n";
  if (text.empty()) {
    yaml_parser_set_input_string(&parser_, kNewline, 1);
  } else {
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
}

Parser::~Parser() {
  Release();
  yaml_parser_delete(&parser_);
}

void Parser::Release() {
  if (holds_event_) yaml_event_delete(&event_);
  holds_event_ = false;
}

// Line numbers keep the established form of these messages, which users and
// their tools already know: a scanner's problem shows its 1-based line, a
// parser's problem the 0-based line of its mark (the line before the token
// it stopped at), and a problem on what counts as line 0 shows none.
errors::Error Parser::SyntaxError() const {
  std::size_t line = 0;
  if (parser_.problem_mark.line != 0) {
    line = parser_.problem_mark.line;
    if (parser_.error == YAML_SCANNER_ERROR) ++line;
  } else if (parser_.context_mark.line != 0) {
    line = parser_.context_mark.line;
  }
  std::string message = "yaml: ";
  if (line != 0) message += format::Sprintf("line %d: ", line);
  message += parser_.problem != nullptr ? parser_.problem : "unknown problem parsing YAML content";
  return errors::Error::New(std::move(message));
}

Parser::Status Parser::Next(Event* event, errors::Error* error) {
  while (state_ != State::kDone) {
    // Parse, written out: this runs once an event.
    if (holds_event_) yaml_event_delete(&event_);
    holds_event_ = yaml_parser_parse(&parser_, &event_) != 0;
    if (!holds_event_) {
      // Running out of memory says nothing about the file.
      if (parser_.error == YAML_MEMORY_ERROR) throw std::bad_alloc();
      *error = SyntaxError();
      state_ = State::kDone;
      failed_ = *error;
      return Status::kError;
    }
    *event = Event{};
    event->line = event_.start_mark.line;
    switch (event_.type) {
      case YAML_STREAM_START_EVENT: continue;
      case YAML_DOCUMENT_START_EVENT: state_ = State::kDocument; continue;
      case YAML_STREAM_END_EVENT:
      case YAML_DOCUMENT_END_EVENT:
      case YAML_NO_EVENT: state_ = State::kDone; return Status::kEnd;
      case YAML_SCALAR_EVENT: {
        const auto& scalar = event_.data.scalar;
        event->type = EventType::kScalar;
        event->value = std::string_view(reinterpret_cast<const char*>(scalar.value), scalar.length);
        event->tag = Text(scalar.tag);
        event->anchor = Text(scalar.anchor);
        event->plain = scalar.plain_implicit != 0;
        return Status::kEvent;
      }
      case YAML_SEQUENCE_START_EVENT:
        event->type = EventType::kSequenceStart;
        event->anchor = Text(event_.data.sequence_start.anchor);
        event->flow = event_.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE;
        return Status::kEvent;
      case YAML_MAPPING_START_EVENT:
        event->type = EventType::kMappingStart;
        event->anchor = Text(event_.data.mapping_start.anchor);
        event->flow = event_.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE;
        return Status::kEvent;
      case YAML_SEQUENCE_END_EVENT: event->type = EventType::kSequenceEnd; return Status::kEvent;
      case YAML_MAPPING_END_EVENT: event->type = EventType::kMappingEnd; return Status::kEvent;
      case YAML_ALIAS_EVENT:
        event->type = EventType::kAlias;
        event->anchor = Text(event_.data.alias.anchor);
        return Status::kEvent;
    }
  }
  if (failed_) {
    *error = failed_;
    return Status::kError;
  }
  return Status::kEnd;
}

}  // namespace yaml
