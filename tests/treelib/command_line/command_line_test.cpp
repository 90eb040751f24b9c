// The option table: what a command line reads into the rows, what it refuses
// and in which words, and the --help it makes from the rows.
#include "treelib/command_line/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

using namespace trees;

// Feeds whole command lines to option tables and compares what comes back: the values in the rows,
// or the single text that refuses the line. The rows are members built with a reference to their
// own table, so declaring an option struct is what fills the table, and the order of declaration
// matters to the help and to the rules. Each case builds a fresh table and calls read once with
// argc and argv; nullopt means the line was taken, and only then are the values compared. Three
// tables cover the plain rows, long names cut short, and rules between rows. The last test calls
// the edit distance directly.
constexpr CommandInfo TOOL{"Tool", 2, 1};

enum class View { Drawing, List, Dot };

bool dashedNumbersAreOperands(std::string_view argument)
{
    // The size test comes first because "-" has no second character to look at. Only that second
    // character is checked for a digit, so "-5" is an operand and so is "-5x", while "--dot" is
    // left to the options.
    return isPlainOperand(argument) || (argument.size() > 1 && argument[1] >= '0' && argument[1] <= '9');
}

// Returns the whole refusal, not a part of it: for a surplus b the table hands back exactly this
// text, with the quotes that quoted puts around the operand.
std::string secondOperand(std::string_view operand) { return "one at a time: " + quoted(operand) + " is a second"; }

// Every kind of row, as a tool would declare them.
struct Options : OptionTable {
    // The base is constructed before the members, so the table already exists when the rows below
    // receive *this.
    explicit Options(CommandSyntax syntax) : OptionTable(syntax) {}

    Heading views{*this, "Views:"};
    Note drawing{*this, "(default)", "a drawing"};
    // Drawing is what value() gives when no alternative was on the line. The alternatives below
    // take a reference to this row, so it has to be declared before them.
    Choice<View> view{*this, View::Drawing};
    // The line break in the text is deliberate: the help must indent the second line to the
    // description column, here 13 characters in (two spaces, the nine of "(default)", two more).
    Alternative<View> list{view, "--list", View::List, "a list,\nover two lines"};
    Alternative<View> dot{view, "--dot", View::Dot, "DOT"};

    Heading options{*this, "Options:"};
    // Both names lead to one row, so "-o" after "--output" counts as a repeat. Repeat::Refused
    // makes that an error, whereas --width, declared without it, keeps the last value.
    Value<std::string> output{*this, "-o, --output", "FILE", textOf("a file name"), "where to write",
                              Repeat::Refused};
    // countOf(1) sets the smallest number taken, so 0 is refused, and it also supplies the wording
    // "a number of 1 or more" seen in the refusals.
    Value<std::size_t> width{*this, "--width", "N", countOf(1), "how wide"};
    Flag ascii{*this, "--ascii", "escapes"};
    Note endOfOptions{*this, "--", "the rest are operands"};
};

const CommandSyntax SYNTAX{.tool = TOOL, .helpBefore = "Usage: Tool [OPTIONS]\n\n", .helpAfter = "Status: 0.\n"};

// Runs `arguments` through a fresh table; the refusal, if any.
struct Reading {
    // The arguments are taken by value because argv needs writable char pointers. All strings are
    // in place before the first pointer is taken; adding to or changing strings afterwards could
    // leave argv dangling.
    explicit Reading(std::vector<std::string> arguments, CommandSyntax syntax = SYNTAX)
        : strings(std::move(arguments)), options(syntax)
    {
        // The program name fills place 0, as in a real main, so the first argument proper has
        // place 1.
        argv.push_back(program.data());
        for (std::string& argument : strings) argv.push_back(argument.data());
        // The count alone marks the end of the arguments; no null pointer is appended after the
        // last one.
        refusal = options.read(static_cast<int>(argv.size()), argv.data());
    }

    std::string program = "Tool";
    std::vector<std::string> strings;
    std::vector<char*> argv;
    Options options;
    std::optional<std::string> refusal;
};

