// TreeMake: writes a tree file from a notation given as arguments or on
// standard input. An ordinary command-line tool: it never waits for a key,
// and on any error it writes nothing.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/treemake/notations.h"
#include "tools/treemake/tree_building.h"
#include "treelib/command_line/command_line.h"
#include "treelib/text/digits.h"
#include "treelib/notation/heap_list.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/output/output_file.h"
#include "treelib/output/standard_output.h"
#include "treelib/text/system_reason.h"
#include "treelib/treefile/tree_file.h"

namespace {

using namespace trees;
using namespace trees::treemake;

// Also the status for a failed read of standard input.
constexpr int STATUS_CANNOT_WRITE = 1;
constexpr int STATUS_USAGE = 2;

constexpr CommandInfo TOOL{"TreeMake", STATUS_USAGE, STATUS_CANNOT_WRITE};

// An argument that begins with - but is no option: a negative number, or
// whatever else a minus leads that is no letter (-(3), -.5, - 3), which the
// notation then takes or explains. Options are - or -- and a letter.
bool isNotationArgument(std::string_view argument)
{
    // A lone - and an empty argument count as notation too. By the second character, -3 and -(3)
    // are notation, while -o and --heap are options.
    if (argument.size() < 2 || argument[0] != '-') return true;
    const auto c = static_cast<unsigned char>(argument[1]);
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-');
}

const CommandSyntax SYNTAX{
    .tool = TOOL,
    .helpBefore =
        "Usage: TreeMake [-o FILE] [--kind HEX] [--strings | --expr] [NOTATION...]\n"
        "       TreeMake [-o FILE] [--kind HEX] --heap [--strings] [NOTATION...]\n"
        "       TreeMake [-o FILE] [--kind HEX] [--strings] --bst VALUES...\n"
        "       TreeMake [-o FILE] [--kind HEX] [--strings] --random N [--seed S]\n"
        "                [--range LO HI]\n"
        "Writes a tree file, Tree1.tre unless -o names another (-o - for standard\n"
        "output), from a notation given as arguments (joined by blanks) or, when\n"
        "there are none, on standard input. The file is replaced only once it is\n"
        "complete; on an error nothing is written. A link is followed to the file it\n"
        "names (the link stays); a device or a FIFO is written straight into.\n"
        "Standard input may hold up to 256 MiB of notation.\n"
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

// The message for an option given without the one it depends on: --seed alone gives "--seed shapes
// --random, which is not given".
std::string shapes(std::string_view option, std::string_view shaped)
{
    return std::string(option) + " shapes " + std::string(shaped) + ", which is not given";
}

// The command line as members that register with the table they are part of; the base class is
// built first, so *this can be handed to them. Members are built in the order they are declared:
// `notation` has to precede its alternatives, and the rules at the end refer to the options above
// them.
struct Options : OptionTable {
    Options() : OptionTable(SYNTAX) {}

    Heading notations{*this, "Notations:"};
    Note numbers{*this, "(default)",
                 "level order, as LeetCode lists trees: 5 3 4 10 null null 7, or\n"
                 "[5,3,4,10,null,null,7]: the root, then the left and the right\n"
                 "child of every present node in turn, null for a missing one;\n"
                 "trailing nulls may be left out. Numbers are decimal, from\n"
                 "-2147483648 to 2147483647. Kind 1277."};
    // Holds one notation at a time, Numbers when no alternative is given. Since --heap and --bst
    // are flags of their own, --strings can be combined with either.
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
    // In the example of the help, 2 stands at index 2, so its children are at 5 and 6, which hold
    // 3 and 4; the nulls at 3 and 4 keep the slots of the missing node's children.
    Flag heap{*this, "--heap",
              "the heap-indexed list instead of the level order (with --strings\n"
              "for texts): the root at index 0, the children of index i at 2i+1\n"
              "and 2i+2, null keeping a missing node's slot, its children's too:\n"
              "1 null 2 null null 3 4. TreeShow --list --heap writes it."};

    Heading built{*this, "Trees built rather than written out:"};
    Flag bst{*this, "--bst",
             "the values (numbers, or texts with --strings) are inserted in the\n"
             "order given into a search tree: a smaller value to the left, an\n"
             "equal or greater one to the right (TreeSort's order)"};
    Value<std::uint64_t> random{*this, "--random", "N",
                                numberOf<std::uint64_t>("a number of nodes", "a number of nodes from 1 to 100000000",
                                                         1, RANDOM_TREE_MAX_NODES),
                                "a random tree of N nodes, shaped as a search tree built\n"
                                "from a random insertion order; numbers 0 to 99, or words of\n"
                                "1 to 8 small letters with --strings",
                                Repeat::Refused};
    Value<std::uint64_t> seed{*this, "--seed", "S",
                              numberOf<std::uint64_t>("a number", "a number from 0 to 18446744073709551615", 0,
                                                       UINT64_MAX),
                              "the seed of --random: the same seed gives the same tree on\n"
                              "every platform (default: the time in seconds)",
                              Repeat::Refused};
    // The syntax describes one number at a time; that LO is not above HI is tested in makeRandom.
    ValuePair<std::int32_t> range{*this, "--range", "LO HI", "HI",
                                  numberOf<std::int32_t>("two numbers, LO and HI",
                                                         "a number from " + std::string(INT32_RANGE), INT32_MIN,
                                                         INT32_MAX),
                                  "the numbers of --random, from LO to HI", Repeat::Refused};

    Heading options{*this, "Options:"};
    Value<std::string> output{*this, "-o", "FILE", textOf("a file name"),
                              "the file to write; - for standard output", Repeat::Refused};
    // Whether the kind suits the notation is tested in run, where both are known.
    Value<TreeKind> kind{*this, "--kind", "HEX", kindOf(),
                         "the kind, four hexadecimal digits (0A77, 1A77, ...), read as a\n"
                         "signed 16-bit number: 1800 to 7FFF for texts; 0000 to 17FF and\n"
                         "8000 to FFFF (negative) for numbers",
                         Repeat::Refused};
    Note endOfOptions{*this, "--", "everything after it is notation, also where it begins with -"};

    // What cannot stand together, and what --random alone takes.
    Excludes notExpressions{*this, {&bst, &random}, {&expression}};
    Excludes oneBuilt{*this, {&bst}, {&random}};
    // The heap list is another way to read a written list of values, so it cannot join an
    // expression or a tree that is built. --strings is left out here because heap lists may hold
    // texts.
    Excludes notHeaps{*this, {&expression, &bst, &random}, {&heap}};
    Needs randomOnly{*this, {&seed, &range}, {&random}, shapes};
};

// How every program tells the two apart: the kind is a signed 16-bit number,
// and above 17FF it holds texts.
constexpr std::string_view KIND_RULE = "a kind is read as a signed 16-bit number: ";

void complain(const std::string& message) { trees::complain(TOOL, message); }

// The most notation standard input may hold: an endless input is refused
// once past it, with memory kept to it.
constexpr std::size_t NOTATION_LIMIT = std::size_t{256} << 20;

// What came of reading standard input. After tooLong `bytes` is empty, and after an error it may
// hold part of the input, so both are to be tested before `bytes` is used.
struct StandardInput {
    std::string bytes;
    bool tooLong = false;
    int error = 0;  // errno of a failed read
};

StandardInput readStandardInput()
{
    // Without this message a run with no arguments would seem to hang at a terminal.
    if (standardInputIsTerminal())
        complain("reading the notation from standard input; end it with Ctrl-D (Ctrl-Z, Enter on Windows)");
    StandardInput input;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        // Tested before the append, so `bytes` does not grow past the limit of 268435456 bytes.
        // Input of exactly that length is accepted; one byte more is refused.
        if (input.bytes.size() + got > NOTATION_LIMIT) {
            input.tooLong = true;
            input.bytes.clear();
            // clear alone keeps the capacity; this asks for the memory back as well.
            input.bytes.shrink_to_fit();
            return input;
        }
        input.bytes.append(buffer, got);
        // fread returns less than was asked for at the end of input or on an error, and ferror
        // below tells which.
        if (got < sizeof buffer) break;
    }
    // errno may be 0 although the read failed. EIO then keeps `error` nonzero, which is how the
    // caller knows of the failure.
    if (std::ferror(stdin)) input.error = errno != 0 ? errno : EIO;
    return input;
}

// The kind of a tree file, where `bytes` begin as one does: the signature and
// four hexadecimal digits.
std::optional<TreeKind> treeFileKind(std::string_view bytes)
{
    constexpr std::string_view SIGNATURE = TREE_SIGNATURE;
    // The length test makes sure that four characters follow the signature; a file cut off within
    // them is not taken for a tree file.
    if (bytes.size() < SIGNATURE.size() + 4 || !bytes.starts_with(SIGNATURE)) return std::nullopt;
    return parseKind(bytes.substr(SIGNATURE.size(), 4));
}

// The first bytes of a regular file `name`, enough to tell a tree file;
// nothing where it is no regular file.
std::optional<std::string> fileStart(const std::string& name)
{
    std::error_code error;
    // With an error code given, a name that cannot be looked up counts as no regular file instead
    // of throwing. Leaving out devices and FIFOs also keeps the open below from waiting on one.
    if (name.empty() || !std::filesystem::is_regular_file(name, error)) return std::nullopt;
    std::string start(16, '\0');
    std::FILE* file = std::fopen(name.c_str(), "rb");
    // An empty text, not nullopt: the file exists but cannot be opened. treeFileKind finds no kind
    // in it, so fileHint still treats the word as the name of a file.
    if (file == nullptr) return std::string();
    // Cut to what was read, so that a file shorter than 16 bytes leaves no zero bytes at the end.
    start.resize(std::fread(start.data(), 1, start.size(), file));
    std::fclose(file);  // NOLINT(cert-err33-c): only read
    return start;
}

// How the tree in the tree file `name` becomes notation, and TreeMake's
// options for its kind.
std::string listedBy(const std::string& name, TreeKind kind)
{
    std::string command = "TreeShow --list " + name + " | TreeMake";
    const bool strings = isStringKind(kind);
    if (strings) command += " --strings";
    // The kind is named where TreeMake would not choose it by itself. A text tree of kind 2277
    // needs just --strings; one of kind 1A77 gets --strings --kind 1A77.
    if (kind != defaultKind(strings ? Notation::Strings : Notation::Numbers)) command += " --kind " + kindDigits(kind);
    return command + " -o FILE";
}

// The word that stands at `offset`; where it names a file, the notation was
// most likely meant to come from it, or, where that file is a tree file, to
// be the tree it holds.
std::string fileHint(std::string_view text, std::size_t offset, bool fromArguments)
{
    // An error at the very end of the notation has no word to look up, and words from standard
    // input are not taken for file names.
    if (!fromArguments || offset >= text.size()) return {};
    // Arguments are joined by blanks, so a blank ends the word. In "5 Tree1.tre" an error at
    // offset 2 gives Tree1.tre.
    std::size_t end = offset;
    while (end < text.size() && text[end] != ' ') ++end;
    const std::string word(text.substr(offset, end - offset));
    const std::optional<std::string> start = fileStart(word);
    if (!start) return {};
    if (const std::optional<TreeKind> kind = treeFileKind(*start))
        return "; " + word + " is a tree file, not notation: " + listedBy(word, *kind) + " makes its tree";
    return "; to read the notation from the file " + word + ", write TreeMake < " + word;
}

// A text operand that names a tree file: its tree was meant, and a text of
// its name would replace it (Tree1.tre by default). Quoted, it is the text.
std::optional<std::string> treeFileText(const std::vector<Operand>& operands)
{
    for (const Operand& operand : operands) {
        const std::string name(operand.text);
        const std::optional<std::string> start = fileStart(name);
        // An operand that names no file, or an ordinary one, remains a text; a tree file alone
        // stops the run.
        if (!start) continue;
        if (const std::optional<TreeKind> kind = treeFileKind(*start)) {
            std::string why = "argument " + decimalText(operand.argument);
            why += ": " + name + " is a tree file, not notation: ";
            why += listedBy(name, *kind);
            why += " makes its tree (for the text, quote it: '\"" + name + "\"')";
            return why;
        }
    }
    return std::nullopt;
}

// Texts given unquoted in one argument that blanks split into several
// nodes: right as documented, but often not what was meant.
void noteSplitTexts(const std::vector<Operand>& operands)
{
    for (const Operand& operand : operands) {
        const std::string_view text = operand.text;
        if (text.find('"') != std::string_view::npos) continue;  // quoting already
        std::size_t words = 0;
        bool blank = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool separator = text[i] == ' ' || text[i] == '\t' || text[i] == ',' || text[i] == '\n' || text[i] == '\r';
            // A word begins at a character that is no separator, at the start or right after a
            // separator. In "red, green" that is at offsets 0 and 5, so two words.
            if (!separator && (i == 0 || blank)) ++words;
            blank = separator;
        }
        // Commas alone show that a list was meant: "a,b" makes two texts without a note, "a b"
        // gets one.
        const bool hasBlank = text.find_first_of(" \t") != std::string_view::npos;
        if (words < 2 || !hasBlank) continue;
        complain("note: argument " + decimalText(operand.argument) + " (" + quoted(text) + ") made " +
                 decimalText(words) + " texts, split at its blanks; for one text, quote it inside: '\"" +
                 std::string(text) + "\"'");
    }
}

