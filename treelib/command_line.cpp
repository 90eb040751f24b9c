/*
 * Writes a tool's messages to standard error and answers --help and --version. A message is built
 * whole before it is written, and usage errors pass through reportToolError, so both kinds share
 * one form. Of several information options the first one is answered, and the search stops at a
 * "--".
 */
#include "treelib/command_line.h"

#include <cstdio>
#include <string>

#ifndef TREES_VERSION
#error "the build gives the suite's version"
#endif

namespace trees {

void reportToolError(std::string_view tool, std::string_view message)
{
    std::string line(tool);
    line += ": ";
    line += message;
    line += '\n';
    // Standard error is where failures are told: its own has nowhere to go.
    std::fwrite(line.data(), 1, line.size(), stderr);  // NOLINT(cert-err33-c)
    std::fflush(stderr);                               // NOLINT(cert-err33-c)
}

int reportUsageError(std::string_view tool, std::string_view message, int status)
{
    std::string line(message);
    line += " (";
    line += tool;
    line += " --help lists the options)";
    reportToolError(tool, line);
    return status;
}

std::optional<int> answerInfoOption(std::string_view tool, std::string_view help, int argc, char** argv,
                                    int cannotWriteStatus)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        std::string text;
        if (argument == "--help") {
            text = help;
        } else if (argument == "--version") {
            text = std::string(tool) + " " TREES_VERSION "\n";
        } else {
            continue;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // The flush runs even after a short write. Buffered text may fail just here, so status 0
        // needs both to succeed.
        return std::fflush(stdout) == 0 && written ? 0 : cannotWriteStatus;
    }
    return std::nullopt;
}

}  // namespace trees