TEST(OptionTable, HelpIsTheRowsInSectionsWithAColumnEach)
{
    // Each section has its own column: descriptions start 13 characters in under "Views:", but 21
    // under "Options:", where "-o, --output FILE" is the widest entry. The --help line has no row
    // in Options; the table adds it itself.
    const Options options(SYNTAX);
    EXPECT_EQ(options.help(),
              "Usage: Tool [OPTIONS]\n"
              "\n"
              "Views:\n"
              "  (default)  a drawing\n"
              "  --list     a list,\n"
              "             over two lines\n"
              "  --dot      DOT\n"
              "\n"
              "Options:\n"
              "  -o, --output FILE  where to write\n"
              "  --width N          how wide\n"
              "  --ascii            escapes\n"
              "  --                 the rest are operands\n"
              "  --help             this text; --version the version\n"
              "Status: 0.\n");
}

TEST(OptionTable, ReadsValuesInEveryForm)
{
    // An absent width is nullopt, while an absent output is compared as an empty string, the same
    // as one given empty.
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::optional<std::size_t> width;
    };
    const Case cases[] = {
        {{"-o", "a"}, "a", {}},
        {{"-oa"}, "a", {}},
        {{"-o", "-"}, "-", {}},          // a value may begin with a dash
        {{"-o", "--width"}, "--width", {}},
        {{"--output=a=b"}, "a=b", {}},   // only the first = parts name and value
        {{"--output", ""}, "", {}},
        {{"--width", "7"}, "", 7},
        {{"--width=7", "--width=9"}, "", 9},  // the last one counts
    };
    for (const Case& c : cases) {
        const Reading reading(c.arguments);
        // The assertion ends the test at the first refused line, so no values are read from a
        // table that stopped halfway. front() labels the failing case, hence each case needs at
        // least one argument.
        ASSERT_EQ(reading.refusal, std::nullopt) << c.arguments.front();
        EXPECT_EQ(reading.options.output.value().value_or(""), c.output) << c.arguments.front();
        EXPECT_EQ(reading.options.width.value(), c.width) << c.arguments.front();
    }
}

TEST(OptionTable, FlagsChoicesAndOperands)
{
    // Counting from the program at 0, "x" is 1, "-5" is 4, "--" is 6 and the last two are 7 and 8.
    // The "--" itself is no operand but still takes up a place, and after it "--list" is plain
    // text, so the list row stays not given. The second --dot picks the same alternative and is no
    // conflict.
    const Reading reading({"x", "--ascii", "--dot", "-5", "--dot", "--", "--list", "-"},
                          CommandSyntax{.tool = TOOL, .isOperand = dashedNumbersAreOperands});
    ASSERT_EQ(reading.refusal, std::nullopt);
    EXPECT_TRUE(reading.options.ascii);
    EXPECT_FALSE(reading.options.list.given());
    EXPECT_EQ(reading.options.view.value(), View::Dot);
    EXPECT_EQ(reading.options.view.chosenBy(), "--dot");
    std::vector<std::string_view> texts;
    std::vector<std::size_t> places;
    for (const Operand& operand : reading.options.operands()) {
        texts.push_back(operand.text);
        places.push_back(operand.argument);
    }
    EXPECT_EQ(texts, (std::vector<std::string_view>{"x", "-5", "--list", "-"}));
    EXPECT_EQ(places, (std::vector<std::size_t>{1, 4, 7, 8}));

    // With no arguments at all the choice keeps its initial value, and the empty chosenBy() tells
    // that apart from a view picked by an option.
    const Reading untouched({});
    EXPECT_EQ(untouched.refusal, std::nullopt);
    EXPECT_FALSE(untouched.options.ascii);
    EXPECT_EQ(untouched.options.view.value(), View::Drawing);
    EXPECT_EQ(untouched.options.view.chosenBy(), "");
    EXPECT_FALSE(untouched.options.width.given());
}

