/*
 * Runs a template by name and turns the failures of the run into an error value. ExecuteTree
 * builds one Executor, whose Run finds the tree, binds $ and walks it; a failure below is thrown
 * and caught here. Text written before a failure stays in the output.
 */
#include "gotemplate/exec.h"

#include <new>
#include <stdexcept>
#include <string>

#include "format/format.h"
#include "gotemplate/executor.h"

namespace gotemplate {
namespace internal {

std::string Executor::Message(std::string_view description) const {
  std::string message = "template: ";
  // No node was reached yet, so there is no position to give, as when the name is unknown.
  if (at_ == nullptr) {
    message.append(template_name_);
  } else {
    message.append(trees_.Location(at_->pos));
    message.append(": executing ");
    message.append(format::Quote(template_name_));
    message.append(" at <");
    at_->WriteTo(&message);
    message.append(">");
  }
  message.append(": ");
  message.append(description);
  return message;
}

void Executor::Run(std::string_view name, const Value& data) {
  template_name_ = name;
  const ListNode* body = trees_.Find(name);
  if (body == nullptr) Fail(format::Sprintf("%q is an incomplete or empty template", name));
  variables_.push_back({"$", data});
  WalkList(data, *body);
}

void Executor::Step() {
  // A limit of 0 means no limit, and then steps are not counted either.
  if (limits_.max_steps != 0 && ++steps_ > limits_.max_steps) {
    Fail(format::Sprintf("exceeded the step limit (%d)", limits_.max_steps));
  }
}

void Executor::Write(std::string_view text) {
  // Tested before appending, so a piece that would cross the bound is left out whole. Text the
  // caller already had in the string does not count.
  if (out_->size() - output_start_ + text.size() > limits_.max_output) FailOutputTooLarge();
  out_->append(text);
}

void Executor::FailOutputTooLarge() const {
  Fail(format::Sprintf("output too large: more than %d bytes", limits_.max_output));
}

}  // namespace internal

errors::Error ExecuteTree(const TreeSet& trees, std::string_view name, const format::Value& data, std::string* out,
                          const ExecLimits& limits) {
  internal::Executor executor(trees, out, limits);
  try {
    executor.Run(name, data);
  } catch (const internal::Failure& failure) {
    return errors::Error::New(failure.message);
  } catch (const std::bad_alloc&) {
    // The executor outlives the try block, so its message can still name the node being evaluated.
    return errors::Error::New(executor.Message("output too large for memory"));
  } catch (const std::length_error&) {
    return errors::Error::New(executor.Message("output too large for memory"));
  }
  return {};
}

}  // namespace gotemplate
