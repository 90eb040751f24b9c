#pragma once
// TreeGen's answer: its tree, which is the whole of its answer.

#include "treelib/explain/answer.h"

namespace trees::treegen {

explain::Explainer explainer();

}  // namespace trees::treegen
