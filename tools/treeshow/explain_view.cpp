/*
 * Finds the answer lying beside a tree file, works out which program of the suite wrote it, and
 * shows the tree with that answer marked on it. explainAnswer drives it all: it loads the tree,
 * reads Result.txt and Tree2.tre from the same directory, lets each explainer claim the newer one,
 * and tries the claims from the most certain down until one yields an Explanation. showExplanation
 * then passes that to the text drawing, the tab-separated listing or the SVG picture. All three
 * ask Words for a node's marks and notes, which are looked up by the node's place in preorder. The
 * Explanation, its trees and the bytes read must stay alive until the output is written, since the
 * views and callbacks only refer to them.
 */
#include "tools/treeshow/explain_view.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "treelib/drawing/payload_label.h"
#include "tools/treeshow/tree_picture.h"
#include "treelib/explain/answer.h"
#include "treelib/frame/tool_failure.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/output/standard_output.h"
#include "treelib/text/escaping.h"
#include "treelib/text/digits.h"
#include "treelib/text/display_width.h"
#include "treelib/tree/tree_storage.h"
#include "treelib/treefile/input_file.h"
#include "treelib/treefile/tree_file.h"

namespace trees::treeshow {

namespace {

using explain::AnswerFile;
using explain::AnsweredTree;
using explain::Explanation;

// Two values are told apart here: whatever is not Result is taken for the second tree.
std::string_view fileName(AnswerFile file) { return file == AnswerFile::Result ? explain::RESULT_NAME : explain::SECOND_TREE_NAME; }

// The escape sequence that starts a colour; COLOUR_END must follow the coloured text, or the
// colour runs on into the rest of the terminal's output. The basic terminal colours have no
// orange, so bold yellow stands in for it.
std::string_view colourCode(explain::Colour colour)
{
    switch (colour) {
    case explain::Colour::Green: return "\x1b[1;32m";
    case explain::Colour::Red: return "\x1b[1;31m";
    case explain::Colour::Blue: return "\x1b[1;34m";
    case explain::Colour::Orange: return "\x1b[1;33m";
    case explain::Colour::Purple: return "\x1b[1;35m";
    }
    return "";
}
constexpr std::string_view COLOUR_END = "\x1b[0m";

// Together these bound the size of an answer file: a tree of 1,000 bytes allows 8 * 1,000 +
// 1,048,576 = 1,056,576 bytes. The fixed part keeps small trees, and a tree that is not there (0
// bytes), from refusing an ordinary answer.
constexpr std::uintmax_t ANSWER_BYTES_PER_TREE_BYTE = 8;
constexpr std::uintmax_t ANSWER_BYTES_AT_LEAST = 1 << 20;

// The whole of a file's bytes, or none when it is no regular file or cannot
// be read. Read in place, room for all of it made at once on large pages:
// a report of ten million lines is neither moved as it grows nor paid for
// in page faults.
std::optional<LargeVector<char>> readWhole(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::FILE* stream = std::fopen(path.string().c_str(), "rb");
    if (stream == nullptr) return std::nullopt;
    LargeVector<char> bytes;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::size_t used = 0;
    // One byte more than the file's size, so that the end is found without growing: a file of 100
    // bytes gets room for 101, the first read takes 100, the second asks for 1 and gets 0. The
    // room is thus never 0 either, which the doubling below relies on. Where the size cannot be
    // told, reading starts with 65,536 bytes and doubles.
    bytes.resize(error ? std::size_t{1} << 16 : static_cast<std::size_t>(size) + 1);
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const std::size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, stream);
        used += got;
        if (got == 0) break;
    }
    bytes.resize(used);
    // The error flag belongs to the stream, so it is read before the stream is closed. A read that
    // failed halfway looks like the end of the file in the loop above; only this flag tells the
    // two apart.
    const bool failed = std::ferror(stream) != 0;
    closeInput(stream);
    if (failed) return std::nullopt;
    return bytes;
}

// The time of last change in whole seconds, or none when the file cannot be asked. Two files
// written within the same second compare as equal.
std::optional<std::int64_t> modified(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.string().c_str(), &status) != 0) return std::nullopt;
    return static_cast<std::int64_t>(status.st_mtime);
}

