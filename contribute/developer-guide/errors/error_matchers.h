#ifndef QUELM_ERRORS_ERROR_MATCHERS_H_
#define QUELM_ERRORS_ERROR_MATCHERS_H_

// For tests only: GoogleTest support for Error values.
//
//   EXPECT_THAT(Parse(text, &tree), errors::IsOk()) << text;
//
// A failure is not told from success by its message: a failure may carry an
// empty one. The matcher looks at the value itself and, when it fails, shows
// the message it got.

#include <gmock/gmock.h>

#include <ostream>

#include "errors/error.h"

namespace errors {

// How GoogleTest prints an Error: "success", or "failure" and the message.
inline void PrintTo(const Error& error, std::ostream* out) {
  if (error.ok()) {
    *out << "success";
  } else {
    *out << "failure: " << ::testing::PrintToString(error.message());
  }
}

// The value is shown through PrintTo above, message included.
MATCHER(IsOk, negation ? "is a failure" : "is success") { return arg.ok(); }

}  // namespace errors

#endif  // QUELM_ERRORS_ERROR_MATCHERS_H_
