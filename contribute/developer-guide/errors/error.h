#ifndef QUELM_ERRORS_ERROR_H_
#define QUELM_ERRORS_ERROR_H_

#include <optional>
#include <string>
#include <utility>

namespace errors {

// The outcome of an operation that can fail: empty on success, otherwise one
// human-readable message, which is all that is ever shown of it. Errors cross
// unit boundaries as values of this type, never as exceptions.
class [[nodiscard]] Error {
 public:
  // Success.
  Error() = default;

  // A failure carrying `message` (which may itself be empty).
  static Error New(std::string message) { return Error(std::move(message)); }

  bool ok() const { return !message_.has_value(); }
  explicit operator bool() const { return message_.has_value(); }  // true on failure

  // The failure's message; empty on success.
  const std::string& message() const {
    static const std::string kEmpty;
    return message_ ? *message_ : kEmpty;
  }

  friend bool operator==(const Error&, const Error&) = default;

 private:
  explicit Error(std::string message) : message_(std::move(message)) {}
  std::optional<std::string> message_;
};

}  // namespace errors

#endif  // QUELM_ERRORS_ERROR_H_
