// TreeShow: shows a tree file as every program of the suite reads it, or
// checks it strictly. An ordinary command-line tool: it never waits for a key.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "treelib/notation/tree_notation.h"
#include "treelib/check/tree_check.h"
#include "tools/treeshow/explain_view.h"
#include "tools/treeshow/tree_loading.h"
#include "tools/treeshow/tree_show.h"
#include "tools/treeshow/tree_stats.h"
#include "treelib/command_line/command_line.h"
#include "treelib/text/digits.h"
#include "treelib/text/escaping.h"
#include "treelib/notation/heap_list.h"
#include "treelib/treefile/input_file.h"
#include "treelib/output/output_file.h"
#include "treelib/drawing/payload_label.h"
#include "treelib/output/standard_output.h"
#include "treelib/text/system_reason.h"
#include "treelib/treefile/tree_file.h"
#include "treelib/walks/stack_walk.h"
#include "tools/treeshow/tree_picture.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace trees;
using namespace trees::treeshow;

// Returned by runCheck alone. runExplain can also end with 1, but through EXPLAIN_NO_ANSWER, where
// it means a stale or missing answer.
constexpr int STATUS_FAULTS = 1;
// Has the same value as EXPLAIN_TROUBLE, so a caller sees 2 for trouble whichever of the three run
// functions ended the command.
constexpr int STATUS_TROUBLE = 2;

constexpr CommandInfo TOOL{"TreeShow", STATUS_TROUBLE, STATUS_TROUBLE};

// The help text states behaviour that is coded elsewhere: the default Tree1.tre in
// Options::file(), the statuses in the constants above. A change there needs a change here. The
// limit of one operand is what lets Options::file() look at the first operand and ignore the rest.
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
        "when it found faults; 2 for a usage error, a file that cannot be read, a\n"
        "heap list over its limit, or output that cannot be written.\n",
    .operandLimit = 1,
    .tooManyOperands = secondFileOperand,
};

// What is written, one value for each view. --heap and --explain are flags rather than modes: the
// first varies List, the second is looked at by run() before the mode is.
enum class Mode { Drawing, List, Dot, Svg, Paths, Stats, Order, Check };

ValueSyntax<TraversalOrder> orderOf()
{
    return {"an order: pre, in, post or level", "pre, in, post or level", parseTraversalOrder};
}

ValueSyntax<TextEncoding> encodingOf()
{
    return {"an encoding: utf-8, cp1251, cp1255 or bytes", "utf-8, cp1251, cp1255 or bytes", parseTextEncoding};
}

// Says why a drawing option was refused beside another view. The option's own name is not used,
// since the message names all three; `view` is the option that chose the other view. With --width
// and --svg it reads "--width, --depth and --sideways shape the drawing, not --svg (which takes
// --depth only)".
std::string notTheDrawing(std::string_view, std::string_view view)
{
    return "--width, --depth and --sideways shape the drawing, not " + std::string(view) +
           (view == "--svg" ? " (which takes --depth only)" : "");
}

// The message for --heap without --list: "--heap goes with --list: the heap-indexed list is a
// listing". The ending speaks of the heap list, so the function does not suit another pair of
// options as it stands.
std::string goesWith(std::string_view option, std::string_view view)
{
    return std::string(option) + " goes with " + std::string(view) + ": the heap-indexed list is a listing";
}

// The wording has two cases, --list and everything else, and everything else means --check, the
// one other view in encodingShown below. A third view added there would get the sentence about
// --check.
std::string bytesKept(std::string_view option, std::string_view view)
{
    return std::string(option) + " shows texts in UTF-8; " + std::string(view) +
           (view == "--list" ? " keeps their bytes, so that TreeMake makes the same file again"
                             : " reports the bytes of the file");
}

ValueSyntax<ColourUse> colourOf() { return {"auto, always or never", "auto, always or never", parseColourUse}; }

