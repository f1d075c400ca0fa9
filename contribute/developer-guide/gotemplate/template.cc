/*
 * Defines the special members where Impl is a complete type, and parses into a fresh Impl that
 * replaces the old one only on success, so a failed Parse leaves *out unchanged.
 */
#include "gotemplate/template.h"

#include "gotemplate/template_impl.h"

namespace gotemplate {

Template::Template() = default;
Template::Template(Template&&) noexcept = default;
Template& Template::operator=(Template&&) noexcept = default;
Template::~Template() = default;

errors::Error Template::Parse(std::string_view name, std::string_view text, Template* out) {
  auto impl = std::make_unique<Impl>();
  if (errors::Error error = gotemplate::Parse(name, text, &impl->trees)) return error;
  out->impl_ = std::move(impl);
  return {};
}

}  // namespace gotemplate
