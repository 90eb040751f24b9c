#pragma once
// Leaf texts as numbers: digits with at most one '.', anywhere; nothing else.

#include "extended.h"

// The value of a leaf text, built digit by digit in extended precision (so
// its rounding is that of these steps, not of a library conversion). An
// empty text and "." are 0. A text outside the grammar reports its fault and
// yields 1.
Extended parseNumber(const char* text);
