#pragma once
// TreeSort's whole run: load Tree1.tre, sort its payloads, save Tree2.tre
// under the sorted kind. Returns the exit status.

int runTreeSort();