TEST(OptionTable, RefusesInTheToolsWords)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string refusal;
    };
    // Refusals name the option as it was typed, "-o" or "--output", though both are one row. For
    // "--widht=3" the whole argument is quoted, yet the name is compared without "=3": it is one
    // swap from --width, while "--wide" is two edits away and gets no suggestion.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--acsii"}, "unknown option \"--acsii\"; did you mean --ascii?"},
        {{"--widht=3"}, "unknown option \"--widht=3\"; did you mean --width?"},
        {{"-width"}, "unknown option \"-width\"; did you mean --width?"},
        {{"--hlep"}, "unknown option \"--hlep\"; did you mean --help?"},
        {{"--wide"}, "unknown option \"--wide\""},  // two letters off a short word is another word
        {{"-x"}, "unknown option \"-x\""},          // one letter is never near another
        {{"--ascii=yes"}, "--ascii takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"-o"}, "-o wants a file name"},
        {{"--output", "a", "-o", "b"}, "-o is given twice"},
        {{"-o", "a", "--output"}, "--output is given twice"},  // twice before missing
        {{"--width"}, "--width wants a number"},
        {{"--width", "0"}, "--width \"0\" is not a number of 1 or more"},
        {{"--width=-1"}, "--width \"-1\" is not a number of 1 or more"},
        {{"--width="}, "--width \"\" is not a number of 1 or more"},
        {{"--width", "3x"}, "--width \"3x\" is not a number of 1 or more"},
        {{"--width", "99999999999999999999999"}, "--width \"99999999999999999999999\" is not a number of 1 or more"},
        {{"--list", "--dot"}, "--list and --dot exclude each other"},
        {{"--dot", "--list", "--frobnicate"}, "--dot and --list exclude each other"},  // the first refusal
    };
    for (const Case& c : cases) {
        const Reading reading(c.arguments);
        // A line that was taken shows up as "(taken)", which equals none of the expected refusals,
        // so a missing refusal fails the case legibly.
        EXPECT_EQ(reading.refusal.value_or("(taken)"), c.refusal) << c.arguments.front();
    }
}

// Long names that begin alike, beside the table's own --help and --version.
struct AlikeOptions : OptionTable {
    AlikeOptions() : OptionTable(SYNTAX) {}
    Value<std::size_t> width{*this, "--width", "N", countOf(1), "how wide"};
    Flag widen{*this, "--widen", "wider"};
    Flag verbose{*this, "-v, --verbose", "more"};
    Flag heap{*this, "--heap", "a heap"};
    Flag list{*this, "--list", "a list"};
    // Begins with the whole of --list, which lets the cases check that an exact name wins over a
    // longer one.
    Flag listAll{*this, "--list-all", "all of it"};
};

TEST(OptionTable, LongNamesMayBeCutShortWhereNoOtherBeginsSo)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string refusal;  // empty: taken
        std::optional<std::size_t> width;
        bool widen, verbose, list, listAll;
    };
    // "--wid" begins both --width and --widen, so it is ambiguous; one more letter decides,
    // "--widt" for the first and "--wide" for the second. The built-in --help and --version
    // compete as well, which is why "--he" and "--ve" are refused. The ambiguity text quotes the
    // name without its "=3".
    const Case cases[] = {
        {{"--widt", "3"}, "", 3, false, false, false, false},
        {{"--widt=4"}, "", 4, false, false, false, false},
        {{"--wide"}, "", {}, true, false, false, false},  // the beginning of --widen alone
        {{"--verb", "-v"}, "", {}, false, true, false, false},
        {{"--list"}, "", {}, false, false, true, false},  // whole, even where a longer name begins so
        {{"--list-"}, "", {}, false, false, false, true},
        {{"--wid"}, "option \"--wid\" is ambiguous: --width or --widen", {}, false, false, false, false},
        {{"--wid=3"}, "option \"--wid\" is ambiguous: --width or --widen", {}, false, false, false, false},
        {{"--li"}, "option \"--li\" is ambiguous: --list or --list-all", {}, false, false, false, false},
        {{"--he"}, "option \"--he\" is ambiguous: --heap or --help", {}, false, false, false, false},
        {{"--ve"}, "option \"--ve\" is ambiguous: --verbose or --version", {}, false, false, false, false},
        {{"--widt"}, "--width wants a number", {}, false, false, false, false},  // named in full
        {{"--widt", "0"}, "--width \"0\" is not a number of 1 or more", {}, false, false, false, false},
        {{"--vers=2"}, "--version takes no value", {}, false, false, false, false},
        {{"--verb=2"}, "--verbose takes no value", {}, false, false, false, false},
        {{"--"}, "", {}, false, false, false, false},        // no name at all: the end of the options
        {{"-verb"}, "unknown option \"-verb\"", {}, false, false, false, false},  // one dash: no beginnings
    };
    for (const Case& c : cases) {
        std::vector<std::string> strings = c.arguments;
        std::string program = "Tool";
        std::vector<char*> argv{program.data()};
        for (std::string& argument : strings) argv.push_back(argument.data());
        // The rows hold what was read, so a table shared between cases would carry values over.
        AlikeOptions options;
        const std::optional<std::string> refusal = options.read(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(refusal.value_or(""), c.refusal) << c.arguments.front();
        // The value columns of a refused case are only fillers and are never compared.
        if (refusal) continue;
        EXPECT_EQ(options.width.value(), c.width) << c.arguments.front();
        EXPECT_EQ(bool(options.widen), c.widen) << c.arguments.front();
        EXPECT_EQ(bool(options.verbose), c.verbose) << c.arguments.front();
        EXPECT_EQ(bool(options.list), c.list) << c.arguments.front();
        EXPECT_EQ(bool(options.listAll), c.listAll) << c.arguments.front();
    }
}

