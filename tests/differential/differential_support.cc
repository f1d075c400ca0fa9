/*
 * Carries data both ways between the tests and the generator of their cases. Going out, a value is
 * walked recursively and appended to one string as JSON; coming back, the reader takes
 * length-prefixed fields off the front of its view, so fields must be read in the order they were
 * written.
 */
#include "differential_support.h"

#include <charconv>
#include <cstdio>

namespace differential {
namespace {

using Kind = format::Value::Kind;

void AppendJsonString(std::string* out, std::string_view s) {
  out->push_back('"');
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out->append(escape);
    } else {
      out->push_back(c);
    }
  }
  out->push_back('"');
}

void AppendJson(std::string* out, const format::Value& v) {
  switch (v.kind()) {
    case Kind::kString: AppendJsonString(out, v.as_string()); return;
    case Kind::kBool: out->append(v.as_bool() ? "true" : "false"); return;
    case Kind::kList: {
      if (v.size() == 0) {
        out->append("null");
        return;
      }
      out->push_back('[');
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0) out->push_back(',');
        AppendJson(out, v.at(i));
      }
      out->push_back(']');
      return;
    }
    case Kind::kRecord: {
      out->push_back('{');
      for (std::size_t i = 0; i < v.record_type()->field_count; ++i) {
        if (i > 0) out->push_back(',');
        AppendJsonString(out, v.record_type()->field_name(i));
        out->push_back(':');
        AppendJson(out, v.field(i));
      }
      out->push_back('}');
      return;
    }
    default:
      out->append("null");  // the attribute record holds no other kind
  }
}

}  // namespace

std::string RecordJson(const format::Value& value) {
  std::string out;
  AppendJson(&out, value);
  return out;
}

// For "5\nhello\n" the newline is at 1, the field starts at 2 and 8 bytes are consumed. Running
// out of input also sets malformed_, and a failed read consumes nothing.
bool CaseReader::Next(std::string_view* field) {
  const std::size_t newline = rest_.find('\n');
  std::size_t length = 0;
  if (newline == std::string_view::npos) {
    malformed_ = true;
    return false;
  }
  const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + newline, length);
  if (error != std::errc() || end != rest_.data() + newline || rest_.size() - newline - 1 < length + 1 ||
      rest_[newline + 1 + length] != '\n') {
    malformed_ = true;
    return false;
  }
  *field = rest_.substr(newline + 1, length);
  rest_.remove_prefix(newline + 1 + length + 1);
  return true;
}

// Unlike a failed Next(), a field that is not wholly a number has already been consumed, and "12x"
// leaves 12 in *number, so use the result only on true.
bool CaseReader::NextNumber(std::size_t* number) {
  std::string_view field;
  if (!Next(&field)) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), *number);
  if (error != std::errc() || end != field.data() + field.size()) {
    malformed_ = true;
    return false;
  }
  return true;
}

}  // namespace differential
