#pragma once
// The node counters' answer on their tree: leaves, left and right children
// marked, the counts, and each verdict with the rule that gave it.

#include "treelib/explain/answer.h"

namespace trees::nodecount {

explain::Explainer explainer();

}  // namespace trees::nodecount
