#pragma once
// The chain testers' answer on their tree: the x-chain marked, or the nodes
// where every path of x ends before a node that lacks a child.

#include "treelib/explain/answer.h"

namespace trees::chaintest {

explain::Explainer explainer();

}  // namespace trees::chaintest