// A report written on Windows ends every line with carriage return and
// line feed, as text mode writes the program's line feeds; one written
// elsewhere has bare line feeds (a text of TreeWalk's may still hold a
// carriage return of its own before one). The Windows one is made a bare
// one in place.
std::string_view asWritten(LargeVector<char>& bytes)
{
    const std::string_view text(bytes.data(), bytes.size());
    // One bare line feed is enough to leave the whole text as it is: "a\r\nb\n" is not changed,
    // while "a\r\nb\r\n" becomes "a\nb\n". A text without any line feed is left alone too.
    bool windows = text.find('\n') != std::string_view::npos;
    for (std::size_t at = text.find('\n'); windows && at != std::string_view::npos; at = text.find('\n', at + 1))
        windows = at > 0 && text[at - 1] == '\r';
    if (!windows) return text;
    // Kept bytes move towards the front, and kept never passes i, so no byte is overwritten before
    // it is read. A carriage return goes only when a line feed follows it directly. The vector
    // keeps its old size; just the returned view knows the shorter length, and it points into the
    // vector, which must outlive it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) bytes[kept++] = bytes[i];
    return {bytes.data(), kept};
}

// The marks and the note of one node, as a drawing or a listing shows them.
struct NodeWords {
    // Bit n stands for entry n of the explanation's legend.
    std::uint32_t marks = 0;
    std::string symbols;
    std::string note;
};

// Translates between a node of the tree and what the answer says of it. The answer knows nodes by
// their preorder place, the drawings by their address; places_ leads from the one to the other. It
// keeps references to the legend and the answer, so the Explanation it was made from must outlive
// it.
class Words {
public:
    Words(const Explanation& explanation, const AnsweredTree& answered)
        : legend_(explanation.legend), answer_(*answered.answer), places_(*answered.tree)
    {
    }

    // Overwrites all three fields of words, so that a caller can pass the same object for node
    // after node and reuse its strings. The symbols come in the legend's order: marks of binary
    // 101 give the symbols of entries 0 and 2.
    void of(const BinaryNode& node, NodeWords& words) const
    {
        const std::uint64_t place = places_.of(&node);
        words.marks = answer_.marks(place);
        words.symbols.clear();
        for (std::size_t bit = 0; bit < legend_.size(); ++bit)
            if ((words.marks >> bit & 1u) != 0) words.symbols += legend_[bit].symbol;
        std::string note;
        answer_.note(place, note);
        words.note.clear();
        appendEscaped(words.note, note, true);  // ASCII: its bytes are its columns
    }

    // The label's tail in a drawing: "[+ 18]", "[3]", "[o]", or nothing.
    void decorate(const BinaryNode& node, std::string& label) const
    {
        // The shared scratch saves new strings for each node of a large drawing. It is also why
        // this const method must not run on two threads at once for the same object.
        of(node, scratch_);
        if (scratch_.symbols.empty() && scratch_.note.empty()) return;
        label += '[';
        label += scratch_.symbols;
        if (!scratch_.symbols.empty() && !scratch_.note.empty()) label += ' ';
        label += scratch_.note;
        label += ']';
    }

    std::uint32_t marksOf(const BinaryNode& node) const { return answer_.marks(places_.of(&node)); }

    // A node with several marks gets the colour of the lowest bit set, so the legend's order is
    // also the order of precedence: marks of binary 110 take the colour of entry 1. Without a mark
    // there is no colour.
    std::optional<explain::Colour> colourOf(const BinaryNode& node) const
    {
        const std::uint32_t marks = answer_.marks(places_.of(&node));
        for (std::size_t bit = 0; bit < legend_.size(); ++bit)
            if ((marks >> bit & 1u) != 0) return legend_[bit].colour;
        return std::nullopt;
    }

    const explain::TreeAnswer& answer() const { return answer_; }

private:
    const std::vector<explain::Mark>& legend_;
    const explain::TreeAnswer& answer_;
    explain::PreorderPlaces<BinaryNode> places_;
    mutable NodeWords scratch_;
};

// A line with the labels of marked nodes in colour.
std::string coloured(std::string_view line, std::span<const LabelPlace> labels, const Words& words)
{
    // Copies the line up to each marked label, then the label between its colour codes, and goes
    // on after it. The labels must come from left to right without overlapping, since at only
    // moves forward and place.column - at is unsigned. Column and width are used as byte offsets
    // in the line. In "  5  7" with only the 7 marked, "  5  " is copied plain in one piece and
    // then the 7 in colour.
    std::string out;
    std::size_t at = 0;
    for (const LabelPlace& place : labels) {
        if (place.node == nullptr) continue;
        const std::optional<explain::Colour> colour = words.colourOf(*place.node);
        if (!colour) continue;
        out.append(line.substr(at, place.column - at));
        out += colourCode(*colour);
        out.append(line.substr(place.column, place.width));
        out += COLOUR_END;
        at = place.column + place.width;
    }
    // substr throws when it starts beyond the end of the line, so the start is held to the line's
    // length.
    out.append(line.substr(std::min(at, line.size())));
    return out;
}