// The command line as a table: each member hands itself to the OptionTable base through *this,
// with its help text beside it, and the rules at the end refuse combinations. Members are
// constructed in the order of declaration, so `mode` has to stand before the alternatives built on
// it, and the rules after the options they point to.
struct Options : OptionTable {
    Options() : OptionTable(SYNTAX) {}

    Heading heading{*this, "Options:"};
    Value<std::size_t> width{*this, "--width", "N", countOf(1),
                             "the width the top-down drawing must fit (default: the\n"
                             "terminal's, or 80 when standard output is none); one that\n"
                             "would take more than 128 bytes a node is drawn sideways"};
    Flag sideways{*this, "--sideways", "the sideways drawing, whatever the size"};
    Value<std::size_t> depth{*this, "--depth", "N", countOf(0),
                             "draw levels 0 to N only (also with --svg); what hangs\n"
                             "below is marked ..."};
    // Stays at Drawing unless one of the alternatives below is given. runExplain asks it which
    // option chose the mode, to name that option in a refusal.
    Choice<Mode> mode{*this, Mode::Drawing};
    Alternative<Mode> list{mode, "--list", Mode::List,
                           "the tree in TreeMake's level-order notation instead (texts\n"
                           "quoted where needed), which TreeMake --kind HEX (with --strings\n"
                           "for texts) makes into the same file again"};
    // Leaves the mode alone: runShow reads it once to measure the tree before any output and again
    // inside the List case. The rule heapList keeps it from being given without --list, so the
    // measuring is not done for other views.
    Flag heap{*this, "--heap",
              "with --list: the heap-indexed list instead (the children\n"
              "of index i at 2i+1 and 2i+2, null keeping a missing node's\n"
              "slot), which TreeMake --heap reads; refused past 1048576\n"
              "slots or 8 a node"};
    Alternative<Mode> svg{mode, "--svg", Mode::Svg,
                          "the tree as an SVG picture instead, of any size: open it\n"
                          "in a browser (TreeShow --svg -o tree.svg)"};
    Alternative<Mode> dot{mode, "--dot", Mode::Dot,
                          "the tree as Graphviz DOT instead (dot -Tsvg draws it;\n"
                          "slow past a few thousand nodes, where --svg is the\n"
                          "picture to make)"};
    Alternative<Mode> paths{mode, "--paths", Mode::Paths,
                            "every node with its path from the root in L and R instead\n"
                            "(a line as long as its node is deep: quadratic on a chain)"};
    Alternative<Mode> stats{mode, "--stats", Mode::Stats,
                            "the tree's measures instead: nodes, leaves, height, width,\n"
                            "smallest and largest payload, and whether it is a search tree\n"
                            "(in TreeSort's order), height-balanced, complete, perfect, full"};
    // Sets the mode and carries a value with it, which is why runShow may dereference the value
    // once the mode is Order.
    ValueAlternative<Mode, TraversalOrder> order{mode, "--order", "ORDER", orderOf(), Mode::Order,
                                                 "the payloads one a line instead, in ORDER: pre, in, post or\n"
                                                 "level"};
    Alternative<Mode> check{mode, "--check", Mode::Check,
                            "read the file strictly instead: every place where it departs\n"
                            "from the format, by byte offset, with what the programs read\n"
                            "there instead; then \"well-formed\" or the number of faults"};
    // Left empty when not given, and the two readers differ in what they do then: runShow guesses
    // from the texts, while runExplain passes the empty value on to explainAnswer.
    Value<TextEncoding> encoding{*this, "--encoding", "NAME", encodingOf(),
                                 "what the texts' bytes are: utf-8, cp1251 (the Russian\n"
                                 "editions'), cp1255 (the Hebrew ones') or bytes; shown in UTF-8\n"
                                 "and measured in columns (default: utf-8 where every text is\n"
                                 "valid UTF-8, else bytes, passed on as they are)"};
    Flag ascii{*this, "--ascii", "bytes above 127 as escapes too (else passed on as they are)"};
    Flag explain{*this, "--explain",
                 "the answer that a program of the suite left beside the tree\n"
                 "(Result.txt or Tree2.tre), drawn on it; a stale or missing\n"
                 "answer is said (status 1); with --svg a picture, with\n"
                 "--order pre a list for scripts"};
    // Has a meaning only beside --explain. No rule in this table says so; run() sends a lone
    // --color to runExplain, which refuses it.
    Value<ColourUse> color{*this, "--color", "WHEN", colourOf(),
                           "with --explain: colour the marks, auto (on a terminal),\n"
                           "always or never (the default: auto)"};
    Value<std::string> output{*this, "-o", "FILE", textOf("a file name"),
                              "write to FILE instead of standard output (- for standard\n"
                              "output); the file is replaced only once complete",
                              Repeat::Refused};

