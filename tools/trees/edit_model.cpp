#include "tools/trees/edit_model.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "treelib/output/output_file.h"
#include "treelib/text/digits.h"
#include "treelib/text/escaping.h"
#include "treelib/text/system_reason.h"
#include "treelib/walks/parent_walk.h"
#include "treelib/notation/tree_notation.h"
#include "treelib/treefile/tree_reader.h"
#include "treelib/treefile/tree_writer.h"

namespace trees::editor {

namespace {

constexpr std::string_view BLANKS = " \t";

std::string_view textOf(const EditorNode& node)
{
    // A string_view must not be built from a null pointer, so a node without a text reads as the
    // empty text.
    return node.text != nullptr ? std::string_view(node.text) : std::string_view();
}

// A text as the drawing shows it: escaped, quoted where it must be.
std::string shownText(std::string_view text)
{
    std::string shown;
    appendTextToken(shown, text, false);
    return shown;
}

std::string nodesWord(std::uint64_t count)
{
    return decimalText(count) + (count == 1 ? " node" : " nodes");
}

// Returns the link itself, not a copy of it, so that attach, detach and copyOf can assign to it.
EditorNode*& childOn(EditorNode& node, Side side) { return side == Side::Left ? node.leftChild : node.rightChild; }

// The nodes on each level of the subtree, its root's first.
std::vector<std::uint64_t> levelsOf(const EditorNode* root)
{
    std::vector<std::uint64_t> levels;
    struct Step {
        const EditorNode* node;
        std::size_t level;
    };
    // A stack on the heap instead of recursion, so a tree that is one long chain cannot exhaust
    // the call stack. `root` must not be null, since it is used unchecked.
    std::vector<Step> pending{{root, 0}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        // A node is visited after its parent, so its level is at most one past those known and the
        // vector grows by one.
        if (levels.size() <= step.level) levels.resize(step.level + 1);
        ++levels[step.level];
        if (step.node->rightChild != nullptr) pending.push_back({step.node->rightChild, step.level + 1});
        if (step.node->leftChild != nullptr) pending.push_back({step.node->leftChild, step.level + 1});
    }
    return levels;
}

// A typed text as a search takes it: every ASCII capital as its small
// letter, where the search is to ignore case.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool holds(std::string_view text, std::string_view part, bool anyCase)
{
    if (!anyCase) return text.find(part) != std::string_view::npos;
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return folded(a) == b; }) != text.end();
}

}  // namespace

const EditorNode* lineAfter(const EditorNode* node, std::size_t& depth)
{
    if (node->leftChild != nullptr || node->rightChild != nullptr) {
        ++depth;
        return node->leftChild != nullptr ? node->leftChild : node->rightChild;
    }
    std::size_t climbed = 0;
    for (;;) {
        const EditorNode* parent = node->parent;
        if (parent == nullptr) return nullptr;
        if (parent->leftChild == node && parent->rightChild != nullptr) {
            depth -= climbed;
            return parent->rightChild;
        }
        ++climbed;
        node = parent;
    }
}

const EditorNode* lineBefore(const EditorNode* node, std::size_t& depth)
{
    const EditorNode* parent = node->parent;
    if (parent == nullptr) return nullptr;
    if (parent->leftChild == node || parent->leftChild == nullptr) {
        --depth;
        return parent;
    }
    return lastBelow(parent->leftChild, depth);
}

const EditorNode* lastBelow(const EditorNode* node, std::size_t& depth)
{
    for (;;) {
        const EditorNode* below = node->rightChild != nullptr ? node->rightChild : node->leftChild;
        if (below == nullptr) return node;
        ++depth;
        node = below;
    }
}

