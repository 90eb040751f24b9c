// TreeShow: shows a tree file as every program of the suite reads it, or
// checks it strictly. An ordinary command-line tool: it never waits for a key.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "treelib/tree_notation.h"
#include "tools/treeshow/tree_check.h"
#include "tools/treeshow/tree_show.h"
#include "treelib/command_line.h"
#include "treelib/input_file.h"
#include "treelib/standard_output.h"
#include "treelib/tree_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace trees;

constexpr int STATUS_FAULTS = 1;
constexpr int STATUS_TROUBLE = 2;

constexpr std::string_view HELP =
    "Usage: TreeShow [OPTIONS] [FILE]\n"
    "Shows the tree file FILE (Tree1.tre unless named; - for standard input) as\n"
    "every program of the suite reads it: a header line with the kind, the number\n"
    "of nodes and the height, then a drawing, top-down where it fits the width\n"
    "and sideways (one node a line, L or R for the side a child hangs on)\n"
    "otherwise. Texts show control bytes as escapes (\\n, \\x1b, ...).\n"
    "\n"
    "Options:\n"
    "  --width N   the width the top-down drawing must fit (default: the\n"
    "              terminal's, or 80 when standard output is none)\n"
    "  --sideways  the sideways drawing, whatever the size\n"
    "  --depth N   draw levels 0 to N only; what hangs below is marked ...\n"
    "  --list      the tree in TreeMake's level-order notation instead (texts\n"
    "              quoted where needed), which TreeMake --kind HEX (with --strings\n"
    "              for texts) makes into the same file again\n"
    "  --dot       the tree as Graphviz DOT instead\n"
    "  --paths     every node with its path from the root in L and R instead\n"
    "  --check     read the file strictly instead: every place where it departs\n"
    "              from the format, by byte offset, with what the programs read\n"
    "              there instead; then \"well-formed\" or the number of faults\n"
    "  --ascii     bytes above 127 as escapes too (else passed on as they are)\n"
    "  --help      this text; --version the version\n"
    "\n"
    "Status: 0 when the tree is shown (with --check: well-formed); 1 with --check\n"
    "when it found faults; 2 for a usage error, a file that cannot be read, or\n"
    "output that cannot be written.\n";

void complain(const std::string& message) { reportToolError("TreeShow", message); }

int usageError(const std::string& message) { return reportUsageError("TreeShow", message, STATUS_TROUBLE); }

enum class Mode { Drawing, List, Dot, Paths, Check };

struct Request {
    std::string file = "Tree1.tre";
    bool fileGiven = false;
    Mode mode = Mode::Drawing;
    std::string_view modeOption;
    std::optional<std::size_t> width;
    std::optional<std::size_t> depth;
    bool sideways = false;
    bool ascii = false;
};

constexpr std::string_view NO_SUCH_FILE = "no such file";

std::optional<std::size_t> parseCount(std::string_view text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Why `file` cannot be read as a tree file, or nothing when it can be tried:
// only a regular file (or a link to one) is a tree file, and no other kind
// of file is opened, so that a FIFO without a writer cannot hold the tool.
std::optional<std::string> unreadable(const std::string& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return std::string(NO_SUCH_FILE);
    if (status.type() == std::filesystem::file_type::directory) return "it is a directory";
    if (error) return "it cannot be looked at";
    if (status.type() != std::filesystem::file_type::regular) return "it is not a regular file";
    return std::nullopt;
}

int cannotRead(const std::string& file, const std::string& why)
{
    complain("cannot read " + file + ": " + why);
    return STATUS_TROUBLE;
}

// A missing Tree1.tre is where a new user starts: say how to make one.
int cannotRead(const Request& request, const std::string& why)
{
    if (!request.fileGiven && why == NO_SUCH_FILE)
        return cannotRead(request.file, why + " (TreeMake makes one: TreeMake 5 3 4 10 null null 7)");
    return cannotRead(request.file, why);
}

int runCheck(const Request& request)
{
    const bool fromInput = request.file == "-";
    std::FILE* stream = stdin;
    if (fromInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);  // the check sees the bytes; text mode is its own to model
#endif
    } else {
        if (auto why = unreadable(request.file)) return cannotRead(request, *why);
        stream = std::fopen(request.file.c_str(), "rb");
        if (stream == nullptr) return cannotRead(request.file, "it cannot be opened");
    }
    StandardOutput out;
    CheckOptions options;
    options.ascii = request.ascii;
    const CheckSummary summary =
        writeCheckReport(out, fromInput ? "standard input" : request.file, stream, options);
    if (!fromInput) closeInput(stream);
    if (summary.readFailed) return cannotRead(request.file, "a read error");
    if (!out.finish()) {
        complain("cannot write standard output");
        return STATUS_TROUBLE;
    }
    return summary.faults == 0 ? 0 : STATUS_FAULTS;
}

