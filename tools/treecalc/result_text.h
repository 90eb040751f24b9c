#pragma once
// The text of the expression's value in Result.txt.

#include <string>

// "%.6f" of a finite value; inf, -inf and nan (whatever its sign) otherwise,
// the same on every platform.
std::string formatResult(double value);