// Rows with rules between them, an alternative with a value and a value pair.
enum class Shape { Drawing, List, Order };

// Receives the two options that clash and returns the full refusal, replacing the default "exclude
// each other" wording.
std::string notTheDrawing(std::string_view option, std::string_view view)
{
    return std::string(option) + " shapes the drawing, not " + std::string(view);
}

std::string needs(std::string_view option, std::string_view needed)
{
    return std::string(option) + " goes with " + std::string(needed);
}

struct RuledOptions : OptionTable {
    RuledOptions() : OptionTable(SYNTAX) {}
    Choice<Shape> shape{*this, Shape::Drawing};
    Alternative<Shape> list{shape, "--list", Shape::List, "a list"};
    // Picks Shape::Order and carries a number too, so one option sets both shape.value() and
    // order.value().
    ValueAlternative<Shape, std::size_t> order{shape, "--order", "N", countOf(1), Shape::Order, "an order"};
    Flag bst{*this, "--bst", "a search tree"};
    Flag heap{*this, "--heap", "a heap"};
    Value<std::size_t> width{*this, "--width", "N", countOf(1), "how wide"};
    // "LO HI" is what the help shows; the separate "HI" names the second number in a refusal. A
    // bad first number reads --range "x", a bad second one --range HI "2147483648".
    ValuePair<std::int32_t> range{*this, "--range", "LO HI", "HI",
                                  numberOf<std::int32_t>("two numbers", "a number", INT32_MIN, INT32_MAX), "a range"};
    // The rules hold pointers to rows, so they stand after the rows they name. Their own order
    // counts too: when several are broken, the one declared first is reported.
    Excludes oneTree{*this, {&bst}, {&heap}};
    Excludes drawingOnly{*this, {&width}, {&list, &order}, notTheDrawing};
    Needs heapList{*this, {&heap}, {&list}, needs};
};