LabelStyle styleFor(const Tree<BinaryNode>& tree, const ExplainRequest& request)
{
    const bool strings = isStringKind(tree.kind());
    LabelStyle style{strings, request.drawing.ascii,
                     request.encoding.value_or(guessTextEncoding(tree.root(), strings))};
    // Numbers are labelled as bytes even when the request names an encoding, which matters for
    // texts alone.
    if (!strings) style.encoding = TextEncoding::Bytes;
    return style;
}

void writeLine(OutputBuffer& out, std::string_view line)
{
    out.write(line);
    out.put('\n');
}

// One tree drawn with its answer: top-down where it fits (each level's note
// at the end of its row), sideways otherwise (the levels' notes after it).
void drawAnswered(OutputBuffer& out, const Explanation& explanation, const AnsweredTree& answered,
                  const std::string& name, const ExplainRequest& request)
{
    const Tree<BinaryNode>& tree = *answered.tree;
    const LabelStyle style = styleFor(tree, request);
    const Words words(explanation, answered);
    const TreeSize size = measureTree(tree.root());
    // The title gets a line of its own only when it says more than the header: "after: Tree2.tre"
    // is written above the header for Tree2.tre, but a title that is just the name would repeat
    // it.
    if (!answered.title.empty() && answered.title != name) writeLine(out, answered.title);
    out.write(headerLine(name, tree.kind(), size));
    DrawingOptions options = request.drawing;
    options.encoding = style.encoding;
    // The callback refers to words, so words must live as long as options is used for drawing. It
    // puts the marks into the label itself, and so the layout makes room for them.
    options.annotate = [&words](const BinaryNode& node, std::string& label) { words.decorate(node, label); };
    const explain::TreeAnswer& answer = words.answer();
    const std::uint64_t levels = answer.notedLevels();
    // Both the height and the depth limit count from 0, hence the 1 added to each: a tree of
    // height 3 limited to depth 1 has min(4, 2) = 2 drawn levels, 0 and 1.
    const std::uint64_t drawnLevels = std::min<std::uint64_t>(size.height + 1, options.depth ? *options.depth + 1 : UINT64_MAX);

    // Top-down: the rows kept, so that the levels' notes stand in one column.
    std::vector<std::string> rows;
    // The three vectors run in step, one entry for each row. The width is measured on the line
    // before colouring, because the colour codes take up bytes but no columns.
    std::vector<std::size_t> widths;
    std::vector<bool> labelRow;
    bool topDown = false;
    if (!options.sideways) {
        topDown = drawTopDown(tree.root(), style.strings, options, [&](std::string_view line, std::span<const LabelPlace> labels) {
            rows.push_back(request.colour ? coloured(line, labels, words) : std::string(line));
            widths.push_back(displayWidth(line));
            labelRow.push_back(!labels.empty());
            return true;
        });
    }
    std::string note;
    // topDown stays false both when the sideways drawing was asked for and when the tree does not
    // fit from the top down; rows gathered in a failed attempt are not written.
    if (topDown) {
        // The widest row decides where the notes begin. With rows 10 and 7 columns wide, the first
        // gets 3 spaces and the second 10 - 7 + 3 = 6, so both notes start after column 13.
        const std::size_t column = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        std::uint64_t level = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string& row = rows[i];
            if (labelRow[i] && level < levels && level < drawnLevels) {
                note.clear();
                answer.levelNote(level, note);
                row.append(column - widths[i] + 3, ' ');
                row += "level " + std::to_string(level) + ": ";
                appendEscaped(row, note, true);
            }
            // Only rows that hold labels count as levels; the rows of connecting lines between
            // them do not. The count goes up after the note is added, so that the first row of
            // labels is level 0.
            if (labelRow[i]) ++level;
            writeLine(out, row);
        }
    } else {
        drawSideways(tree.root(), style.strings, options, [&](std::string_view line, std::span<const LabelPlace> labels) {
            if (request.colour)
                writeLine(out, coloured(line, labels, words));
            else
                writeLine(out, line);
            return true;
        });
        for (std::uint64_t level = 0; level < levels && level < drawnLevels; ++level) {
            note.clear();
            answer.levelNote(level, note);
            std::string line = "level " + std::to_string(level) + ": ";
            appendEscaped(line, note, true);
            writeLine(out, line);
        }
    }
    // Levels that have a note but were not drawn, because of the depth limit for instance, are
    // summed up in one line, starting from the first level left out. An empty summary writes
    // nothing.
    if (levels > drawnLevels) {
        note.clear();
        answer.levelsSummary(drawnLevels, note);
        if (!note.empty()) writeLine(out, note);
    }
}