ParsedValue parseNumber(std::string_view typed)
{
    ParsedValue parsed;
    const std::size_t first = typed.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) {
        parsed.error = "no number typed";
        parsed.faultAt = typed.size();
        return parsed;
    }
    const std::string_view token = typed.substr(first, typed.find_last_not_of(BLANKS) - first + 1);
    const Int32Reading reading = readInt32(token);
    if (reading.fault == NumberFault::None) {
        parsed.number = reading.value;
        return parsed;
    }
    parsed.error = shownText(token) + (reading.fault == NumberFault::NotANumber ? std::string(" is not a number")
                                                                                : std::string(OUTSIDE_INT32));
    parsed.faultAt = first + reading.faultAt;
    return parsed;
}

// Stricter than parseNumber, for texts that stand in nodes: a blank anywhere refuses the text,
// where typed input may have blanks around the number.
std::optional<std::int32_t> wholeNumber(std::string_view text)
{
    if (text.empty() || text.find_first_of(BLANKS) != std::string_view::npos) return std::nullopt;
    return parseNumber(text).number;
}

// ---- The tree ----

EditModel::EditModel(TreeKind kind) : tree_(kind) {}

EditModel::EditModel(Tree<EditorNode> tree) : tree_(std::move(tree))
{
    tree_.forgetShape();  // every edit may change the shape: the order the file held it in goes at once
    current_ = tree_.root();
    countAll();
}

EditModel EditModel::load(std::FILE* stream) { return EditModel(loadTreeFile<EditorNode>(stream)); }

// Counts from nothing, once, for a tree that was loaded; after that addLevels and removeLevels
// keep the counts in step.
void EditModel::countAll()
{
    levels_.clear();
    nodeCount_ = 0;
    if (tree_.root() == nullptr) return;
    levels_ = levelsOf(tree_.root());
    for (std::uint64_t count : levels_) nodeCount_ += count;
}

// `savedAt_` is the number of changes done at the last save. Saved at 3, an undo gives 2 and the
// tree is modified; a redo gives 3 and it is not. Without a value, no number of changes matches
// the saved file.
bool EditModel::modified() const { return !savedAt_ || *savedAt_ != done_; }

void EditModel::markSaved() { savedAt_ = done_; }

void EditModel::markUnsaved() { savedAt_.reset(); }

Outcome EditModel::writeTo(const std::string& name) const
{
    if (tree_.root() == nullptr) return Outcome::no("an empty tree cannot be saved: a tree file always holds a root");
    // Never waiting for a reader: a FIFO that no one reads is a failure at once.
    OutputFile out(name, OutputWait::Never);
    saveTreeFile(tree_, tree_.kind(), out);
    if (out.commit()) return Outcome::ok("saved " + nodesWord(nodeCount_) + " to " + terminalSafe(name));
    std::error_code error;
    const bool fifo = out.error() == ENXIO && std::filesystem::status(name, error).type() == std::filesystem::file_type::fifo;
    return Outcome::no("cannot write " + terminalSafe(name) + ": " +
                       (fifo ? std::string("it is a FIFO that no program reads") : systemReason(out.error())));
}

Outcome EditModel::save(const std::string& name)
{
    Outcome saved = writeTo(name);
    if (saved.done) markSaved();
    return saved;
}


std::string EditModel::valueText(const EditorNode& node) const
{
    return strings() ? std::string(textOf(node)) : decimalText(node.value);
}

EditorNode* EditModel::newNode()
{
    // Nodes nobody holds any more are taken apart one at a time as new ones
    // are wanted, so that giving back a large subtree costs nothing at once.
    if (!garbage_.empty()) {
        EditorNode* node = garbage_.back();
        garbage_.pop_back();
        // The children have to be put on the list before the node is overwritten below, or the
        // links to them would be lost. The list thus holds roots of subtrees, not single nodes.
        if (node->leftChild != nullptr) garbage_.push_back(node->leftChild);
        if (node->rightChild != nullptr) garbage_.push_back(node->rightChild);
        *node = EditorNode();
        return node;
    }
    return tree_.newNode(nullptr);
}

// The caller must make sure that nothing still links to `root` or a node below it, because newNode
// will wipe and reuse them.
void EditModel::discard(EditorNode* root)
{
    if (root != nullptr) garbage_.push_back(root);
}

// ---- Moves ----

