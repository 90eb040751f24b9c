#pragma once
// Trees' editing model: the tree being edited, the current node, the
// clipboard and the history of changes, with no terminal in sight.
//
// What a key costs. Moves up, down and home, adding a node, editing a value,
// swapping children, and undo and redo of all of these take constant time.
// Removing a subtree detaches it and undoing that attaches it again: nothing
// is copied, and what it costs is the subtree's height (the count of nodes on
// every level, which gives the tree's height, is adjusted level by level).
// The keys that copy a subtree (copy, paste, and remove, which leaves a copy
// on the clipboard), mirroring and the kind conversion touch every node they
// change, as they must. Left and right visit the nodes between the two
// neighbours above their level; a node alone on its level answers at once.
// Finding walks the nodes in preorder up to the next match. Nothing here
// recurses: a chain of ten million nodes is as safe as a ten-node tree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "treelib/tree/tree_kind.h"

namespace trees::editor {

// A node of the edited tree: the shared record and a link to its parent,
// which the loader sets as each node is created.
struct EditorNode : NodeFields<EditorNode> {
    EditorNode* parent = nullptr;  // not owned; null at the root and at the top of a detached subtree
    void onCreated(EditorNode* p) { parent = p; }
};

enum class Side : unsigned char { Left, Right };

// A payload as a node holds it: the number, or the text and its length.
struct Payload {
    std::int32_t value = 0;
    const char* text = nullptr;  // owned by the tree's storage; null in a number tree
};

// A value typed for a node: the payload, or why it cannot be one.
struct ParsedValue {
    std::optional<std::int32_t> number;  // for a number tree
    std::string text;                    // for a string tree
    std::string error;                   // empty when the value is taken
    std::size_t faultAt = 0;             // byte of `typed` where the error is
    bool ok() const { return error.empty(); }
};

// A number as TreeMake takes it: decimal, an optional sign, within 32 bits.
// Blanks around it are dropped. The error, if any, says what is wrong, and
// `faultAt` where: the first byte that is no part of a number, or the digit
// that takes it out of range.
ParsedValue parseNumber(std::string_view typed);

// Whether `text` is a whole number in range, exactly (no blanks), and which.
std::optional<std::int32_t> wholeNumber(std::string_view text);

// What a change or a command did, and what the message line says of it:
// what was done, or why nothing was.
struct Outcome {
    bool done = false;
    std::string message;
    // Where a typed value was refused: the byte of it at fault.
    std::optional<std::size_t> faultAt;
    static Outcome ok(std::string what = {}) { return {true, std::move(what), {}}; }
    static Outcome no(std::string why) { return {false, std::move(why), {}}; }
    static Outcome refused(std::string why, std::size_t at) { return {false, std::move(why), at}; }
};

// Neighbours in preorder (the lines of the sideways drawing), with their
// depth; null where there is none. A step costs the levels climbed or
// descended.
const EditorNode* lineAfter(const EditorNode* node, std::size_t& depth);
const EditorNode* lineBefore(const EditorNode* node, std::size_t& depth);
// The last node in preorder below `node` (right child first, else left, to
// a leaf), `depth` counted down with it.
const EditorNode* lastBelow(const EditorNode* node, std::size_t& depth);

enum class Direction : unsigned char { Forward, Backward };

class EditModel {
public:
    // An empty tree of the kind.
    explicit EditModel(TreeKind kind);
    // A loaded tree (its kind kept); the current node is its root.
    explicit EditModel(Tree<EditorNode> tree);
    ~EditModel() = default;
    EditModel(EditModel&&) noexcept = default;
    EditModel& operator=(EditModel&&) noexcept = default;
    EditModel(const EditModel&) = delete;
    EditModel& operator=(const EditModel&) = delete;

    // Reads a tree file from an open stream exactly as the programs read it.
    static EditModel load(std::FILE* stream);

    // ---- What there is ----
    const EditorNode* root() const { return tree_.root(); }
    const EditorNode* current() const { return current_; }
    std::size_t currentDepth() const { return currentDepth_; }  // 0 at the root
    TreeKind kind() const { return tree_.kind(); }
    bool strings() const { return isStringKind(tree_.kind()); }
    std::uint64_t nodeCount() const { return nodeCount_; }
    // Edges from the root to the deepest node; 0 for a lone root or no tree.
    std::uint64_t height() const { return levels_.empty() ? 0 : levels_.size() - 1; }
    // Nodes on each level, the root's first.
    const std::vector<std::uint64_t>& levelCounts() const { return levels_; }
    bool modified() const;
    bool clipboardEmpty() const { return !clipboard_.has_value(); }
    Payload payload(const EditorNode& node) const { return {node.value, node.text}; }

    // ---- Moves: false, and nothing moved, where there is nowhere to go ----
    bool up();
    bool down();  // to the left child, else the right one
    bool home();
    bool left();  // to the neighbour on the same level, left of it in the drawing
    bool right();
    bool last();  // to the last node in preorder
    // Makes `node`, a node of the tree at `depth`, the current one.
    void moveTo(const EditorNode* node, std::size_t depth);

