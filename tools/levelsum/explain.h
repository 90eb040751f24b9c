#pragma once
// The level summers' answer on their tree: every level's sum beside its
// level, the largest marked, in any edition of the table.

#include "treelib/explain/answer.h"

namespace trees::levelsum {

explain::Explainer explainer();

}  // namespace trees::levelsum
