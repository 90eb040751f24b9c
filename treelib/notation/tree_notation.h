#pragma once
// A tree from a notation people write by hand or paste (TreeMake), and the
// same notation written back from a tree (TreeShow --list): one place for
// both, so that one reads exactly what the other writes.
//
// Level order, as LeetCode lists a tree: the root, then the two children of
// every present node in turn, "null" (or Python's None) for a missing one,
// trailing nulls left out; commas and/or white space separate, no item left
// empty; one pair of brackets around the whole list is dropped. With texts,
// a token in double quotes may hold blanks, commas and escapes. (TreeMake's
// infix expressions are its own: tools/treemake/notations.h.)

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/output/output_buffer.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees {

inline constexpr TreeKind KIND_PLAIN_STRINGS = 8823;  // 2277

// A kind given as exactly four hexadecimal digits of either case.
std::optional<TreeKind> parseKind(std::string_view digits);

// The text of a notation and where it came from, so that an error can say
// where a token stands: "argument 3, column 2" or "line 4, column 1".
class NotationText {
public:
    // The arguments joined by single blanks; `numbers` are their places on
    // the command line (options may stand between them), 1, 2, ... if none.
    static NotationText fromArguments(std::span<const std::string_view> arguments,
                                      std::span<const std::size_t> numbers = {});
    // Bytes read from standard input.
    static NotationText fromInput(std::string bytes);

    std::string_view text() const { return text_; }
    std::string where(std::size_t offset) const;

private:
    std::string text_;
    std::vector<std::size_t> argumentStarts_;   // empty for standard input
    std::vector<std::size_t> argumentNumbers_;  // each argument's place on the command line
};

// A notation that makes no tree: what is wrong, and the offset in the text
// where it stands (the text's size for its end).
struct NotationError {
    std::size_t offset;
    std::string what;
};

// The tree the level order describes (texts when `strings`), under `kind`,
// which must fit it. Throws NotationError; memory running out throws
// std::bad_alloc.
Tree<BinaryNode> makeLevelOrder(std::string_view notation, bool strings, TreeKind kind);

// The values of a list in the order written, each a new node of `tree`
// with no links (no null among them): what TreeMake --bst inserts.
// Throws NotationError as makeTree does.
std::vector<BinaryNode*> makeValues(Tree<BinaryNode>& tree, std::string_view notation, bool strings);

// ---- The list's entries, for list notations built on the level order's ----

// Reads a list one entry at a time, as the level order reads it: the same
// tokens, separators, brackets, quoting and numbers, and the same errors.
class ListReader {
public:
    ListReader(std::string_view text, bool strings);
    ~ListReader();
    ListReader(const ListReader&) = delete;
    ListReader& operator=(const ListReader&) = delete;

    // The root of `tree`, from the first entry (an error when the list is
    // empty or the entry null). Call once, first.
    BinaryNode* readRoot(Tree<BinaryNode>& tree);
    // The next entry; false at the end of the list. Throws NotationError.
    bool next();
    bool null() const;          // the entry is "null"
    std::size_t offset() const;  // where it stands in the text
    // A node of `tree` holding the entry's payload. Throws NotationError.
    BinaryNode* newNode(Tree<BinaryNode>& tree) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// ---- For notations built on the level order's tokens ----

// Why a notation without a node makes no tree, after what it is: "the
// notation is empty" NO_EMPTY_TREE.
inline constexpr std::string_view NO_EMPTY_TREE = ": a tree file holds at least one node";

// A token as an error names it: in quotes, unless it is a quoted text
// already; control bytes escaped; a long one cut short (never inside a
// character).
std::string shownToken(std::string_view raw);

// Gives `node` the text, copied into the tree, and its length; one longer
// than a tree file holds throws NotationError at `offset`.
void setNodeText(Tree<BinaryNode>& tree, BinaryNode& node, std::string_view text, std::size_t offset);

// ---- Writing the notation back ----

// Appends `text` as one token of the text notation: as it is where it reads
// back as itself, else quoted and escaped ("" for the empty text, "null" for
// the text null).
void appendTextToken(std::string& out, std::string_view text, bool ascii);

// The payload of a node as a token: its number in decimal, or its text (up
// to its first NUL) as a text token.
void appendPayloadToken(std::string& out, const BinaryNode& node, bool strings, bool ascii);

// The same written to `out`: a number's digits straight into its buffer, a
// text through `scratch`, which the caller keeps from node to node.
void writePayloadToken(OutputBuffer& out, const BinaryNode& node, bool strings, bool ascii, std::string& scratch);

// The whole tree below `root` as one line of level order in brackets, texts
// when `strings`, ending in a line feed: what makeTree reads back as the
// same tree.
void writeLevelOrder(OutputBuffer& out, const BinaryNode* root, bool strings, bool ascii);

// The same for a whole tree; where it was read in one piece, its nodes are
// taken in the order they lie in memory rather than hop by hop.
void writeLevelOrder(OutputBuffer& out, const Tree<BinaryNode>& tree, bool strings, bool ascii);

}  // namespace trees
