#pragma once
// TreeCalc: the value of the expression held in the string tree of Tree1.tre.

// The whole program; returns the exit status.
int runTreeCalc();
