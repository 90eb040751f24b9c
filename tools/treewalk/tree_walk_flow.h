#pragma once
// TreeWalk from start to end: load, ask which order, list it into Result.txt.

inline constexpr char PROGRAM_WORKING_TEXT[] = "\nProgram working:";
inline constexpr char WALK_MENU_TEXT[] = "\n\nPreorder - 1\nInorder - 2\nPostorder - 3\n\nPlease, enter number:\n";

// Returns the exit status.
int runTreeWalk();