// The marks that some node of the answer's trees holds.
std::uint32_t marksUsed(const Explanation& explanation)
{
    // Gathers the marks of all trees into one mask, so the legend names a mark when a single node
    // in either of two trees holds it. Places run from 0 to one less than the number of nodes, so
    // the nodes themselves need not be visited. The whole tree is counted, nodes below a depth
    // limit included.
    std::uint32_t used = 0;
    for (const AnsweredTree& answered : explanation.trees) {
        const std::uint64_t nodes = measureTree(answered.tree->root()).nodes;
        for (std::uint64_t place = 0; place < nodes; ++place) used |= answered.answer->marks(place);
    }
    return used;
}

void writeLegend(OutputBuffer& out, const Explanation& explanation, bool colour)
{
    // Entries no node holds are left out, so a legend can skip symbols that the explanation
    // defines.
    const std::uint32_t used = marksUsed(explanation);
    for (std::size_t bit = 0; bit < explanation.legend.size(); ++bit) {
        if ((used >> bit & 1u) == 0) continue;
        const explain::Mark& mark = explanation.legend[bit];
        std::string line = "  ";
        if (colour) line += colourCode(mark.colour);
        line += mark.symbol;
        if (colour) line += COLOUR_END;
        line += "  " + mark.meaning;
        writeLine(out, line);
    }
}

void writeSaid(OutputBuffer& out, const Explanation& explanation)
{
    for (const std::string& line : explanation.said) writeLine(out, line);
    if (explanation.inEdition.empty()) return;
    // The last two characters of the program's name tell its edition's language. A name shorter
    // than two characters gives an empty code, since the subtraction would otherwise wrap around.
    const std::string code = explanation.program.size() >= 2 ? explanation.program.substr(explanation.program.size() - 2) : "";
    writeLine(out, "In " + std::string(explain::editionLanguage(code)) + ", as " + explanation.program + " wrote it:");
    for (const std::string& line : explanation.inEdition) writeLine(out, "  " + line);
}

std::string_view svgColour(explain::Colour colour)
{
    switch (colour) {
    case explain::Colour::Green: return "#2a9d3a";
    case explain::Colour::Red: return "#d62728";
    case explain::Colour::Blue: return "#1f5fd6";
    case explain::Colour::Orange: return "#e07b00";
    case explain::Colour::Purple: return "#8e44ad";
    }
    return "#000";
}

// The style class for each mark, by its bit. The picture has classes for eight marks only: loops
// over the legend stop there, and a mark from bit 8 on gets neither a class nor a line in the
// picture's legend. The callbacks return views of these constants, which stay valid for the whole
// run.
constexpr std::string_view MARK_CLASSES[] = {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7"};

// Declared ahead because showExplanation calls it and stands before its definition.
void pictureExplanation(OutputBuffer& out, const Explanation& explanation, const ExplainRequest& request,
                        const std::string& heading);

// The name a tree's header line gives it: the file explained, or the one
// its title names ("after: Tree2.tre").
std::string headerName(const AnsweredTree& answered, const ExplainRequest& request)
{
    // Without a title the tree is the file asked about. Otherwise the name is what follows the
    // first ": ", so "after: Tree2.tre" gives "Tree2.tre"; a title without one is taken whole.
    if (answered.title.empty()) return request.file;
    const std::size_t colon = answered.title.find(": ");
    return colon == std::string::npos ? answered.title : answered.title.substr(colon + 2);
}

void drawExplanation(OutputBuffer& out, const Explanation& explanation, const ExplainRequest& request)
{
    for (const AnsweredTree& answered : explanation.trees) drawAnswered(out, explanation, answered, headerName(answered, request), request);
    writeLegend(out, explanation, request.colour);
    writeSaid(out, explanation);
}

// One line a node in preorder, for scripts: its number in preorder (from
// 1), its level, its label, its marks and its note, between tabs (a field
// empty where there is none); the answer's words first, each led by "# ".
void listExplanation(OutputBuffer& out, const Explanation& explanation, const ExplainRequest& request)
{
    // Lines of words, marks and level notes all begin with "# ", so that a script can tell them
    // from the lines of nodes, which begin with a number.
    for (const std::string& line : explanation.said) writeLine(out, "# " + line);
    for (const std::string& line : explanation.inEdition) writeLine(out, "# " + line);
    for (const explain::Mark& mark : explanation.legend) writeLine(out, "# mark " + mark.symbol + ": " + mark.meaning);
    for (const AnsweredTree& answered : explanation.trees) {
        const Tree<BinaryNode>& tree = *answered.tree;
        if (!answered.title.empty()) writeLine(out, "# " + answered.title);
        const explain::TreeAnswer& answer = *answered.answer;
        std::string note;
        for (std::uint64_t level = 0; level < answer.notedLevels(); ++level) {
            note.clear();
            answer.levelNote(level, note);
            std::string line = "# level " + std::to_string(level) + ": ";
            appendEscaped(line, note, true);
            writeLine(out, line);
        }
        const LabelStyle style = styleFor(tree, request);
        const Words words(explanation, answered);
        NodeWords said;
        struct Step {
            const BinaryNode* node;
            std::uint64_t level;
        };
        // A stack of its own instead of recursion, so that a tree as deep as it has nodes cannot
        // exhaust the call stack. The numbering starts again at 1 for each tree.
        std::vector<Step> pending{{tree.root(), 0}};
        std::uint64_t number = 0;
        std::string line;
        while (!pending.empty()) {
            const Step step = pending.back();
            pending.pop_back();
            // This fills said afresh for each node. The depth limit and the colours of the request
            // play no part here: every node gets its line.
            words.of(*step.node, said);
            line.clear();
            appendDecimal(line, ++number);
            line += '\t';
            appendDecimal(line, step.level);
            line += '\t';
            appendLabel(line, *step.node, style);
            line += '\t';
            line += said.symbols;
            line += '\t';
            line += said.note;
            line += '\n';
            out.write(line);
            // The right child goes on the stack first, so that the left one is taken off first;
            // swapping the two would number the nodes in another order than preorder.
            if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.level + 1});
            if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.level + 1});
        }
    }
}

