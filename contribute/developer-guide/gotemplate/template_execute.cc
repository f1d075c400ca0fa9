/*
 * Runs a parsed template by handing its trees and their parse name to ExecuteTree; a Template that
 * was never filled, or was moved from, has no Impl and gets an error.
 */
#include "gotemplate/exec.h"
#include "gotemplate/template.h"
#include "gotemplate/template_impl.h"

namespace gotemplate {

errors::Error Template::Execute(const format::Value& data, std::string* out) const {
  return Execute(data, out, ExecLimits());
}

errors::Error Template::Execute(const format::Value& data, std::string* out, const ExecLimits& limits) const {
  if (impl_ == nullptr) return errors::Error::New("template: : \"\" is an incomplete or empty template");
  return ExecuteTree(impl_->trees, impl_->trees.parse_name(), data, out, limits);
}

}  // namespace gotemplate