void EditModel::moveTo(const EditorNode* node, std::size_t depth)
{
    // Node and depth are set together: neighbour uses the depth as an index into `levels_`, and
    // edits store it in their changes.
    current_ = const_cast<EditorNode*>(node);  // a node of this tree, which the model may change
    currentDepth_ = depth;
}

bool EditModel::up()
{
    if (current_ == nullptr || current_->parent == nullptr) return false;
    moveTo(current_->parent, currentDepth_ - 1);
    return true;
}

bool EditModel::down()
{
    if (current_ == nullptr) return false;
    // The left child comes first; the right one is taken when there is no left one.
    EditorNode* child = current_->leftChild != nullptr ? current_->leftChild : current_->rightChild;
    if (child == nullptr) return false;
    moveTo(child, currentDepth_ + 1);
    return true;
}

bool EditModel::home()
{
    if (tree_.root() == nullptr || current_ == tree_.root()) return false;
    moveTo(tree_.root(), 0);
    return true;
}

bool EditModel::last()
{
    if (tree_.root() == nullptr) return false;
    std::size_t depth = 0;
    const EditorNode* found = lastBelow(tree_.root(), depth);
    if (found == current_) return false;
    moveTo(found, depth);
    return true;
}

bool EditModel::left()
{
    const EditorNode* found = neighbour(Side::Left);
    if (found != nullptr) moveTo(found, currentDepth_);
    return found != nullptr;
}

bool EditModel::right()
{
    const EditorNode* found = neighbour(Side::Right);
    if (found != nullptr) moveTo(found, currentDepth_);
    return found != nullptr;
}

// The nearest node on the current node's level towards `side`: up to the
// first ancestor with a subtree on that side of the way up, then the
// nearest node of that subtree on the level, if it reaches the level.
const EditorNode* EditModel::neighbour(Side side) const
{
    // A level with a single node has no neighbour to offer, which saves a search that could run
    // through much of the tree.
    if (current_ == nullptr || levels_[currentDepth_] < 2) return nullptr;
    const Side other = side == Side::Left ? Side::Right : Side::Left;
    auto child = [](const EditorNode* node, Side which) {
        return which == Side::Left ? node->leftChild : node->rightChild;
    };
    struct Step {
        const EditorNode* node;
        std::size_t below;  // levels between it and the one sought
    };
    std::vector<Step> pending;
    const EditorNode* node = current_;
    // `climbed` is the number of levels from the current node up to `parent`. A child of `parent`
    // is one level nearer, so the level sought lies climbed - 1 below it.
    for (std::size_t climbed = 1; node->parent != nullptr; ++climbed) {
        const EditorNode* parent = node->parent;
        const EditorNode* beside = child(parent, side);
        // Going right, this needs a climb out of a left child with a right sibling. From
        // root.left.left, with no sibling there, the second climb finds root.right with 1 level to
        // go, and its left child is tried before its right one.
        if (child(parent, other) == node && beside != nullptr) {
            // The nearest first: the side nearer the way up is searched first.
            pending.assign(1, {beside, climbed - 1});
            while (!pending.empty()) {
                const Step step = pending.back();
                pending.pop_back();
                // Returning here at 0 also keeps the subtractions below from wrapping round, as
                // `below` is unsigned.
                if (step.below == 0) return step.node;
                // The far child is pushed first, so that the near one is popped first. If the
                // whole subtree ends above the level, the climb goes on.
                if (const EditorNode* far = child(step.node, side)) pending.push_back({far, step.below - 1});
                if (const EditorNode* near = child(step.node, other)) pending.push_back({near, step.below - 1});
            }
        }
        node = parent;
    }
    return nullptr;
}

// ---- Changes ----

void EditModel::addLevels(const std::vector<std::uint64_t>& levels, std::size_t depth)
{
    // `depth` is the level of the subtree's root. Counts {1, 2} at depth 3 add 1 to level 3 and 2
    // to level 4, and 3 to the node count.
    if (levels_.size() < depth + levels.size()) levels_.resize(depth + levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels_[depth + i] += levels[i];
        nodeCount_ += levels[i];
    }
}