    // What only the drawing takes (--svg takes --depth too), what only the
    // list takes, and the views that keep the texts' bytes.
    Excludes drawingOnly{*this, {&width, &sideways}, {&list, &svg, &dot, &paths, &stats, &order, &check}, notTheDrawing};
    // Apart from drawingOnly because its list leaves out --svg: a picture can be cut at a depth,
    // but has no use for --width or --sideways.
    Excludes drawingDepth{*this, {&depth}, {&list, &dot, &paths, &stats, &order, &check}, notTheDrawing};
    Needs heapList{*this, {&heap}, {&list}, goesWith};
    Excludes encodingShown{*this, {&encoding}, {&list, &check}, bytesKept};

    // The file to read, and whether the command line named it.
    std::string file() const { return operands().empty() ? "Tree1.tre" : std::string(operands().front().text); }
    // Tells a Tree1.tre that was typed from one that was assumed, which file() cannot, as it gives
    // the same name for both.
    bool fileGiven() const { return !operands().empty(); }
};

// Puts the tool's own CommandInfo into the shared function, leaving the one-argument form that
// explainAnswer takes as its callback.
void complain(const std::string& message) { trees::complain(TOOL, message); }

// Also a marker: unreadable() returns exactly this text and cannotRead() compares with it to
// decide on the hint for new users. A reason with anything added to it would no longer match.
constexpr std::string_view NO_SUCH_FILE = "no such file";

// Why `file` cannot be read as a tree file, or nothing when it can be tried:
// only a regular file (or a link to one) is a tree file, and no other kind
// of file is opened, so that a FIFO without a writer cannot hold the tool.
std::optional<std::string> unreadable(const std::string& file)
{
    // With an error code to fill, status() reports a failure here instead of throwing.
    std::error_code error;
    // Follows links, so a link to a regular file counts as regular and a link to a directory as a
    // directory.
    const auto status = std::filesystem::status(file, error);
    // A path through a file that is no directory is no such file to the
    // library, but the system says more.
    if (status.type() == std::filesystem::file_type::not_found && error != std::errc::not_a_directory)
        return std::string(NO_SUCH_FILE);
    if (status.type() == std::filesystem::file_type::directory) return "it is a directory";
    // Must come before the test for a regular file: when the status could not be read the type is
    // not regular either, and the system's reason would be lost behind "it is not a regular file".
    // A path such as Tree1.tre/x, going through a file, can end here too.
    if (error) return error.message();
    if (status.type() != std::filesystem::file_type::regular) return "it is not a regular file";
    return std::nullopt;
}

// Returns the status as well as complaining, so that a caller can end with `return
// cannotRead(...)`.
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

// Where a view goes: standard output, or the file -o names, replaced only
// once it is complete.
class Destination {
public:
    // Fills exactly one of the two optionals, and the other methods rely on that: whichever is
    // empty decides the branch they take. No -o and "-o -" both mean standard output.
    explicit Destination(const Options& request)
    {
        const std::optional<std::string>& name = request.output.value();
        if (name && *name != "-") {
            name_ = *name;
            file_.emplace(name_);
        } else {
            standard_.emplace(ShownText::Utf8);
        }
    }

    // The cast gives both branches one type; OutputFile and StandardOutput are different classes,
    // and the conditional needs the common base. The reference is good as long as the Destination
    // lives.
    OutputBuffer& out() { return file_ ? static_cast<OutputBuffer&>(*file_) : *standard_; }

