#pragma once
// The evaluation's one failure flag and the way every fault is reported.

#include <string_view>

// Set by the first fault and never cleared during a run; no node begins to
// evaluate once it is set, and no report is written.
inline bool evaluationFailed = false;

// Prints `pattern` (formatted print) with `nodeText` for its %s and sets
// evaluationFailed. No key wait: evaluation goes on up the tree.
void reportFault(std::string_view pattern, const char* nodeText);