void EditModel::removeLevels(const std::vector<std::uint64_t>& levels, std::size_t depth)
{
    // The subtree must have been counted at this same depth, or the unsigned counts would wrap.
    // Levels left empty at the bottom are dropped afterwards, so the size of `levels_` stays the
    // number of levels in the tree.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels_[depth + i] -= levels[i];
        nodeCount_ -= levels[i];
    }
    while (!levels_.empty() && levels_.back() == 0) levels_.pop_back();
}

void EditModel::addOne(std::size_t depth)
{
    if (levels_.size() <= depth) levels_.resize(depth + 1);
    ++levels_[depth];
    ++nodeCount_;
}

void EditModel::removeOne(std::size_t depth)
{
    --levels_[depth];
    --nodeCount_;
    while (!levels_.empty() && levels_.back() == 0) levels_.pop_back();
}

void EditModel::link(EditorNode* parent, Side side, EditorNode* node)
{
    if (node != nullptr) node->parent = parent;
    if (parent == nullptr)
        tree_.setRoot(node);
    else
        childOn(*parent, side) = node;
}

// The node out, its child one level up in its place.
void EditModel::liftOut(const Change& change)
{
    if (change.child != nullptr) removeLevels(change.subtree.levels, change.depth + 1);
    removeOne(change.depth);
    if (change.child != nullptr) addLevels(change.subtree.levels, change.depth);
    link(change.above, change.side, change.child);
    // Out of the tree the node holds nothing, so that dropping it drops no more.
    childOn(*change.node, change.childSide) = nullptr;
    change.node->parent = nullptr;
}

// The node in, the child (if any) one level down below it.
void EditModel::lowerIn(const Change& change)
{
    if (change.child != nullptr) removeLevels(change.subtree.levels, change.depth);
    addOne(change.depth);
    if (change.child != nullptr) addLevels(change.subtree.levels, change.depth + 1);
    link(change.above, change.side, change.node);
    if (change.child != nullptr) {
        change.child->parent = change.node;
        childOn(*change.node, change.childSide) = change.child;
    }
}

void EditModel::attach(EditorNode* parent, Side side, const Subtree& subtree, std::size_t depth)
{
    // The place under `parent` has to be empty, since its link is overwritten; a null `parent`
    // makes the subtree the root, and `side` is then not used.
    addLevels(subtree.levels, depth);
    subtree.root->parent = parent;
    if (parent == nullptr)
        tree_.setRoot(subtree.root);
    else
        childOn(*parent, side) = subtree.root;
}

void EditModel::detach(EditorNode* parent, Side side, const Subtree& subtree, std::size_t depth)
{
    // The stored counts still fit when a change is played back, because later changes inside the
    // subtree have been undone before it. The nodes stay whole and are held by the Change.
    removeLevels(subtree.levels, depth);
    subtree.root->parent = nullptr;
    if (parent == nullptr)
        tree_.setRoot(nullptr);
    else
        childOn(*parent, side) = nullptr;
}