TEST(OptionTable, RulesAlternativesWithValuesAndPairs)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string refusal;  // empty: taken
        Shape shape;
        std::optional<std::size_t> order;
        std::optional<std::pair<std::int32_t, std::int32_t>> range;
    };
    // Two alternatives of one choice clash while the line is being read, so the refusal follows
    // the typed order. A rule names its rows in declared order instead: "--heap --bst" is answered
    // with "--bst and --heap". In the range form with "=", the first number follows the sign and
    // the second is the next argument.
    const Case cases[] = {
        {{"--order", "3"}, "", Shape::Order, 3, {}},
        {{"--ord=2", "--order", "5"}, "", Shape::Order, 5, {}},  // the same alternative again: the last value
        {{"--order", "0"}, "--order \"0\" is not a number of 1 or more", Shape::Drawing, {}, {}},
        {{"--order"}, "--order wants a number", Shape::Drawing, {}, {}},
        {{"--list", "--order", "2"}, "--list and --order exclude each other", Shape::Drawing, {}, {}},
        {{"--order", "2", "--list"}, "--order and --list exclude each other", Shape::Drawing, {}, {}},
        {{"--range", "-5", "+7"}, "", Shape::Drawing, {}, std::pair{-5, 7}},
        {{"--range=-2147483648", "2147483647"}, "", Shape::Drawing, {}, std::pair{INT32_MIN, INT32_MAX}},
        {{"--range", "1"}, "--range wants two numbers", Shape::Drawing, {}, {}},
        {{"--range", "x", "1"}, "--range \"x\" is not a number", Shape::Drawing, {}, {}},
        {{"--range", "1", "2147483648"}, "--range HI \"2147483648\" is not a number", Shape::Drawing, {}, {}},
        // The rules, once the whole line is read, in the order declared.
        {{"--heap", "--bst", "--list"}, "--bst and --heap exclude each other", Shape::Drawing, {}, {}},
        {{"--width", "3", "--list", "--heap", "--bst"}, "--bst and --heap exclude each other", Shape::Drawing, {}, {}},
        {{"--list", "--width", "3"}, "--width shapes the drawing, not --list", Shape::Drawing, {}, {}},
        {{"--wid", "3", "--ord", "1"}, "--width shapes the drawing, not --order", Shape::Drawing, {}, {}},
        {{"--heap"}, "--heap goes with --list", Shape::Drawing, {}, {}},
        {{"--heap", "--list"}, "", Shape::List, {}, {}},
        {{"--heap", "--frobnicate"}, "unknown option \"--frobnicate\"", Shape::Drawing, {}, {}},  // reading first
    };
    for (const Case& c : cases) {
        std::vector<std::string> strings = c.arguments;
        std::string program = "Tool";
        std::vector<char*> argv{program.data()};
        for (std::string& argument : strings) argv.push_back(argument.data());
        RuledOptions options;
        const std::optional<std::string> refusal = options.read(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(refusal.value_or(""), c.refusal) << c.arguments.front();
        if (refusal) continue;
        EXPECT_EQ(options.shape.value(), c.shape) << c.arguments.front();
        EXPECT_EQ(options.order.value(), c.order) << c.arguments.front();
        EXPECT_EQ(options.range.value(), c.range) << c.arguments.front();
    }
}

TEST(OptionTable, OperandsBeyondTheLimitAreRefused)
{
    // The limit is applied during reading: "b" is refused before "--frobnicate" is reached.
    // Operands after "--" count towards it as well.
    const CommandSyntax one{.tool = TOOL, .operandLimit = 1, .tooManyOperands = secondOperand};
    EXPECT_EQ(Reading({"a"}, one).refusal, std::nullopt);
    EXPECT_EQ(Reading({"a", "b", "--frobnicate"}, one).refusal.value_or(""), "one at a time: \"b\" is a second");
    EXPECT_EQ(Reading({"--", "a", "b"}, one).refusal.value_or(""), "one at a time: \"b\" is a second");
}

TEST(EditDistance, CountsEditsAndSwaps)
{
    EXPECT_EQ(editDistance("", ""), 0u);
    EXPECT_EQ(editDistance("", "abc"), 3u);
    EXPECT_EQ(editDistance("abc", ""), 3u);
    EXPECT_EQ(editDistance("--string", "--strings"), 1u);
    EXPECT_EQ(editDistance("--chekc", "--check"), 1u);  // a swap is one step
    // One letter replaced (e by t) and one added (h) make two steps.
    EXPECT_EQ(editDistance("--wide", "--width"), 2u);
    EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
    // Swapping to "ac" and then putting "b" between would take two steps, but a swapped pair may
    // not be split afterwards, so three single edits remain.
    EXPECT_EQ(editDistance("ca", "abc"), 3u);  // no edit of a swapped pair
}

}  // namespace
