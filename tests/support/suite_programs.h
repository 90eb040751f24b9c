#pragma once
// The programs the build makes, as it lists them (TREE_PROGRAMS), for the
// tests that must cover every one of them: a program the build adds without
// rows of its own in such a test fails that test.

#include <string>
#include <string_view>
#include <vector>

namespace trees::testing {

// Every program, in the build's order.
std::vector<std::string> suitePrograms();

// TreeMake, TreeShow and Trees: command-line tools with options of their own rather
// than programs the frame runs.
bool isCompanion(std::string_view program);

// Whether `program` is `family` itself or one of its editions: the family's
// name and an edition code, an upper-case and a lower-case letter
// (LevelSumRu of LevelSum).
bool isOfFamily(std::string_view program, std::string_view family);

}  // namespace trees::testing