void EditModel::play(Change& change, bool forward)
{
    switch (change.what) {
    case ChangeKind::Attach:
    case ChangeKind::Detach:
        if (forward == (change.what == ChangeKind::Attach)) {
            attach(change.node, change.side, change.subtree, change.depth);
            moveTo(change.subtree.root, change.depth);
        } else {
            detach(change.node, change.side, change.subtree, change.depth);
            moveTo(change.node, change.node != nullptr ? change.depth - 1 : 0);
        }
        break;
    case ChangeKind::Lift:
    case ChangeKind::Lower:
        if (forward == (change.what == ChangeKind::Lower)) {
            lowerIn(change);
            moveTo(change.node, change.depth);
        } else {
            liftOut(change);
            if (change.child != nullptr)
                moveTo(change.child, change.depth);
            else
                moveTo(change.above, change.above != nullptr ? change.depth - 1 : 0);
        }
        break;
    case ChangeKind::Payload: {
        const Payload& to = forward ? change.after : change.before;
        change.node->value = to.value;
        change.node->text = const_cast<char*>(to.text);
        moveTo(change.node, change.depth);
        break;
    }
    case ChangeKind::Swap:
        std::swap(change.node->leftChild, change.node->rightChild);
        moveTo(change.node, change.depth);
        break;
    case ChangeKind::Mirror:
        // Climbing the parent links needs no memory, so a mirror cannot stop half done.
        climbWalk(change.node, [](EditorNode* node, CameFrom from) {
            if (from == CameFrom::Parent) std::swap(node->leftChild, node->rightChild);
        });
        moveTo(change.node, change.depth);
        break;
    case ChangeKind::Kind: {
        const std::vector<Payload>& to = forward ? change.payloadsAfter : change.payloadsBefore;
        std::size_t i = 0;
        if (tree_.root() != nullptr) {
            climbWalk(tree_.root(), [&](EditorNode* node, CameFrom from) {
                if (!isPreorderVisit(node, from)) return;
                node->value = to[i].value;
                node->text = const_cast<char*>(to[i].text);
                ++i;
            });
        }
        tree_.setKind(forward ? change.kindAfter : change.kindBefore);
        break;
    }
    }
}

void EditModel::record(Change change)
{
    // Changes undone and not redone are gone once a new one is made, and
    // with them the subtrees that only they held.
    while (history_.size() > done_) {
        Change& dropped = history_.back();
        if (dropped.what == ChangeKind::Attach) discard(dropped.subtree.root);
        if (dropped.what == ChangeKind::Lower) discard(dropped.node);
        history_.pop_back();
    }
    if (savedAt_ && *savedAt_ > done_) savedAt_.reset();
    history_.push_back(std::move(change));  // room first: nothing may fail once the tree has changed
    play(history_.back(), true);
    ++done_;
}

std::optional<Payload> EditModel::typedPayload(std::string_view typed, std::string& failure, std::size_t& faultAt)
{
    if (!strings()) {
        const ParsedValue parsed = parseNumber(typed);
        if (!parsed.ok()) {
            failure = parsed.error;
            faultAt = parsed.faultAt;
            return std::nullopt;
        }
        return Payload{*parsed.number, nullptr};
    }
    // What the tree file cannot carry: a line feed ends a text when it is read,
    // a NUL wherever it is used.
    faultAt = std::min(typed.find('\n'), typed.find('\0'));
    if (typed.find('\n') != std::string_view::npos) {
        failure = "a text cannot hold a line feed";
        return std::nullopt;
    }
    if (typed.find('\0') != std::string_view::npos) {
        failure = "a text cannot hold a NUL byte";
        return std::nullopt;
    }
    if (typed.size() > static_cast<std::size_t>(INT32_MAX)) {
        failure = "a text longer than 2147483647 bytes";
        faultAt = static_cast<std::size_t>(INT32_MAX);
        return std::nullopt;
    }
    return Payload{static_cast<std::int32_t>(typed.size()), tree_.copyText(typed)};
}

Outcome EditModel::addChild(Side side, std::string_view typed)
{
    EditorNode* parent = current_;
    if (parent != nullptr && childOn(*parent, side) != nullptr)
        return Outcome::no(side == Side::Left ? "this node has a left child already"
                                              : "this node has a right child already");
    if (parent == nullptr && tree_.root() != nullptr) return Outcome::no("no current node");
    std::string failure;
    std::size_t faultAt = 0;
    const std::optional<Payload> typedValue = typedPayload(typed, failure, faultAt);
    if (!typedValue) return Outcome::refused(failure, faultAt);
    Change change(ChangeKind::Attach);
    change.node = parent;
    change.side = side;
    change.depth = parent == nullptr ? 0 : currentDepth_ + 1;
    change.subtree.levels = {1};
    change.subtree.nodes = 1;
    change.subtree.strings = strings();
    EditorNode* node = newNode();
    node->value = typedValue->value;
    node->text = const_cast<char*>(typedValue->text);
    change.subtree.root = node;
    record(std::move(change));
    return Outcome::ok(parent == nullptr ? "root added" : side == Side::Left ? "left child added" : "right child added");
}

