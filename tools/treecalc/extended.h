#pragma once
// The expression's numbers: the x87 80-bit extended format, 64-bit
// significand, every operation rounded to nearest. A compiler whose long
// double is anything else (MSVC's is plain double) would give other answers
// without a word, so such a build stops here.

#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "TreeCalc needs long double in the x87 80-bit extended format (64-bit significand); "
              "build it with GCC or Clang for x86 or x86-64 (MinGW-w64 included), not with MSVC or "
              "for a target whose long double is double or 128-bit");
static_assert(std::numeric_limits<double>::is_iec559, "TreeCalc needs IEEE 754 double precision");

// Narrowing to double: rounds to nearest, overflows to infinity.
constexpr double narrowToDouble(Extended value) { return static_cast<double>(value); }