// How many faults a strict reading finds in the file; none where it cannot
// be read again.
std::uint64_t quietFaultCount(const std::string& file)
{
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return 0;
    const CheckSummary summary = checkTreeFile(stream, CheckOptions{});
    closeInput(stream);
    return summary.readFailed ? 0 : summary.faults;
}

int runShow(const Request& request)
{
    const bool fromInput = request.file == "-";
    std::FILE* stream = stdin;
    if (!fromInput) {
        if (auto why = unreadable(request.file)) return cannotRead(request, *why);
        stream = openInputTree(request.file.c_str());
        if (stream == nullptr) return cannotRead(request.file, "it cannot be opened");
    }
    Tree<BinaryNode> tree = loadTreeFile<BinaryNode>(stream);
    const bool readFailed = std::ferror(stream) != 0;
    if (!fromInput) closeInput(stream);
    if (readFailed) return cannotRead(request.file, "a read error");

    const bool strings = isStringKind(tree.kind());
    StandardOutput out;
    switch (request.mode) {
    case Mode::Drawing: {
        const std::string name = fromInput ? "standard input" : request.file;
        out.write(headerLine(name, tree.kind(), measureTree(tree.root())));
        DrawingOptions options;
        const std::size_t columns = terminalColumns();
        options.width = request.width.value_or(columns != 0 ? columns : 80);
        options.sideways = request.sideways;
        options.depth = request.depth;
        options.ascii = request.ascii;
        writeDrawing(out, tree.root(), strings, options);
        break;
    }
    case Mode::List: writeLevelOrder(out, tree.root(), strings, request.ascii); break;
    case Mode::Dot: writeDot(out, tree.root(), strings, request.ascii); break;
    case Mode::Paths: writePaths(out, tree.root(), strings, request.ascii); break;
    case Mode::Check: break;
    }
    if (!out.finish()) {
        complain("cannot write standard output");
        return STATUS_TROUBLE;
    }
    if (!fromInput) {
        const std::uint64_t faults = quietFaultCount(request.file);
        if (faults != 0)
            complain(request.file + " departs from the tree file format in " + std::to_string(faults) +
                     (faults == 1 ? " place" : " places") + "; TreeShow --check " + request.file + " lists them");
    }
    return 0;
}

int run(int argc, char** argv)
{
    if (auto status = answerInfoOption("TreeShow", HELP, argc, argv, STATUS_TROUBLE)) return *status;
    Request request;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            if (request.fileGiven) return usageError("one file at a time: \"" + std::string(argument) + "\" is a second");
            request.file = argument;
            request.fileGiven = true;
            continue;
        }
        auto mode = [&](Mode chosen) {
            if (!request.modeOption.empty() && request.modeOption != argument) return false;
            request.mode = chosen;
            request.modeOption = argument;
            return true;
        };
        auto count = [&](std::string_view name, std::optional<std::size_t>& target, std::size_t least) -> int {
            std::string_view value;
            if (argument == name) {
                if (i + 1 == argc) return usageError(std::string(name) + " wants a number");
                value = argv[++i];
            } else {
                value = argument.substr(name.size() + 1);
            }
            const auto parsed = parseCount(value);
            if (!parsed || *parsed < least)
                return usageError(std::string(name) + " \"" + std::string(value) + "\" is not a number of " +
                                  (least == 0 ? "0 or more" : "1 or more"));
            target = parsed;
            return 0;
        };
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--width" || argument.starts_with("--width=")) {
            if (int status = count("--width", request.width, 1)) return status;
        } else if (argument == "--depth" || argument.starts_with("--depth=")) {
            if (int status = count("--depth", request.depth, 0)) return status;
        } else if (argument == "--sideways") {
            request.sideways = true;
        } else if (argument == "--ascii") {
            request.ascii = true;
        } else if (argument == "--list" || argument == "--dot" || argument == "--paths" || argument == "--check") {
            const Mode chosen = argument == "--list"  ? Mode::List
                                : argument == "--dot" ? Mode::Dot
                                : argument == "--paths" ? Mode::Paths
                                                        : Mode::Check;
            if (!mode(chosen))
                return usageError(std::string(request.modeOption) + " and " + std::string(argument) +
                                  " exclude each other");
        } else {
            return usageError("unknown option \"" + std::string(argument) + "\"");
        }
    }
    if (request.mode != Mode::Drawing && (request.width || request.depth || request.sideways))
        return usageError("--width, --depth and --sideways shape the drawing, not " + std::string(request.modeOption));

    if (request.mode == Mode::Check) return runCheck(request);
    return runShow(request);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        complain("not enough memory");
        return STATUS_TROUBLE;
    }
}
