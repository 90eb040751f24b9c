#pragma once
// TreeCalc's console texts. Each fault text is printed as it stands with the
// failing node's text in place of %s.

#include <string_view>

inline constexpr std::string_view NUMBERS_TREE_TEXT = "Error: the numbers tree.\nPress any key ...";

inline constexpr std::string_view NUMBER_FAULT_TEXT = "\n\tError in number: %s\n";
inline constexpr std::string_view NODE_FAULT_TEXT = "\n\tError in node %s\n";
inline constexpr std::string_view DIVISION_FAULT_TEXT = "\n\tError: division by zero in node %s\n";
inline constexpr std::string_view ZERO_POWER_FAULT_TEXT = "\n\tError: negative degree of 0 in node %s\n";
inline constexpr std::string_view NEGATIVE_POWER_FAULT_TEXT =
    "\n\tError: negative number in non-integral degree in node %s\n";
