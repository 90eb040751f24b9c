#pragma once
// What the suite's ordinary command-line tools (TreeMake, TreeShow) share:
// messages on standard error and the --help and --version options. The
// fourteen console programs take no arguments and use the frame instead.

#include <optional>
#include <string_view>

namespace trees {

// "<tool>: <message>" and a line feed on standard error.
void reportToolError(std::string_view tool, std::string_view message);

// The same for a usage error, pointing at --help; returns `status`.
int reportUsageError(std::string_view tool, std::string_view message, int status);

// --help (the help text) or --version ("<tool> <version>") anywhere among the
// arguments before a "--": printed on standard output, and the status to end
// with, 0 or `cannotWriteStatus`. Nothing for other arguments.
std::optional<int> answerInfoOption(std::string_view tool, std::string_view help, int argc, char** argv,
                                    int cannotWriteStatus);

}  // namespace trees