    // What was written goes, on standard output as in a file: nothing is kept.
    void drop()
    {
        // A file needs no step here: the file that -o names is replaced by commit(), and a caller
        // that drops does not go on to finish().
        if (standard_) standard_->drop();
    }

    // Hands everything on; false, said on standard error, when it could not be.
    bool finish()
    {
        // The one call that makes the output count, so each successful path has to reach it. The
        // reason in the message comes from the same object that failed.
        if (file_ ? file_->commit() : standard_->finish()) return true;
        complain("cannot write " + (file_ ? name_ : std::string("standard output")) + ": " +
                 systemReason(file_ ? file_->error() : standard_->error()));
        return false;
    }

private:
    // Set only when writing to a file, for the message in finish().
    std::string name_;
    std::optional<StandardOutput> standard_;
    std::optional<OutputFile> file_;
};

// Opens the file or takes standard input, lets writeCheckReport read and report in one go, then
// turns the summary into a status. A read error outranks a write error, and both outrank faults
// that were found.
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
        // This call passes the whole request, so that a missing default Tree1.tre gets the hint;
        // the later failures pass the name alone.
        if (auto why = unreadable(file)) return cannotRead(request, *why);
        stream = std::fopen(file.c_str(), "rb");
        if (stream == nullptr) return cannotRead(file, systemReason(errno));
    }
    Destination destination(request);
    CheckOptions options;
    options.ascii = bool(request.ascii);
    const CheckSummary summary =
        writeCheckReport(destination.out(), fromInput ? "standard input" : file, stream, options);
    // Taken at once, because closing the stream may change errno before the message is made.
    const int readError = errno;
    // Standard input was not opened here and is not closed here.
    if (!fromInput) closeInput(stream);
    if (summary.readFailed) {
        destination.drop();  // what was read before the error is no report of the file
        return cannotRead(fromInput ? "standard input" : file, systemReason(readError));
    }
    // Output that could not be written gives 2 even when the check found faults, since the reader
    // did not get the whole report.
    if (!destination.finish()) return STATUS_TROUBLE;
    return summary.faults == 0 ? 0 : STATUS_FAULTS;
}

// Whether a text of the tree holds a line feed: the reader keeps one as a
// text's last byte, but the notation TreeMake reads cannot give one back.
bool holdsLineFeed(const BinaryNode* root)
{
    bool found = false;
    walkPreorder(root, [&found](const BinaryNode* node) {
        // A node's text can be null, which strchr must not be given. The visitor returns nothing,
        // so the walk goes on through the remaining nodes after a hit.
        if (node->text != nullptr && std::strchr(node->text, '\n') != nullptr) found = true;
    });
    return found;
}