    // ---- Changes, each one step of the history ----
    // A child on `side` of the current node holding `typed`, which becomes
    // the current node; on an empty tree, the root.
    Outcome addChild(Side side, std::string_view typed);
    Outcome editValue(std::string_view typed);
    // The current node and its subtree go to the clipboard; the parent
    // becomes the current node.
    Outcome removeSubtree();
    Outcome copySubtree();  // not a change: the history stays as it is
    // The clipboard as the current node's child on `side`; with none named,
    // the left one where it is free, else the right one.
    Outcome paste(std::optional<Side> side = std::nullopt);
    // The current node alone, which has one child at most: the child (and
    // its subtree) takes its place and becomes the current node.
    Outcome removeNode();
    // A new node holding `typed` in the current node's place, the current
    // node its left child; the new node becomes the current one.
    Outcome insertAbove(std::string_view typed);
    Outcome swapChildren();
    Outcome mirrorSubtree();
    // Numbers become their decimal texts, or texts their numbers where every
    // text is a whole number in range.
    Outcome convertKind();

    Outcome undo();
    Outcome redo();

    // The next node after the current one in preorder (or before it, going
    // backward), round the tree once, that matches `typed`; it becomes the
    // current node. A number matches the same number; a text matches a text
    // that holds it, in any case of the ASCII letters where `typed` has no
    // capital.
    Outcome find(std::string_view typed, Direction direction = Direction::Forward);

    // The text that stands for a payload when it is edited: the number in
    // decimal, or the text up to its first NUL.
    std::string valueText(const EditorNode& node) const;

    // Replaces the file `name` with the tree, as the suite replaces every
    // output, in the bytes TreeMake writes for the same tree and kind, never
    // waiting for a FIFO's reader; the tree is then the saved one. On a
    // failure the reason, and the file as it was.
    Outcome save(const std::string& name);
    // The same, and the tree stays as it was (saved or not): a copy.
    Outcome writeTo(const std::string& name) const;

    // The tree as it is now has been saved.
    void markSaved();
    // The tree as it is now is saved nowhere (it came from elsewhere).
    void markUnsaved();

    // The tree, for the writer.
    const Tree<EditorNode>& tree() const { return tree_; }

private:
    // A detached subtree, with its size and the nodes on each of its levels.
    struct Subtree {
        EditorNode* root = nullptr;
        std::uint64_t nodes = 0;
        std::vector<std::uint64_t> levels;  // the subtree's root's level first
        bool strings = false;               // what its payloads are
    };

    // Lift and Lower take a node out from between its parent and its only
    // child, and put it back: each other's undo.
    enum class ChangeKind : unsigned char { Attach, Detach, Payload, Swap, Mirror, Kind, Lift, Lower };

    // One step of the history. Attaching and detaching are each other's
    // undo; while its subtree is out of the tree, the change holds it.
    struct Change {
        explicit Change(ChangeKind kind) : what(kind) {}
        ChangeKind what;
        EditorNode* node = nullptr;  // the subtree's parent (null at the root), or the node changed
        Side side = Side::Left;
        std::size_t depth = 0;  // of the subtree's root, or of the node changed
        // Lift and Lower: `node` goes between `above` (on `side`) and
        // `child` (on `childSide` of it); `subtree.levels` are the child's.
        EditorNode* above = nullptr;
        EditorNode* child = nullptr;
        Side childSide = Side::Left;
        Subtree subtree;
        Payload before;
        Payload after;
        TreeKind kindBefore = 0;
        TreeKind kindAfter = 0;
        std::vector<Payload> payloadsBefore;  // every node's, in preorder
        std::vector<Payload> payloadsAfter;
    };

    EditorNode* newNode();
    void record(Change change);
    Outcome turnChildren(ChangeKind kind, std::string done);
    void play(Change& change, bool forward);
    void attach(EditorNode* parent, Side side, const Subtree& subtree, std::size_t depth);
    void detach(EditorNode* parent, Side side, const Subtree& subtree, std::size_t depth);
    void liftOut(const Change& change);
    void lowerIn(const Change& change);
    void link(EditorNode* parent, Side side, EditorNode* node);
    // A copy of the subtree below `root` (payloads shared, texts converted
    // to numbers where `toStrings` is false and the source holds texts);
    // nothing, with `failure` set, where a text is no number.
    std::optional<Subtree> copyOf(const EditorNode* root, bool fromStrings, bool toStrings, std::string& failure);
    void addLevels(const std::vector<std::uint64_t>& levels, std::size_t depth);
    void removeLevels(const std::vector<std::uint64_t>& levels, std::size_t depth);
    void addOne(std::size_t depth);
    void removeOne(std::size_t depth);
    std::optional<Payload> typedPayload(std::string_view typed, std::string& failure, std::size_t& faultAt);
    const EditorNode* neighbour(Side side) const;
    void discard(EditorNode* root);
    void countAll();

    Tree<EditorNode> tree_;
    EditorNode* current_ = nullptr;
    std::size_t currentDepth_ = 0;
    std::uint64_t nodeCount_ = 0;
    std::vector<std::uint64_t> levels_;

    std::vector<Change> history_;
    std::size_t done_ = 0;                  // changes in history_ that are done; the rest can be redone
    std::optional<std::size_t> savedAt_ = 0;  // done_ when last saved; none once that state cannot come back

    std::optional<Subtree> clipboard_;
    std::vector<EditorNode*> garbage_;  // subtrees no one needs, taken apart as nodes are wanted again
};

}  // namespace trees::editor
