/*
 * Decides whether a text is a well-formed timestamp with fields in range, without producing a time
 * value. IsTimestamp tries four forms, each with a new Cursor at the start of the text. Cursor
 * methods advance as they succeed, so the order of calls in a condition is the order of the
 * fields, and a form matches only if nothing is left over.
 */
#include "yaml/timestamp.h"

#include <cstdlib>
#include <string>

namespace yaml {
namespace {

class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool done() const { return i_ == s_.size(); }
  bool Literal(char c) {
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  // At the end of the text this succeeds without consuming anything; the clock that must follow
  // then fails.
  bool Spaces() {
    if (i_ < s_.size() && s_[i_] != ' ') return false;
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    return true;
  }
  // One or two digits (exactly two when `fixed`).
  bool Number(int* n, bool fixed = false) {
    // Takes two digits when it can: "123" yields 12 and leaves the 3 for the next step to reject.
    if (!Digit(i_)) return false;
    if (!Digit(i_ + 1)) {
      if (fixed) return false;
      *n = s_[i_++] - '0';
      return true;
    }
    *n = (s_[i_] - '0') * 10 + (s_[i_ + 1] - '0');
    i_ += 2;
    return true;
  }
  bool Year(int* year) {
    for (std::size_t k = 0; k < 4; ++k) {
      if (!Digit(i_ + k)) return false;
    }
    *year = std::atoi(std::string(s_.substr(i_, 4)).c_str());
    i_ += 4;
    return true;
  }
  // An optional fraction of a second: "." and any number of digits.
  void Fraction() {
    // A dot with no digit after it is left in place, so the zone or the end-of-text check rejects
    // the value.
    if (i_ + 1 < s_.size() && s_[i_] == '.' && Digit(i_ + 1)) {
      ++i_;
      while (Digit(i_)) ++i_;
    }
  }
  // "Z", or a sign and hh:mm.
  bool Zone() {
    if (Literal('Z')) return true;
    // Sign, two digits, colon and two digits make six characters; checking the length first keeps
    // the index i_ + 3 in bounds.
    if (s_.size() - i_ < 6 || s_[i_ + 3] != ':') return false;
    const char sign = s_[i_];
    Cursor hh(s_.substr(i_ + 1, 2)), mm(s_.substr(i_ + 4, 2));
    int hour, minute;
    if (!hh.Number(&hour, true) || !mm.Number(&minute, true)) return false;
    i_ += 6;
    return (sign == '+' || sign == '-') && hour <= 24 && minute <= 60;
  }

 private:
  bool Digit(std::size_t k) const { return k < s_.size() && s_[k] >= '0' && s_[k] <= '9'; }
  std::string_view s_;
  std::size_t i_ = 0;
};

int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024 and 2000 are leap years, 1900 is not.
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // The month must already be known to be 1 to 12, or the table is read out of bounds.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool Date(Cursor& c) {
  int year, month, day;
  if (!c.Year(&year) || !c.Literal('-') || !c.Number(&month) || !c.Literal('-') || !c.Number(&day)) return false;
  // The month test must come before DaysIn, which indexes by it.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(month, year);
}

bool Clock(Cursor& c) {
  int hour, minute, second;
  if (!c.Number(&hour) || hour > 23 || !c.Literal(':') || !c.Number(&minute) || minute > 59 || !c.Literal(':') ||
      !c.Number(&second) || second > 59) {
    return false;
  }
  c.Fraction();
  return true;
}

enum class Form { kDate, kSpaced, kUpperT, kLowerT };

bool Matches(std::string_view value, Form form) {
  Cursor c(value);
  if (!Date(c)) return false;
  switch (form) {
    case Form::kDate: break;
    case Form::kSpaced:
      if (!c.Spaces() || !Clock(c)) return false;
      break;
    case Form::kUpperT:
    case Form::kLowerT:
      if (!c.Literal(form == Form::kUpperT ? 'T' : 't') || !Clock(c) || !c.Zone()) return false;
      break;
  }
  return c.done();
}

}  // namespace

bool IsTimestamp(std::string_view value) {
  // A four-digit year puts the first dash at index 4, so other scalars are turned away before any
  // parsing.
  if (value.size() < 5 || value[4] != '-') return false;
  // The order does not affect the result, since any one match is enough.
  for (Form form : {Form::kUpperT, Form::kLowerT, Form::kSpaced, Form::kDate}) {
    if (Matches(value, form)) return true;
  }
  return false;
}

}  // namespace yaml
