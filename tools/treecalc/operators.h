#pragma once
// The five operators of an expression and what each does with its operands.

#include <optional>

#include "extended.h"

enum class Operator : unsigned char { Add, Subtract, Multiply, Divide, Power };

// The operator a node's text names: exactly one of + - * / ^ and nothing
// after it. Longer texts, texts with blanks and the empty text name none.
std::optional<Operator> matchOperator(const char* text);

// The value of an operator node whose left operand, already narrowed to
// double, is `left` and whose right operand is `right`. A division by zero
// or a power the rule refuses reports its fault with `nodeText` and yields 0.
Extended applyOperator(Operator op, double left, Extended right, const char* nodeText);
