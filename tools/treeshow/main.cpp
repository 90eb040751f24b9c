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

constexpr CommandInfo TOOL{"TreeShow", STATUS_TROUBLE, STATUS_TROUBLE};

std::string secondFile(std::string_view file) { return "one file at a time: " + quoted(file) + " is a second"; }

const CommandSyntax SYNTAX{
    .tool = TOOL,
    .helpBefore =
        "Usage: TreeShow [OPTIONS] [FILE]\n"
        "Shows the tree file FILE (Tree1.tre unless named; - for standard input) as\n"
        "every program of the suite reads it: a header line with the kind, the number\n"
        "of nodes and the height, then a drawing, top-down where it fits the width\n"
        "and sideways (one node a line, L or R for the side a child hangs on)\n"
        "otherwise. Texts show control bytes as escapes (\\n, \\x1b, ...).\n"
        "\n",
    .helpAfter =
        "\n"
        "Status: 0 when the tree is shown (with --check: well-formed); 1 with --check\n"
        "when it found faults; 2 for a usage error, a file that cannot be read, or\n"
        "output that cannot be written.\n",
    .operandLimit = 1,
    .tooManyOperands = secondFile,
};

enum class Mode { Drawing, List, Dot, Paths, Check };

struct Options : OptionTable {
    Options() : OptionTable(SYNTAX) {}

    Heading heading{*this, "Options:"};
    Value<std::size_t> width{*this, "--width", "N", countOf(1),
                             "the width the top-down drawing must fit (default: the\n"
                             "terminal's, or 80 when standard output is none)"};
    Flag sideways{*this, "--sideways", "the sideways drawing, whatever the size"};
    Value<std::size_t> depth{*this, "--depth", "N", countOf(0), "draw levels 0 to N only; what hangs below is marked ..."};
    Choice<Mode> mode{*this, Mode::Drawing};
    Alternative<Mode> list{mode, "--list", Mode::List,
                           "the tree in TreeMake's level-order notation instead (texts\n"
                           "quoted where needed), which TreeMake --kind HEX (with --strings\n"
                           "for texts) makes into the same file again"};
    Alternative<Mode> dot{mode, "--dot", Mode::Dot, "the tree as Graphviz DOT instead"};
    Alternative<Mode> paths{mode, "--paths", Mode::Paths, "every node with its path from the root in L and R instead"};
    Alternative<Mode> check{mode, "--check", Mode::Check,
                            "read the file strictly instead: every place where it departs\n"
                            "from the format, by byte offset, with what the programs read\n"
                            "there instead; then \"well-formed\" or the number of faults"};
    Flag ascii{*this, "--ascii", "bytes above 127 as escapes too (else passed on as they are)"};

    // The file to read, and whether the command line named it.
    std::string file() const { return operands().empty() ? "Tree1.tre" : std::string(operands().front().text); }
    bool fileGiven() const { return !operands().empty(); }
};

void complain(const std::string& message) { trees::complain(TOOL, message); }

constexpr std::string_view NO_SUCH_FILE = "no such file";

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
int cannotRead(const Options& request, const std::string& why)
{
    if (!request.fileGiven() && why == NO_SUCH_FILE)
        return cannotRead(request.file(), why + " (TreeMake makes one: TreeMake 5 3 4 10 null null 7)");
    return cannotRead(request.file(), why);
}

int runCheck(const Options& request)
{
    const std::string file = request.file();
    const bool fromInput = file == "-";
    std::FILE* stream = stdin;
    if (fromInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);  // the check sees the bytes; text mode is its own to model
#endif
    } else {
        if (auto why = unreadable(file)) return cannotRead(request, *why);
        stream = std::fopen(file.c_str(), "rb");
        if (stream == nullptr) return cannotRead(file, "it cannot be opened");
    }
    StandardOutput out;
    CheckOptions options;
    options.ascii = bool(request.ascii);
    const CheckSummary summary =
        writeCheckReport(out, fromInput ? "standard input" : file, stream, options);
    if (!fromInput) std::fclose(stream);
    if (summary.readFailed) return cannotRead(file, "a read error");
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
    std::fclose(stream);
    return summary.readFailed ? 0 : summary.faults;
}

int runShow(const Options& request)
{
    const std::string file = request.file();
    const bool fromInput = file == "-";
    std::FILE* stream = stdin;
    if (!fromInput) {
        if (auto why = unreadable(file)) return cannotRead(request, *why);
        stream = openInputTree(file.c_str());
        if (stream == nullptr) return cannotRead(file, "it cannot be opened");
    }
    Tree<BinaryNode> tree = loadTreeFile<BinaryNode>(stream);
    const bool readFailed = std::ferror(stream) != 0;
    if (!fromInput) std::fclose(stream);
    if (readFailed) return cannotRead(file, "a read error");

    const bool strings = isStringKind(tree.kind());
    StandardOutput out;
    switch (request.mode.value()) {
    case Mode::Drawing: {
        const std::string name = fromInput ? "standard input" : file;
        out.write(headerLine(name, tree.kind(), measureTree(tree.root())));
        DrawingOptions options;
        const std::size_t columns = terminalColumns();
        options.width = request.width.value().value_or(columns != 0 ? columns : 80);
        options.sideways = bool(request.sideways);
        options.depth = request.depth.value();
        options.ascii = bool(request.ascii);
        writeDrawing(out, tree.root(), strings, options);
        break;
    }
    case Mode::List: writeLevelOrder(out, tree.root(), strings, bool(request.ascii)); break;
    case Mode::Dot: writeDot(out, tree.root(), strings, bool(request.ascii)); break;
    case Mode::Paths: writePaths(out, tree.root(), strings, bool(request.ascii)); break;
    case Mode::Check: break;
    }
    if (!out.finish()) {
        complain("cannot write standard output");
        return STATUS_TROUBLE;
    }
    if (!fromInput) {
        const std::uint64_t faults = quietFaultCount(file);
        if (faults != 0)
            complain(file + " departs from the tree file format in " + std::to_string(faults) +
                     (faults == 1 ? " place" : " places") + "; TreeShow --check " + file + " lists them");
    }
    return 0;
}

int run(int argc, char** argv)
{
    Options options;
    if (auto status = options.parse(argc, argv)) return *status;
    if (options.mode.value() != Mode::Drawing && (options.width.given() || options.depth.given() || options.sideways))
        return options.usageError("--width, --depth and --sideways shape the drawing, not " +
                                  std::string(options.mode.chosenBy()));

    if (options.mode.value() == Mode::Check) return runCheck(options);
    return runShow(options);
}

}  // namespace

int main(int argc, char** argv) { return runCommand(TOOL, argc, argv, run); }