Outcome EditModel::editValue(std::string_view typed)
{
    if (current_ == nullptr) return Outcome::no("the tree is empty");
    const bool same = strings() ? current_->text != nullptr && textOf(*current_) == typed &&
                                      static_cast<std::size_t>(current_->value) == typed.size()
                                : parseNumber(typed).number == current_->value;
    if (same) return Outcome::ok("value unchanged");
    std::string failure;
    std::size_t faultAt = 0;
    const std::optional<Payload> typedValue = typedPayload(typed, failure, faultAt);
    if (!typedValue) return Outcome::refused(failure, faultAt);
    Change change(ChangeKind::Payload);
    change.node = current_;
    change.depth = currentDepth_;
    change.before = payload(*current_);
    change.after = *typedValue;
    record(std::move(change));
    return Outcome::ok("value changed");
}

std::optional<EditModel::Subtree> EditModel::copyOf(const EditorNode* root, bool fromStrings, bool toStrings,
                                                     std::string& failure)
{
    // Texts are never changed in place, so a copy shares them.
    auto convert = [&](const EditorNode& from, EditorNode& to) {
        if (fromStrings == toStrings) {
            to.value = from.value;
            to.text = from.text;
        } else if (toStrings) {
            const std::string text = decimalText(from.value);
            to.text = tree_.copyText(text);
            to.value = static_cast<std::int32_t>(text.size());
        } else {
            const std::optional<std::int32_t> number = wholeNumber(textOf(from));
            if (!number) {
                failure = shownText(textOf(from)) + " is not a whole number from " + std::string(INT32_RANGE);
                return false;
            }
            to.value = *number;
            to.text = nullptr;
        }
        return true;
    };
    Subtree copy;
    copy.strings = toStrings;
    copy.levels = levelsOf(root);
    struct Step {
        const EditorNode* from;
        EditorNode* to;
    };
    copy.root = newNode();
    std::vector<Step> pending{{root, copy.root}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        ++copy.nodes;
        if (!convert(*step.from, *step.to)) {
            discard(copy.root);
            return std::nullopt;
        }
        for (Side side : {Side::Right, Side::Left}) {
            const EditorNode* from = side == Side::Left ? step.from->leftChild : step.from->rightChild;
            if (from == nullptr) continue;
            EditorNode* to = newNode();
            to->parent = step.to;
            childOn(*step.to, side) = to;
            pending.push_back({from, to});
        }
    }
    return copy;
}

Outcome EditModel::copySubtree()
{
    if (current_ == nullptr) return Outcome::no("the tree is empty");
    std::string failure;
    // Source and target are of the same sort, so the copy cannot fail and is used without a test.
    // The clipboard has nodes of its own, so later edits of the tree do not reach it.
    std::optional<Subtree> copy = copyOf(current_, strings(), strings(), failure);
    if (clipboard_) discard(clipboard_->root);
    clipboard_ = std::move(copy);
    return Outcome::ok(nodesWord(clipboard_->nodes) + " copied");
}

Outcome EditModel::removeSubtree()
{
    if (current_ == nullptr) return Outcome::no("the tree is empty");
    std::string failure;
    // The clipboard gets the copy and the change keeps the original nodes. Earlier changes in the
    // history point at those, so an undo has to bring back the very same ones.
    std::optional<Subtree> copy = copyOf(current_, strings(), strings(), failure);
    Change change(ChangeKind::Detach);
    change.node = current_->parent;
    // For the root, which has no parent, the side is Left and has no effect.
    change.side = change.node != nullptr && change.node->rightChild == current_ ? Side::Right : Side::Left;
    change.depth = currentDepth_;
    change.subtree.root = current_;
    change.subtree.levels = copy->levels;
    change.subtree.nodes = copy->nodes;
    change.subtree.strings = strings();
    // Read now, as `copy` is moved into the clipboard before the message is put together.
    const std::uint64_t nodes = copy->nodes;
    if (clipboard_) discard(clipboard_->root);
    clipboard_ = std::move(copy);
    record(std::move(change));
    return Outcome::ok(nodesWord(nodes) + " removed to the clipboard");
}

