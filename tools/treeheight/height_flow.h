#pragma once
// TreeHeight's whole run: load a number tree from Tree1.tre, replace every
// value by its subtree's height, save Tree2.tre. Returns the exit status.

int runTreeHeight();