// --random, with --seed and --range.
std::optional<int> makeRandom(const Options& options, TreeKind kind, Tree<BinaryNode>& tree)
{
    // Like makeFromNotation, returns nothing once `tree` is made, or the exit status with which
    // the run must end, its message already given.
    RandomTreeRequest request;
    request.nodes = *options.random.value();
    request.strings = options.notation.value() == Notation::Strings;
    // Without --seed the time in whole seconds is used, so two runs in the same second with the
    // same request start from the same seed.
    request.seed = options.seed.value().value_or(static_cast<std::uint64_t>(std::time(nullptr)));
    // Without --range the request keeps the bounds it was created with.
    if (options.range.given()) {
        if (request.strings) return options.usageError("--range bounds the numbers of --random; texts are words");
        request.low = options.range.value()->first;
        request.high = options.range.value()->second;
        // Equal bounds pass: --range 5 5 leaves 5 as the one number to draw.
        if (request.low > request.high)
            return options.usageError("--range " + decimalText(request.low) + " " + decimalText(request.high) +
                                      " is empty: LO comes first, then HI, at least as large");
    }
    // Operands would be dropped without a word otherwise, since the random tree takes no values
    // from them.
    if (!options.operands().empty())
        return options.usageError("--random makes the whole tree; " + quoted(options.operands().front().text) +
                                  " has no place beside it");
    tree = makeRandomTree(request, kind);
    return std::nullopt;
}

