#pragma once
// TreeGen's whole run: a random number tree from a generator seeded with the
// clock, saved as Tree2.tre. Returns the exit status.

int runTreeGen();
