// TreeMake: writes a tree file from a notation given as arguments or on
// standard input. An ordinary command-line tool: it never waits for a key,
// and on any error it writes nothing.
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "treelib/tree_notation.h"
#include "treelib/command_line.h"
#include "treelib/output_file.h"
#include "treelib/standard_output.h"
#include "treelib/tree_file.h"

namespace {

using namespace trees;

constexpr int STATUS_CANNOT_WRITE = 1;
constexpr int STATUS_USAGE = 2;

constexpr std::string_view HELP =
    "Usage: TreeMake [-o FILE] [--kind HEX] [--strings | --expr] [NOTATION...]\n"
    "Writes a tree file, Tree1.tre unless -o names another (-o - for standard\n"
    "output), from a notation given as arguments (joined by blanks) or, when\n"
    "there are none, on standard input. The file is replaced only once it is\n"
    "complete; on an error nothing is written.\n"
    "\n"
    "Notations:\n"
    "  (default)  level order, as LeetCode lists trees: 5 3 4 10 null null 7, or\n"
    "             [5,3,4,10,null,null,7]: the root, then the left and the right\n"
    "             child of every present node in turn, null for a missing one;\n"
    "             trailing nulls may be left out. Numbers are decimal, from\n"
    "             -2147483648 to 2147483647. Kind 1277.\n"
    "  --strings  the same list with texts: a token is its text; in double quotes\n"
    "             a text may hold blanks and commas, with \\\" \\\\ \\t \\r and \\xHH;\n"
    "             \"null\" in quotes is the text null. Kind 2277.\n"
    "  --expr     an infix expression over TreeCalc's numbers (digits with at\n"
    "             most one .) and + - * / ^ with parentheses, ^ binding tightest\n"
    "             and to the right: the string tree that TreeCalc evaluates.\n"
    "             Kind 2277.\n"
    "\n"
    "Options:\n"
    "  -o FILE     the file to write; - for standard output\n"
    "  --kind HEX  the kind, four hexadecimal digits (0A77, 1A77, ...): above 17FF\n"
    "              for texts, 17FF or below for numbers\n"
    "  --          everything after it is notation, also where it begins with -\n"
    "  --help      this text; --version the version\n"
    "A negative number is a value, not an option: TreeMake 5 -3 4.\n"
    "\n"
    "Status: 0 when the tree is written; 1 when it cannot be written or memory\n"
    "runs out; 2 for a usage error or a notation that makes no tree.\n";

void complain(const std::string& message) { reportToolError("TreeMake", message); }

int usageError(const std::string& message) { return reportUsageError("TreeMake", message, STATUS_USAGE); }

// An argument that begins with - but is a value: a negative number (or, in an
// expression, the minus before one, which the notation then explains).
bool isNotationArgument(std::string_view argument)
{
    if (argument.size() < 2 || argument[0] != '-') return true;
    return (argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.';
}

struct Request {
    std::string output = "Tree1.tre";
    bool outputGiven = false;
    std::optional<TreeKind> kind;
    std::string kindText;
    Notation notation = Notation::Numbers;
    bool strings = false;
    bool expression = false;
    std::vector<std::string_view> notationArguments;
    std::vector<std::size_t> notationNumbers;  // where each stands among the arguments
};

std::string kindName(TreeKind kind)
{
    char digits[5];
    // NOLINTNEXTLINE(cert-err33-c): four digits of a 16-bit value always fit
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(static_cast<std::uint16_t>(kind)));
    return digits;
}

std::optional<std::string> readStandardInput()
{
    if (standardInputIsTerminal())
        complain("reading the notation from standard input; end it with Ctrl-D (Ctrl-Z, Enter on Windows)");
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    if (std::ferror(stdin)) return std::nullopt;
    return bytes;
}

int run(int argc, char** argv)
{
    if (auto status = answerInfoOption("TreeMake", HELP, argc, argv, STATUS_CANNOT_WRITE)) return *status;
    Request request;

    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || isNotationArgument(argument)) {
            request.notationArguments.push_back(argument);
            request.notationNumbers.push_back(static_cast<std::size_t>(i));
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-o" || (argument.starts_with("-o") && argument.size() > 2)) {
            if (request.outputGiven) return usageError("-o is given twice");
            if (argument.size() == 2 && i + 1 == argc) return usageError("-o wants a file name");
            request.output = argument.size() > 2 ? std::string(argument.substr(2)) : std::string(argv[++i]);
            request.outputGiven = true;
        } else if (argument == "--kind" || argument.starts_with("--kind=")) {
            if (request.kind) return usageError("--kind is given twice");
            if (argument == "--kind" && i + 1 == argc) return usageError("--kind wants four hexadecimal digits");
            request.kindText = argument == "--kind" ? std::string(argv[++i]) : std::string(argument.substr(7));
            request.kind = parseKind(request.kindText);
            if (!request.kind)
                return usageError("--kind \"" + request.kindText + "\" is not four hexadecimal digits");
        } else if (argument == "--strings") {
            request.strings = true;
        } else if (argument == "--expr") {
            request.expression = true;
        } else {
            return usageError("unknown option \"" + std::string(argument) + "\"");
        }
    }
    if (request.strings && request.expression) return usageError("--strings and --expr exclude each other");
    request.notation = request.expression ? Notation::Expression
                       : request.strings  ? Notation::Strings
                                          : Notation::Numbers;
    const TreeKind kind = request.kind.value_or(defaultKind(request.notation));
    if (!kindFits(kind, request.notation)) {
        if (request.notation == Notation::Numbers)
            return usageError("kind " + kindName(kind) +
                              " holds texts, but the notation gives numbers (texts want --strings; a number "
                              "kind is 17FF or below)");
        return usageError("kind " + kindName(kind) + " holds numbers, but the notation gives texts (a string kind "
                          "is above 17FF, such as 2277 or 1A77)");
    }

    NotationText notation;
    if (!request.notationArguments.empty()) {
        notation = NotationText::fromArguments(request.notationArguments, request.notationNumbers);
    } else {
        std::optional<std::string> input = readStandardInput();
        if (!input) {
            complain("cannot read standard input");
            return STATUS_CANNOT_WRITE;
        }
        notation = NotationText::fromInput(std::move(*input));
    }

    Tree<BinaryNode> tree;
    try {
        tree = makeTree(notation.text(), request.notation, kind);
    } catch (const NotationError& error) {
        complain(notation.where(error.offset) + ": " + error.what);
        return STATUS_USAGE;
    }

    if (request.output == "-") {
        StandardOutput out;
        saveTreeFile(tree, kind, out);
        if (!out.finish()) {
            complain("cannot write standard output");
            return STATUS_CANNOT_WRITE;
        }
        return 0;
    }
    OutputFile out(request.output);
    saveTreeFile(tree, kind, out);
    if (!out.commit()) {
        complain("cannot write " + request.output);
        return STATUS_CANNOT_WRITE;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        complain("not enough memory");
        return STATUS_CANNOT_WRITE;
    }
}
