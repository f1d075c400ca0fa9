#ifndef QUELM_TYPES_VIEW_H_
#define QUELM_TYPES_VIEW_H_

#include "format/value.h"
#include "types/experiment.h"

namespace types {

// The record as the template engine reads it: each field by its name
// ("MinKubernetesVersion"), lists and nested records as views, nothing
// copied. The value reads `experiment` and must not outlive it.
format::Value View(const Experiment& experiment);

}  // namespace types

#endif  // QUELM_TYPES_VIEW_H_