void showExplanation(OutputBuffer& out, const Explanation& explanation, const ExplainRequest& request,
                     const std::string& heading)
{
    // In a listing the heading too is led by "# ", as a script would otherwise take it for a
    // node's line.
    if (request.view == ExplainRequest::View::Listing) {
        writeLine(out, "# " + heading);
        listExplanation(out, explanation, request);
    } else if (request.view == ExplainRequest::View::Picture) {
        pictureExplanation(out, explanation, request, heading);
    } else {
        writeLine(out, heading);
        drawExplanation(out, explanation, request);
    }
}

// One tree of the picture with what its marks are made of.
struct PicturedTree {
    // The callbacks in marks refer to words of the same object, so the object must stay at one
    // address while the picture is written.
    PicturedTree(const Explanation& explanation, const AnsweredTree& answered) : words(explanation, answered) {}
    Words words;
    PictureMarks marks;
    std::string title;
};

// The picture of the answer's trees (TreeSort's two one below the other),
// marked nodes and the lines between them in colour, the levels' notes
// beside them, and the legend and the words below the last.
void pictureExplanation(OutputBuffer& out, const Explanation& explanation, const ExplainRequest& request,
                        const std::string& heading)
{
    // This rule comes first and the rules of each mark in use are added to it; every tree of the
    // picture gets the same finished style.
    std::string style = "text.note,text.legend{text-anchor:start}";
    std::vector<std::pair<std::string, std::string>> legend;
    // The legend, as the text view's, names only the marks some node holds.
    const std::uint32_t used = marksUsed(explanation);
    for (std::size_t bit = 0; bit < explanation.legend.size() && bit < std::size(MARK_CLASSES); ++bit) {
        if ((used >> bit & 1u) == 0) continue;
        const std::string name(MARK_CLASSES[bit]);
        const std::string colour(svgColour(explanation.legend[bit].colour));
        // The outline in the colour and wider (a narrower fill over it),
        // the label in it, the line in it and wider.
        for (const std::string_view piece : {".o.", name.c_str(), "{stroke:", colour.c_str(), "}.f.", name.c_str(),
                                             "{stroke-width:29.5}tspan.", name.c_str(), "{fill:", colour.c_str(),
                                             "}.e .", name.c_str(), "{stroke:", colour.c_str(), ";stroke-width:3}"})
            style += piece;
        legend.emplace_back(name, explanation.legend[bit].symbol + "  " + explanation.legend[bit].meaning);
    }
    // Entries with an empty class are plain lines of words: first the heading, then what the
    // answer says, below the marks.
    legend.emplace_back("", heading);
    for (const std::string& line : explanation.said) legend.emplace_back("", line);
    for (const std::string& line : explanation.inEdition) legend.emplace_back("", line);

    // Held by pointer so that the objects stay where they are when the vector grows; the parts
    // keep the address of each one's marks until the picture is written after the loop.
    std::vector<std::unique_ptr<PicturedTree>> pictured;  // their marks point at their words
    std::vector<PicturePart> parts;
    for (const AnsweredTree& answered : explanation.trees) {
        pictured.push_back(std::make_unique<PicturedTree>(explanation, answered));
        const Words& words = pictured.back()->words;
        PictureMarks& marks = pictured.back()->marks;
        marks.annotate = [&words](const BinaryNode& node, std::string& label) { words.decorate(node, label); };
        // The lowest mark set decides, as in the text drawing's colours. It is captured by value
        // in the two callbacks below, because they are called only after this round of the loop is
        // over and the local lambda is gone.
        auto firstMark = [&words, &explanation](const BinaryNode& node) -> std::optional<std::size_t> {
            const std::uint32_t set = words.marksOf(node);
            for (std::size_t bit = 0; bit < explanation.legend.size() && bit < std::size(MARK_CLASSES); ++bit)
                if ((set >> bit & 1u) != 0) return bit;
            return std::nullopt;
        };
        marks.nodeClass = [firstMark](const BinaryNode& node) -> std::string_view {
            const std::optional<std::size_t> bit = firstMark(node);
            return bit ? MARK_CLASSES[*bit] : std::string_view();
        };
        // A line is coloured only when the node's first mark is one that marks a path. A node
        // whose first mark is not of that sort gets a plain line, even if a later mark of it is.
        marks.lineClass = [firstMark, &explanation](const BinaryNode& node) -> std::string_view {
            const std::optional<std::size_t> bit = firstMark(node);
            return bit && explanation.legend[*bit].path ? MARK_CLASSES[*bit] : std::string_view();
        };
        marks.style = style;
        const explain::TreeAnswer& answer = words.answer();
        marks.notedLevels = answer.notedLevels();
        marks.levelNote = [&answer](std::uint64_t level, std::string& note) {
            note += "level " + std::to_string(level) + ": ";
            answer.levelNote(level, note);
        };
        // The legend belongs to the whole picture, so only the last tree carries it.
        if (&answered == &explanation.trees.back()) marks.legend = legend;
        const Tree<BinaryNode>& tree = *answered.tree;
        const LabelStyle labels = styleFor(tree, request);
        std::string& title = pictured.back()->title;
        title = headerLine(headerName(answered, request), tree.kind(), measureTree(tree.root()));
        // The header line ends with a line feed, as the text drawing writes it without adding one;
        // that is taken off before the program's name is joined to it.
        title.pop_back();
        title += " - " + explanation.program + "'s answer";
        PicturePart part;
        part.root = tree.root();
        part.strings = labels.strings;
        part.options.depth = request.drawing.depth;
        part.options.ascii = labels.ascii;
        part.options.encoding = labels.encoding;
        part.options.title = title;
        part.options.marks = &marks;
        part.heading = answered.title;
        parts.push_back(std::move(part));
    }
    if (parts.size() == 1)
        writeSvgPicture(out, parts.front().root, parts.front().strings, parts.front().options);
    else
        writeSvgPictures(out, parts, heading);
}