// The notation from the operands or standard input; with --bst, its values
// inserted into a search tree in the order given.
std::optional<int> makeFromNotation(const Options& options, TreeKind kind, Tree<BinaryNode>& tree)
{
    const Notation chosen = options.notation.value();
    NotationText notation;
    // Only texts need this test up front: any word is a valid text, so the name of a tree file
    // would quietly become a node. In the other notations such a name is left to the parser, and
    // fileHint explains the error.
    if (chosen == Notation::Strings) {
        if (const std::optional<std::string> why = treeFileText(options.operands())) {
            complain(*why);
            return STATUS_USAGE;
        }
    }
    if (!options.operands().empty()) {
        std::vector<std::string_view> arguments;
        // The argument number of each operand, kept beside its text because options may stand
        // between operands; messages can then name the argument the user typed.
        std::vector<std::size_t> places;
        for (const Operand& operand : options.operands()) {
            arguments.push_back(operand.text);
            places.push_back(operand.argument);
        }
        notation = NotationText::fromArguments(arguments, places);
    } else {
        StandardInput input = readStandardInput();
        if (input.tooLong) {
            complain("standard input holds more than 256 MiB, more notation than TreeMake takes");
            return STATUS_USAGE;
        }
        if (input.error != 0) {
            complain("cannot read standard input: " + systemReason(input.error));
            return STATUS_CANNOT_WRITE;
        }
        // Caught before parsing, because with --strings the bytes of a tree file could pass for
        // texts.
        if (const std::optional<TreeKind> fileKind = treeFileKind(input.bytes)) {
            complain("standard input holds a tree file (kind " + kindDigits(*fileKind) +
                     "), not notation: TreeShow --list FILE writes a tree file's tree as notation");
            return STATUS_USAGE;
        }
        notation = NotationText::fromInput(std::move(input.bytes));
    }
    try {
        if (options.bst) {
            // The tree comes before its values: makeValues creates the nodes in it, and assigning
            // a new tree afterwards would replace the one they belong to.
            tree = Tree<BinaryNode>(kind);
            const std::vector<BinaryNode*> values = makeValues(tree, notation.text(), chosen == Notation::Strings);
            // The nodes become a tree here, linked in the order given. From 5 3 4 5, 3 goes to the
            // left of the first 5, 4 to the right of 3, and the second 5 to the right of the
            // first.
            tree.setRoot(linkSearchTree(values, chosen == Notation::Strings));
        } else if (options.heap) {
            tree = makeHeapTree(notation.text(), chosen == Notation::Strings, kind);
        } else {
            tree = makeTree(notation.text(), chosen, kind);
        }
    } catch (const NotationError& error) {
        // The offset counts within the joined notation; `where` turns it into a place the user can
        // find, and the hint is added for arguments alone.
        complain(notation.where(error.offset) + ": " + error.what + fileHint(notation.text(), error.offset, !options.operands().empty()));
        return STATUS_USAGE;
    }
    // After the tree is made, since the note tells what was done and changes neither tree nor
    // status. Input read from standard input has no operands and so gets no note.
    if (chosen == Notation::Strings) noteSplitTexts(options.operands());
    return std::nullopt;
}