// Works in a fixed order: read the tree, settle how texts are shown, refuse an oversized heap
// list, write the view, hand it on, and last say what was odd about the input. The remarks at the
// end leave the status at 0, as the tree was shown.
int runShow(const Options& request)
{
    const std::string file = request.file();
    const bool fromInput = file == "-";
    // A file is read once, and what departs from the format is counted on
    // the way; standard input is read as the programs read it, and only once.
    Tree<BinaryNode> tree;
    // Stays 0 for standard input, which is read without counting, so the closing remark about
    // departures concerns named files only.
    std::uint64_t faults = 0;
    if (fromInput) {
        // Cleared first so that the reason given after a read error is not one left by an earlier
        // call.
        errno = 0;
        tree = loadTreeFile<BinaryNode>(stdin);
        if (std::ferror(stdin) != 0) return cannotRead("standard input", systemReason(errno));
    } else {
        if (auto why = unreadable(file)) return cannotRead(request, *why);
        std::FILE* stream = openInputTree(file.c_str());
        if (stream == nullptr) return cannotRead(file, systemReason(errno));
        ShownTree shown = readShownTree(stream);
        // Kept before closeInput(), which may overwrite errno.
        const int readError = errno;
        closeInput(stream);
        if (shown.readFailed) return cannotRead(file, systemReason(readError));
        tree = std::move(shown.tree);
        faults = shown.faults;
    }

    const bool strings = isStringKind(tree.kind());
    // An encoding given by name wins. The argument of value_or is evaluated either way, so the
    // guess is made even when --encoding is there, and its result then dropped.
    LabelStyle style{strings, bool(request.ascii),
                     request.encoding.value().value_or(guessTextEncoding(tree.root(), strings))};
    // A tree of numbers has no texts to decode, so --encoding has no effect on it.
    if (!strings) style.encoding = TextEncoding::Bytes;
    const std::string name = fromInput ? "standard input" : file;
    // Stands before the Destination is made, so a refusal writes nothing and leaves a file named
    // by -o as it was.
    if (request.heap) {
        // Measured before anything is written: a deep tree's list would be
        // mostly nulls, and past the limit it is refused.
        const HeapListSize size = measureHeapList(tree.root());
        const std::string nodes = std::to_string(size.nodes) + (size.nodes == 1 ? " node" : " nodes");
        // Slots grow with depth, not with nodes. A chain of right children has indices 0, 2, 6, 14
        // and so on: 20 nodes need 2^20 - 1 = 1048575 slots, within the 1048576 that the help of
        // --heap allows, while 21 nodes need 2097151 and are refused.
        if (size.overLimit) {
            complain("the heap list of " + name + " would be longer than " + std::to_string(size.limit) +
                     " slots for its " + nodes + " (an index doubles with every level); TreeShow writes at most " +
                     std::to_string(HEAP_LIST_FLOOR) + " slots or " + std::to_string(HEAP_LIST_PER_NODE) +
                     " a node; --list without --heap lists any tree");
            return STATUS_TROUBLE;
        }
        // A warning, not a refusal: the list is still written, and the status is not changed by
        // it.
        if (size.sparse())
            complain("the heap list of " + name + " has " + std::to_string(size.slots) + " slots for its " + nodes +
                     ": most of them null (an index doubles with every level)");
    }
    Destination destination(request);
    OutputBuffer& out = destination.out();
    bool listHoldsLineFeed = false;
    switch (request.mode.value()) {
    case Mode::Drawing: {
        out.write(headerLine(name, tree.kind(), measureTree(tree.root())));
        DrawingOptions options;
        const std::size_t columns = terminalColumns();
        // --width comes first, then the terminal's width, then 80 where terminalColumns() gives 0.
        options.width = request.width.value().value_or(columns != 0 ? columns : 80);
        options.sideways = bool(request.sideways);
        options.depth = request.depth.value();
        options.ascii = style.ascii;
        options.encoding = style.encoding;
        writeDrawing(out, tree.root(), strings, options);
        break;
    }
    case Mode::List:
        if (request.heap)
            writeHeapList(out, tree.root(), strings, bool(request.ascii));
        else
            writeLevelOrder(out, tree, strings, bool(request.ascii));
        // Remembered here but said after finish(), so the remark is made about a list that was
        // really written. Trees of numbers skip the walk.
        listHoldsLineFeed = strings && holdsLineFeed(tree.root());
        break;
    case Mode::Svg: {
        std::string title = headerLine(name, tree.kind(), measureTree(tree.root()));
        title.pop_back();  // its line feed
        PictureOptions options;
        options.depth = request.depth.value();
        options.ascii = style.ascii;
        options.encoding = style.encoding;
        options.title = title;
        writeSvgPicture(out, tree.root(), strings, options);
        break;
    }
    case Mode::Dot: writeDot(out, tree.root(), style); break;
    case Mode::Paths: writePaths(out, tree.root(), style); break;
    case Mode::Stats: {
        std::string first;
        appendTerminalSafe(first, name);  // as the header line shows a name
        out.write(first + ": kind " + kindDigits(tree.kind()) + " (" + std::string(kindMeaning(tree.kind())) + ")\n");
        writeStats(out, computeStats(tree.root(), strings), style);
        break;
    }
    // Only --order sets this mode, and it brings its value along, so the optional is not empty
    // here.
    case Mode::Order: writeOrder(out, tree.root(), *request.order.value(), style); break;
    // Not reached through run(), which sends Check to runCheck first; it stands here so that the
    // switch covers each Mode.
    case Mode::Check: break;
    }
    // Ends before the remarks below, which would speak of a list or view that never arrived.
    if (!destination.finish()) return STATUS_TROUBLE;
    if (listHoldsLineFeed)
        complain("note: a text of " + name + " ends in a line feed, which TreeMake does not take (no tree file's "
                 "text holds one): this list makes no tree again");
    if (faults != 0)
        complain(file + " departs from the tree file format in " + decimalText(faults) +
                 (faults == 1 ? " place" : " places") + "; TreeShow --check " + file + " lists them");
    return 0;
}

