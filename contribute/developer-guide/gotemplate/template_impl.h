#ifndef QUELM_GOTEMPLATE_TEMPLATE_IMPL_H_
#define QUELM_GOTEMPLATE_TEMPLATE_IMPL_H_

// What a parsed Template holds; shared by the parsing and executing halves of
// template.h, not part of the library's interface.

#include "gotemplate/parse.h"
#include "gotemplate/template.h"

namespace gotemplate {

struct Template::Impl {
  TreeSet trees;
};

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_TEMPLATE_IMPL_H_