int run(int argc, char** argv)
{
    Options options;
    // A status here means that the run ends already, with nothing read or written.
    if (auto status = options.parse(argc, argv)) return *status;
    const Notation chosen = options.notation.value();
    const TreeKind kind = options.kind.value().value_or(defaultKind(chosen));
    // Tested before any notation is read, so that a wrong --kind is reported without waiting for
    // standard input.
    if (!kindFits(kind, chosen)) {
        if (chosen == Notation::Numbers)
            return options.usageError("kind " + kindDigits(kind) +
                                      " holds texts, but the notation gives numbers (texts want --strings; " +
                                      std::string(KIND_RULE) +
                                      "0000 to 17FF and 8000 to FFFF hold numbers, 1800 to 7FFF texts)");
        return options.usageError("kind " + kindDigits(kind) + " holds numbers, but the notation gives texts (" +
                                  std::string(KIND_RULE) +
                                  "1800 to 7FFF hold texts, such as 2277 or 1A77; 0000 to 17FF and 8000 to FFFF "
                                  "numbers)");
    }

    // Filled completely before an output is opened below: a usage error or a faulty notation
    // returns first and leaves an existing file as it was.
    Tree<BinaryNode> tree;
    if (options.random.given()) {
        if (auto status = makeRandom(options, kind, tree)) return *status;
    } else if (auto status = makeFromNotation(options, kind, tree)) {
        return *status;
    }

    const std::string file = options.output.value().value_or("Tree1.tre");
    if (file == "-") {
        StandardOutput out;
        saveTreeFile(tree, kind, out);
        // Writing may fail as late as the last bytes, so success is judged after finish and not
        // after saveTreeFile.
        if (!out.finish()) {
            complain("cannot write standard output: " + systemReason(out.error()));
            return STATUS_CANNOT_WRITE;
        }
        return 0;
    }
    OutputFile out(file);
    saveTreeFile(tree, kind, out);
    // commit decides whether the file counts as written; its failure is the one sign of a write
    // error that is looked at here.
    if (!out.commit()) {
        complain("cannot write " + file + ": " + systemReason(out.error()));
        return STATUS_CANNOT_WRITE;
    }
    return 0;
}

}  // namespace

// TOOL goes along with run so that runCommand has the program's name and its two error statuses at
// hand.
int main(int argc, char** argv) { return runCommand(TOOL, argc, argv, run); }
