#pragma once
// The notations TreeMake reads: the library's level order, of numbers or of
// texts, and its own infix expressions, which give the string tree that
// TreeCalc evaluates.

#include <string_view>

#include "treelib/notation/tree_notation.h"
#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::treemake {

enum class Notation { Numbers, Strings, Expression };

// The kind a notation is written under when none is asked for: 1277 for
// numbers, 2277 for texts and expressions.
TreeKind defaultKind(Notation notation);

// Whether `kind` holds the payloads the notation gives: texts above 17FF,
// numbers at or below it.
bool kindFits(TreeKind kind, Notation notation);

// An infix expression over TreeCalc's numbers (digits with at most one
// ".") and + - * / ^ with parentheses, ^ binding tightest and to the right,
// as a string tree under `kind`. Throws NotationError.
Tree<BinaryNode> makeExpression(std::string_view text, TreeKind kind);

// The tree the notation describes, under `kind` (which must fit it).
// Throws NotationError; memory running out throws std::bad_alloc.
Tree<BinaryNode> makeTree(std::string_view notation, Notation style, TreeKind kind);

}  // namespace trees::treemake