Outcome EditModel::paste(std::optional<Side> wanted)
{
    if (!clipboard_) return Outcome::no("the clipboard is empty (d or c fills it)");
    EditorNode* parent = current_;
    if (parent == nullptr && tree_.root() != nullptr) return Outcome::no("no current node");
    Side side = wanted.value_or(Side::Left);
    if (parent != nullptr) {
        if (!wanted && parent->leftChild != nullptr) side = Side::Right;
        if (childOn(*parent, side) != nullptr) {
            if (!wanted) return Outcome::no("this node has both children");
            return Outcome::no(side == Side::Left ? "this node has a left child already"
                                                  : "this node has a right child already");
        }
    }
    std::string failure;
    std::optional<Subtree> copy = copyOf(clipboard_->root, clipboard_->strings, strings(), failure);
    if (!copy) return Outcome::no("the clipboard cannot go into a tree of numbers: " + failure);
    Change change(ChangeKind::Attach);
    change.node = parent;
    change.side = side;
    change.depth = parent == nullptr ? 0 : currentDepth_ + 1;
    change.subtree = std::move(*copy);
    const std::uint64_t nodes = change.subtree.nodes;
    record(std::move(change));
    return Outcome::ok(nodesWord(nodes) + " pasted" +
                       (parent == nullptr ? " as the root" : side == Side::Left ? " as the left child" : " as the right child"));
}

Outcome EditModel::removeNode()
{
    if (current_ == nullptr) return Outcome::no("the tree is empty");
    if (current_->leftChild != nullptr && current_->rightChild != nullptr)
        return Outcome::no("this node has two children: d removes it with its subtree");
    Change change(ChangeKind::Lift);
    change.node = current_;
    change.above = current_->parent;
    change.side = change.above != nullptr && change.above->rightChild == current_ ? Side::Right : Side::Left;
    change.childSide = current_->leftChild != nullptr ? Side::Left : Side::Right;
    change.child = childOn(*current_, change.childSide);
    change.depth = currentDepth_;
    // The child's subtree moves up a level: its count on every level is wanted.
    if (change.child != nullptr) change.subtree.levels = levelsOf(change.child);
    const bool kept = change.child != nullptr;
    record(std::move(change));
    return Outcome::ok(kept ? "node removed, its child in its place" : "node removed");
}

Outcome EditModel::insertAbove(std::string_view typed)
{
    if (current_ == nullptr) return Outcome::no("the tree is empty");
    std::string failure;
    std::size_t faultAt = 0;
    const std::optional<Payload> typedValue = typedPayload(typed, failure, faultAt);
    if (!typedValue) return Outcome::refused(failure, faultAt);
    Change change(ChangeKind::Lower);
    change.above = current_->parent;
    change.side = change.above != nullptr && change.above->rightChild == current_ ? Side::Right : Side::Left;
    change.child = current_;
    change.childSide = Side::Left;
    change.depth = currentDepth_;
    change.subtree.levels = levelsOf(current_);
    EditorNode* node = newNode();
    node->value = typedValue->value;
    node->text = const_cast<char*>(typedValue->text);
    change.node = node;
    record(std::move(change));
    return Outcome::ok("node put above, the old one its left child");
}

// Swapping and mirroring change where the current node's children hang, not
// what the tree holds: one change of `kind`, refused where there are none.
Outcome EditModel::turnChildren(ChangeKind kind, std::string done)
{
    if (current_ == nullptr) return Outcome::no("the tree is empty");
    // One child is enough: swapping then moves it to the other side.
    if (current_->leftChild == nullptr && current_->rightChild == nullptr) return Outcome::no("this node has no children");
    Change change(kind);
    change.node = current_;
    change.depth = currentDepth_;
    record(std::move(change));
    return Outcome::ok(std::move(done));
}