// Refuses what does not go with --explain, translates the options into an ExplainRequest, and
// leaves finding and drawing the answer to explainAnswer. The refusals come before the Destination
// exists, so a usage error writes no output.
int runExplain(const Options& request)
{
    const Mode mode = request.mode.value();
    if (!request.explain) return request.usageError("--color goes with --explain");
    // The three modes let through match the three views of ExplainRequest. Another mode allowed
    // here would fall through to Drawing in the choice of view below.
    if (mode != Mode::Drawing && mode != Mode::Svg && mode != Mode::Order)
        return request.usageError(std::string(request.mode.chosenBy()) + " and --explain exclude each other");
    // A bare --order pre passes; in, post and level are refused, because the listing has one
    // order.
    if (request.order.given() && *request.order.value() != TraversalOrder::Preorder)
        return request.usageError("--explain lists the nodes in preorder: --order pre");
    if (request.file() == "-") return request.usageError("--explain reads the answers beside a tree file, not standard input");
    ExplainRequest explain;
    explain.file = request.file();
    explain.fileGiven = request.fileGiven();
    explain.view = request.order.given() ? ExplainRequest::View::Listing
                   : mode == Mode::Svg   ? ExplainRequest::View::Picture
                                         : ExplainRequest::View::Drawing;
    const std::size_t columns = terminalColumns();
    explain.drawing.width = request.width.value().value_or(columns != 0 ? columns : 80);
    explain.drawing.sideways = bool(request.sideways);
    explain.drawing.depth = request.depth.value();
    explain.drawing.ascii = bool(request.ascii);
    explain.encoding = request.encoding.value();
    const ColourUse colour = request.color.value().value_or(ColourUse::Auto);
    // "-o -" names standard output, so it counts like no -o at all. It says where the output goes,
    // not yet whether that is a terminal.
    const bool toTerminal = !request.output.value() || *request.output.value() == "-";
    explain.colour = explain.view == ExplainRequest::View::Drawing &&
                     (colour == ColourUse::Always || (colour == ColourUse::Auto && toTerminal && colourTerminal()));
    Destination destination(request);
    const int status = explainAnswer(destination.out(), explain, complain);
    if (status == EXPLAIN_TROUBLE) {
        // A tree that could not be read has been complained about through the callback, so
        // anything already written is discarded and not passed on as an answer.
        destination.drop();
        return STATUS_TROUBLE;
    }
    // A stale or missing answer is handed on like a drawn one and keeps its status 1; only a
    // failed write turns either into 2.
    return destination.finish() ? status : STATUS_TROUBLE;
}

// A status from parse() means the command is already over. The order of the tests matters:
// --explain is looked at before Check, so that --explain with --check is refused by runExplain
// instead of running the check and ignoring --explain.
int run(int argc, char** argv)
{
    Options options;
    if (auto status = options.parse(argc, argv)) return *status;
    if (options.explain || options.color.given()) return runExplain(options);
    if (options.mode.value() == Mode::Check) return runCheck(options);
    return runShow(options);
}

}  // namespace

int main(int argc, char** argv) { return runCommand(TOOL, argc, argv, run); }
