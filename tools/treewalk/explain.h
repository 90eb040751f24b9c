#pragma once
// TreeWalk's answer on its tree: every node numbered by its place in the
// listing, and which order it was.

#include "treelib/explain/answer.h"

namespace trees::treewalk {

explain::Explainer explainer();

}  // namespace trees::treewalk
