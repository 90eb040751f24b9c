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

constexpr CommandInfo TOOL{"TreeMake", STATUS_USAGE, STATUS_CANNOT_WRITE};

// An argument that begins with - but is a value: a negative number (or, in an
// expression, the minus before one, which the notation then explains).
bool isNotationArgument(std::string_view argument)
{
    if (argument.size() < 2 || argument[0] != '-') return true;
    return (argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.';
}

const CommandSyntax SYNTAX{
    .tool = TOOL,
    .helpBefore =
        "Usage: TreeMake [-o FILE] [--kind HEX] [--strings | --expr] [NOTATION...]\n"
        "Writes a tree file, Tree1.tre unless -o names another (-o - for standard\n"
        "output), from a notation given as arguments (joined by blanks) or, when\n"
        "there are none, on standard input. The file is replaced only once it is\n"
        "complete; on an error nothing is written.\n"
        "\n",
    .helpAfter =
        "A negative number is a value, not an option: TreeMake 5 -3 4.\n"
        "\n"
        "Status: 0 when the tree is written; 1 when it cannot be written or memory\n"
        "runs out; 2 for a usage error or a notation that makes no tree.\n",
    .isOperand = isNotationArgument,
};

ValueSyntax<TreeKind> kindOf()
{
    constexpr std::string_view DIGITS = "four hexadecimal digits";
    return {DIGITS, std::string(DIGITS), parseKind};
}

struct Options : OptionTable {
    Options() : OptionTable(SYNTAX) {}

    Heading notations{*this, "Notations:"};
    Note numbers{*this, "(default)",
                 "level order, as LeetCode lists trees: 5 3 4 10 null null 7, or\n"
                 "[5,3,4,10,null,null,7]: the root, then the left and the right\n"
                 "child of every present node in turn, null for a missing one;\n"
                 "trailing nulls may be left out. Numbers are decimal, from\n"
                 "-2147483648 to 2147483647. Kind 1277."};
    Choice<Notation> notation{*this, Notation::Numbers};
    Alternative<Notation> strings{notation, "--strings", Notation::Strings,
                                  "the same list with texts: a token is its text; in double quotes\n"
                                  "a text may hold blanks and commas, with \\\" \\\\ \\t \\r and \\xHH;\n"
                                  "\"null\" in quotes is the text null. Kind 2277."};
    Alternative<Notation> expression{notation, "--expr", Notation::Expression,
                                     "an infix expression over TreeCalc's numbers (digits with at\n"
                                     "most one .) and + - * / ^ with parentheses, ^ binding tightest\n"
                                     "and to the right: the string tree that TreeCalc evaluates.\n"
                                     "Kind 2277."};

    Heading options{*this, "Options:"};
    Value<std::string> output{*this, "-o", "FILE", textOf("a file name"),
                              "the file to write; - for standard output", Repeat::Refused};
    Value<TreeKind> kind{*this, "--kind", "HEX", kindOf(),
                         "the kind, four hexadecimal digits (0A77, 1A77, ...): above 17FF\n"
                         "for texts, 17FF or below for numbers",
                         Repeat::Refused};
    Note endOfOptions{*this, "--", "everything after it is notation, also where it begins with -"};
};

std::string kindName(TreeKind kind)
{
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(static_cast<std::uint16_t>(kind)));
    return digits;
}

void complain(const std::string& message) { trees::complain(TOOL, message); }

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
    Options options;
    if (auto status = options.parse(argc, argv)) return *status;
    const Notation chosen = options.notation.value();
    const TreeKind kind = options.kind.value().value_or(defaultKind(chosen));
    if (!kindFits(kind, chosen)) {
        if (chosen == Notation::Numbers)
            return options.usageError("kind " + kindName(kind) +
                                      " holds texts, but the notation gives numbers (texts want --strings; a "
                                      "number kind is 17FF or below)");
        return options.usageError("kind " + kindName(kind) +
                                  " holds numbers, but the notation gives texts (a string kind is above 17FF, "
                                  "such as 2277 or 1A77)");
    }

    NotationText notation;
    if (!options.operands().empty()) {
        std::vector<std::string_view> arguments;
        std::vector<std::size_t> places;
        for (const Operand& operand : options.operands()) {
            arguments.push_back(operand.text);
            places.push_back(operand.argument);
        }
        notation = NotationText::fromArguments(arguments, places);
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
        tree = makeTree(notation.text(), chosen, kind);
    } catch (const NotationError& error) {
        complain(notation.where(error.offset) + ": " + error.what);
        return STATUS_USAGE;
    }

    const std::string file = options.output.value().value_or("Tree1.tre");
    if (file == "-") {
        StandardOutput out;
        saveTreeFile(tree, kind, out);
        if (!out.finish()) {
            complain("cannot write standard output");
            return STATUS_CANNOT_WRITE;
        }
        return 0;
    }
    OutputFile out(file);
    saveTreeFile(tree, kind, out);
    if (!out.commit()) {
        complain("cannot write " + file);
        return STATUS_CANNOT_WRITE;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return runCommand(TOOL, argc, argv, run); }