// The programs that take the tree, and those that read none.
std::string programsFor(const Tree<BinaryNode>* tree)
{
    // Builds for example "A, B; C reads no tree", where A and B accept the tree's kind. Without a
    // tree, no program that reads one is left out for its kind.
    std::string list;
    std::string readNone;
    for (const explain::Explainer& explainer : explain::suiteExplainers()) {
        std::string& into = explainer.readsTree ? list : readNone;
        if (explainer.readsTree && tree != nullptr && !explainer.takes(tree->kind())) continue;
        for (const std::string& program : explainer.programs) {
            if (!into.empty()) into += ", ";
            into += program;
        }
    }
    if (!readNone.empty()) list += "; " + readNone + " reads no tree";
    return list;
}

}  // namespace

// The names must match exactly, in lower case; none means the word is not one of the three, and
// the caller decides what to do about it.
std::optional<ColourUse> parseColourUse(std::string_view name)
{
    if (name == "auto") return ColourUse::Auto;
    if (name == "always") return ColourUse::Always;
    if (name == "never") return ColourUse::Never;
    return std::nullopt;
}

bool colourTerminal()
{
#ifdef _WIN32
    return false;
#else
    // Colour needs standard output to be a terminal, TERM to be set, and its value to be other
    // than "dumb". Output sent to a file or a pipe therefore gets none.
    const char* term = std::getenv("TERM");  // NOLINT(concurrency-mt-unsafe): TreeShow runs on one thread
    return standardOutputIsTerminal() && term != nullptr && std::string_view(term) != "dumb";
#endif
}