Outcome EditModel::swapChildren() { return turnChildren(ChangeKind::Swap, "children swapped"); }

Outcome EditModel::mirrorSubtree() { return turnChildren(ChangeKind::Mirror, "subtree mirrored"); }

Outcome EditModel::convertKind()
{
    const bool toStrings = !strings();
    Change change(ChangeKind::Kind);
    change.kindBefore = kind();
    change.kindAfter = toStrings ? KIND_PLAIN_STRINGS : KIND_NUMBERS;
    if (tree_.root() != nullptr) {
        change.payloadsBefore.reserve(nodeCount_);
        change.payloadsAfter.reserve(nodeCount_);
        std::size_t depth = 0;
        for (const EditorNode* node = tree_.root(); node != nullptr; node = lineAfter(node, depth)) {
            change.payloadsBefore.push_back(payload(*node));
            if (toStrings) {
                const std::string text = decimalText(node->value);
                change.payloadsAfter.push_back({static_cast<std::int32_t>(text.size()), tree_.copyText(text)});
                continue;
            }
            const std::optional<std::int32_t> number = wholeNumber(textOf(*node));
            if (!number) {
                moveTo(node, depth);
                return Outcome::no("not converted: " + shownText(textOf(*node)) +
                                   " (the current node now) is not a whole number from " + std::string(INT32_RANGE));
            }
            change.payloadsAfter.push_back({*number, nullptr});
        }
    }
    record(std::move(change));
    return Outcome::ok(toStrings ? "numbers made texts: kind 2277" : "texts made numbers: kind 1277");
}

Outcome EditModel::undo()
{
    if (done_ == 0) return Outcome::no("nothing to undo");
    // `done_` counts the changes done, so after the decrement it is the index of the last one:
    // with 3 done, the change at index 2 is played back. It stays in the history for redo.
    --done_;
    play(history_[done_], false);
    return Outcome::ok("undone");
}

Outcome EditModel::redo()
{
    if (done_ == history_.size()) return Outcome::no("nothing to redo");
    // The first change not done stands at index `done_`, so it is played before the count goes up.
    play(history_[done_], true);
    ++done_;
    return Outcome::ok("redone");
}

Outcome EditModel::find(std::string_view typed, Direction direction)
{
    if (tree_.root() == nullptr) return Outcome::no("the tree is empty");
    std::optional<std::int32_t> number;
    if (!strings()) {
        const ParsedValue parsed = parseNumber(typed);
        if (!parsed.ok()) return Outcome::refused(parsed.error, parsed.faultAt);
        number = parsed.number;
    }
    const bool anyCase = std::none_of(typed.begin(), typed.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    auto matches = [&](const EditorNode& node) {
        return number ? node.value == *number : holds(textOf(node), typed, anyCase);
    };
    const bool forward = direction == Direction::Forward;
    // From the node after the current one to the end, then from the other
    // end up to and including the current one.
    const EditorNode* start = current_ != nullptr ? current_ : tree_.root();
    std::size_t depth = current_ != nullptr ? currentDepth_ : 0;
    const EditorNode* node = start;
    bool wrapped = false;
    for (;;) {
        node = forward ? lineAfter(node, depth) : lineBefore(node, depth);
        if (node == nullptr) {
            depth = 0;
            node = forward ? tree_.root() : lastBelow(tree_.root(), depth);
            wrapped = true;
        }
        if (matches(*node)) {
            const bool same = node == start;
            moveTo(node, depth);
            if (same) return Outcome::ok("the current node is the only match");
            if (!wrapped) return Outcome::ok("found");
            return Outcome::ok(forward ? "found, from the root again" : "found, from the end again");
        }
        if (node == start) break;
    }
    const std::string shown = number ? decimalText(*number) : shownText(typed);
    return Outcome::no(shown + " is not in the tree");
}

}  // namespace trees::editor
