#pragma once
// A failure that stops a program before it can finish its work. The frame
// catches it, shows its text with line print, waits for a key and ends with
// status 1.

#include <string>
#include <utility>

namespace trees {

struct ToolFailure {
    std::string text;
};

[[noreturn]] inline void failTool(std::string text) { throw ToolFailure{std::move(text)}; }

}  // namespace trees