// Returns EXPLAIN_DRAWN when an answer was explained, EXPLAIN_NO_ANSWER when there is none that
// fits the tree, and EXPLAIN_TROUBLE when something needed could not be read. Trouble is told
// through complain; the other two outcomes are written to out.
int explainAnswer(OutputBuffer& out, const ExplainRequest& request,
                  const std::function<void(const std::string&)>& complain)
{
    namespace fs = std::filesystem;
    const fs::path treePath(request.file);
    // A bare name such as "Tree.tre" has an empty parent path, so the current directory is named
    // outright.
    const fs::path directory = treePath.has_parent_path() ? treePath.parent_path() : fs::path(".");
    explain::AnswerFiles files;
    files.treeFile = request.file;
    files.secondTreeFile = (directory / explain::SECOND_TREE_NAME).string();

    // files.tree points into this optional, and the explanations refer to the tree in turn, so it
    // lives until the function returns.
    std::optional<Tree<BinaryNode>> tree;
    std::error_code error;
    const fs::file_status status = fs::status(treePath, error);
    if (status.type() == fs::file_type::regular) {
        std::FILE* stream = openInputTree(request.file.c_str());
        if (stream == nullptr) {
            complain("cannot read " + request.file + ": " + std::error_code(errno, std::generic_category()).message());
            return EXPLAIN_TROUBLE;
        }
        tree.emplace(loadTreeFile<BinaryNode>(stream));
        const bool failed = std::ferror(stream) != 0;
        closeInput(stream);
        if (failed) {
            complain("cannot read " + request.file);
            return EXPLAIN_TROUBLE;
        }
        // Set only after the whole file was read without an error. From here on a null files.tree
        // means that there is no tree file, which is allowed as long as the name was not given: a
        // program that reads no tree may still have left an answer.
        files.tree = &*tree;
    } else if (status.type() != fs::file_type::not_found || request.fileGiven) {
        complain("cannot read " + request.file + ": " +
                 (status.type() == fs::file_type::not_found ? std::string("no such file")
                  : status.type() == fs::file_type::directory ? std::string("it is a directory")
                                                               : std::string("it is not a regular file")));
        return EXPLAIN_TROUBLE;
    }

    // No program writes more than a few bytes a byte of its tree (a level
    // line of some forty bytes for a node of nine): a larger file is read no
    // further than that, so that a huge or sparse one ends at once.
    std::uintmax_t treeBytes = 0;
    if (files.tree != nullptr) treeBytes = fs::file_size(treePath, error);
    const std::uintmax_t mostRead = (error ? 0 : treeBytes) * ANSWER_BYTES_PER_TREE_BYTE + ANSWER_BYTES_AT_LEAST;
    for (const char* name : {explain::RESULT_NAME, explain::SECOND_TREE_NAME}) {
        const fs::path path = directory / name;
        std::error_code sizeError;
        // A file that is missing or not regular counts as 0 bytes and passes; whether it can be
        // used is found out when it is read. Both files are measured before either is read, so one
        // that is too large ends the run even beside a good one.
        const std::uintmax_t size = fs::is_regular_file(path, sizeError) ? fs::file_size(path, sizeError) : 0;
        if (!sizeError && size > mostRead) {
            writeLine(out, std::string(name) + " beside " + request.file + " holds " + std::to_string(size) +
                               " bytes, more than any program of the suite writes for it: it answers another tree.");
            return EXPLAIN_NO_ANSWER;
        }
    }
    std::optional<LargeVector<char>> resultBytes = readWhole(directory / explain::RESULT_NAME);
    // The view points into resultBytes, which asWritten may have changed in place; hence that
    // vector is not const and must outlive files. The second tree's bytes below are passed on just
    // as they were read.
    if (resultBytes) files.result = asWritten(*resultBytes);
    const std::optional<LargeVector<char>> secondTreeBytes = readWhole(files.secondTreeFile);
    if (secondTreeBytes) {
        files.secondTree = std::string_view(secondTreeBytes->data(), secondTreeBytes->size());
        files.secondTreeTime = modified(files.secondTreeFile);
    }

    // With neither file there, a missing tree is the more basic trouble and is told first. With a
    // tree, the reader learns which programs could make an answer for it.
    if (!files.result && !files.secondTree) {
        if (files.tree == nullptr) {
            complain("cannot read " + request.file + ": no such file (TreeMake makes one: TreeMake 5 3 4 10 null null 7)");
            return EXPLAIN_TROUBLE;
        }
        writeLine(out, "No answer beside " + request.file + ": neither Result.txt nor Tree2.tre is there.");
        writeLine(out, "Programs that take this tree (kind " + kindDigits(files.tree->kind()) + ", " +
                           std::string(kindMeaning(files.tree->kind())) + "): " + programsFor(files.tree) + ".");
        return EXPLAIN_NO_ANSWER;
    }
    // Both there: the newer one is the answer of the program run last.
    AnswerFile chosen = files.result ? AnswerFile::Result : AnswerFile::SecondTree;
    if (files.result && files.secondTree) {
        const std::optional<std::int64_t> resultTime = modified(directory / explain::RESULT_NAME);
        // The second tree must be strictly newer to be chosen. With equal times, or when either
        // time is unknown, Result.txt stays the choice.
        if (resultTime && files.secondTreeTime && *files.secondTreeTime > *resultTime) chosen = AnswerFile::SecondTree;
    }
    // Only a second tree can be explained without the tree file, since Result.txt always needs the
    // tree it answers.
    if (chosen == AnswerFile::Result && files.tree == nullptr) {
        complain("cannot read " + request.file + ": no such file; Result.txt answers a tree, and it is not there");
        return EXPLAIN_TROUBLE;
    }

    std::vector<std::pair<explain::Claim, const explain::Explainer*>> claims;
    for (const explain::Explainer& explainer : explain::suiteExplainers()) {
        // Explainers of the other file are passed over, so a claim always concerns the file chosen
        // above.
        if (explainer.writes != chosen) continue;
        if (std::optional<explain::Claim> claim = explainer.recognise(files)) claims.emplace_back(std::move(*claim), &explainer);
    }
    // Highest certainty first. The sort is stable, so claims of equal certainty keep the order in
    // which the suite lists its explainers, and the same files give the same result each time.
    std::stable_sort(claims.begin(), claims.end(),
                     [](const auto& a, const auto& b) { return a.first.certainty > b.first.certainty; });
    const std::string answerName(fileName(chosen));
    if (claims.empty()) {
        writeLine(out, answerName + " beside " + request.file + " is no answer that a program of the suite writes.");
        if (files.tree != nullptr)
            writeLine(out, "Programs that take this tree (kind " + kindDigits(files.tree->kind()) + ", " +
                               std::string(kindMeaning(files.tree->kind())) + "): " + programsFor(files.tree) + ".");
        return EXPLAIN_NO_ANSWER;
    }
    std::optional<explain::Stale> firstStale;
    for (const auto& [claim, explainer] : claims) {
        explain::Outcome outcome;
        // An explainer may run into a failure that would end a tool, thrown as ToolFailure. It is
        // turned into a Stale outcome so that the next claim still gets its turn.
        try {
            outcome = explainer->explain(files, claim.program);
        } catch (const ToolFailure& failure) {
            std::string why(failure.text);
            while (!why.empty() && why.front() == '\n') why.erase(0, 1);
            outcome = explain::Stale{claim.program, chosen, claim.program + " stops on this tree: " + why};
        }
        // The first claim that can be explained ends the search; less certain ones are not tried.
        if (Explanation* explanation = std::get_if<Explanation>(&outcome)) {
            const std::string heading = explanation->answersTree
                                            ? answerName + ": " + explanation->program + "'s answer to " + request.file + "."
                                            : answerName + ": " + explanation->program + "'s tree (it reads none).";
            showExplanation(out, *explanation, request, heading);
            return EXPLAIN_DRAWN;
        }
        // Only the first mismatch is kept, which is that of the most certain claim, so the message
        // speaks of the likeliest program.
        if (!firstStale) firstStale = std::move(std::get<explain::Stale>(outcome));
    }
    // firstStale is set here: claims was not empty, and each round that did not return above has
    // left an outcome to keep.
    const std::string said = answerName + " is not " + firstStale->program + "'s answer to " + request.file + ": " +
                             firstStale->difference + ".";
    // When the mismatch brings an explanation of its own, that is shown under the message, but the
    // result is still EXPLAIN_NO_ANSWER, because the file found does not answer this tree.
    if (firstStale->instead) {
        showExplanation(out, *firstStale->instead, request, said);
    } else {
        writeLine(out, request.view == ExplainRequest::View::Listing ? "# " + said : said);
    }
    return EXPLAIN_NO_ANSWER;
}

}  // namespace trees::treeshow
