#pragma once
// PathWeight from start to end: load a number tree, weigh its paths, report.

// Returns the exit status.
int runPathWeight();
