#pragma once
// The five operators of an expression and what each does with its operands.

#include <optional>

#include "extended.h"

enum class Operator : unsigned char { Add, Subtract, Multiply, Divide, Power };

// The operator a node's text names: exactly one of + - * / ^ and nothing
// after it. Longer texts, texts with blanks and the empty text name none.
inline std::optional<Operator> matchOperator(const char* text)
{
    if (text[0] == '\0' || text[1] != '\0') return std::nullopt;
    switch (text[0]) {
    case '+': return Operator::Add;
    case '-': return Operator::Subtract;
    case '*': return Operator::Multiply;
    case '/': return Operator::Divide;
    case '^': return Operator::Power;
    default: return std::nullopt;
    }
}

// "/" and "^" (on doubles) with their faults, reported with `nodeText`;
// a fault yields 0.
Extended divide(double left, Extended right, const char* nodeText);
double power(double base, double exponent, const char* nodeText);

// The value of an operator node whose left operand, already narrowed to
// double, is `left` and whose right operand is `right`. Inline: it runs once
// for every operator node of trees of millions.
inline Extended applyOperator(Operator op, double left, Extended right, const char* nodeText)
{
    const auto l = static_cast<Extended>(left);  // exact
    switch (op) {
    case Operator::Add: return l + right;
    case Operator::Subtract: return l - right;
    case Operator::Multiply: return l * right;
    case Operator::Divide: return divide(left, right, nodeText);
    case Operator::Power: return static_cast<Extended>(power(left, narrowToDouble(right), nodeText));
    }
    return 0;
}
