#pragma once
// TreeCalc's answer on its tree: every operator node with the value of its
// subexpression, as TreeCalc computes it; the node of a fault marked.

#include "treelib/explain/answer.h"

namespace trees::treecalc {

explain::Explainer explainer();

}  // namespace trees::treecalc
