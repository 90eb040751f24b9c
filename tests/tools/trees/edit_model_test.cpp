// Trees' editing model with no terminal: scripts of edits, each with the
// tree it must leave (as TreeShow --list prints it) and the current node;
// every script undone to its start and redone to its end; the counts that
// the header shows checked against a fresh count after every step.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"
#include "tools/trees/edit_model.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::editor::EditModel;
using trees::editor::EditorNode;
using trees::editor::Side;

// Kind 0 stands for no kind asked for: the plain one for strings or for numbers is taken. The tree
// is saved under the kind it was made with, and these are the bytes that the model's own saves are
// compared with.
std::string fileOf(std::string_view notation, bool strings, trees::TreeKind kind = 0)
{
    const trees::Tree<trees::BinaryNode> tree =
        trees::makeLevelOrder(notation, strings, kind != 0 ? kind : strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS);
    return trees::testing::saveTreeText(tree, tree.kind());
}

EditModel modelOf(std::string_view notation, bool strings = false)
{
    // A tree file holds at least one node, so an empty tree cannot come from a file and is made
    // directly. Any other start goes through the bytes of a file and EditModel::load.
    if (notation.empty()) return EditModel(strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS);
    std::FILE* stream = trees::testing::openTreeBytesStream(fileOf(notation, strings));
    EditModel model = EditModel::load(stream);
    std::fclose(stream);
    return model;
}

// The bytes the library's writer makes of the model's tree.
std::string bytesOf(const EditModel& model)
{
    trees::StringOutput out;
    trees::saveTreeFile(model.tree(), model.kind(), out);
    return out.text();
}

// The tree as TreeShow --list prints it, read back from the bytes the model
// saves; "" for an empty tree.
std::string listOf(const EditModel& model)
{
    // The empty tree has no bytes to read back and is answered here. For the others each list also
    // checks that what the model saves can be loaded again.
    if (model.root() == nullptr) return "";
    std::FILE* stream = trees::testing::openTreeBytesStream(bytesOf(model));
    const trees::Tree<trees::BinaryNode> tree = trees::loadTreeFile<trees::BinaryNode>(stream);
    std::fclose(stream);
    trees::StringOutput out;
    trees::writeLevelOrder(out, tree.root(), trees::isStringKind(tree.kind()), false);
    std::string text = out.text();
    text.pop_back();  // the line feed
    return text;
}

std::string currentOf(const EditModel& model)
{
    return model.current() != nullptr ? model.valueText(*model.current()) : "-";
}

// Node count, levels, parent links and the current node's depth, as a fresh
// walk of the tree finds them.
void expectConsistent(const EditModel& model)
{
    std::vector<std::uint64_t> levels;
    std::uint64_t nodes = 0;
    // True from the start only when both are null. A current node without a tree, or a tree
    // without a current node, is never met by the walk and fails at the end.
    bool currentFound = model.current() == nullptr && model.root() == nullptr;
    struct Step {
        const EditorNode* node;
        std::size_t depth;
    };
    // A stack of its own instead of recursion: MillionNodeChain calls this on a tree a million
    // levels deep.
    std::vector<Step> pending;
    if (model.root() != nullptr) {
        EXPECT_EQ(model.root()->parent, nullptr);
        pending.push_back({model.root(), 0});
    }
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        ++nodes;
        if (levels.size() <= step.depth) levels.resize(step.depth + 1);
        ++levels[step.depth];
        if (step.node == model.current()) {
            currentFound = true;
            EXPECT_EQ(step.depth, model.currentDepth());
        }
        for (const EditorNode* child : {step.node->leftChild, step.node->rightChild}) {
            if (child == nullptr) continue;
            EXPECT_EQ(child->parent, step.node);
            pending.push_back({child, step.depth + 1});
        }
    }
    EXPECT_EQ(model.nodeCount(), nodes);
    // Compared as whole vectors, so a level emptied by a removal must be gone from the model's
    // counts; a zero left at the end would make the two differ in length.
    EXPECT_EQ(model.levelCounts(), levels);
    EXPECT_TRUE(currentFound) << "the current node is not in the tree";
}

// One step of a script: a letter, and after a colon the value it types.
//   U D H < >  up, down, home, left, right
//   l:V r:V    add a child;  e:V  edit;  x  remove;  c  copy;  p  paste
//   P          paste as the right child;  X  remove the node alone;  i:V  insert above
//   G          to the last node in preorder
//   s m k      swap, mirror, convert the kind
//   u R        undo, redo;  /:V  find (again with the same V for the next);  ?:V  find backward
// A step that must be refused is marked with a ! before its letter.
struct Step {
    bool refused;
    char key;
    // Empty both for a step without a colon and for one with nothing after it, such as "e:" alone.
    std::string value;
};

std::vector<Step> parseScript(std::string_view script)
{
    std::vector<Step> steps;
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] == ' ') {
            ++i;
            continue;
        }
        Step step{false, 0, {}};
        if (script[i] == '!') {
            step.refused = true;
            ++i;
        }
        step.key = script[i++];
        if (i < script.size() && script[i] == ':') {
            // The value runs to the next blank or the end of the script, so it cannot hold a blank
            // itself. In "l:5 l:3" the first colon is at 1 and the blank at 3, which gives 3 - 1 -
            // 1 = 1 character, the 5.
            const std::size_t end = script.find(' ', i);
            step.value = std::string(script.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? script.size() : end;
        }
        steps.push_back(step);
    }
    return steps;
}

// Plays a step; whether it did anything.
bool play(EditModel& model, const Step& step)
{
    // Each operation reports whether it did anything, the moves directly and the others in the
    // done of their outcome; the script test compares that with the step's refusal mark.
    switch (step.key) {
    case 'U': return model.up();
    case 'D': return model.down();
    case 'H': return model.home();
    case '<': return model.left();
    case '>': return model.right();
    // On an empty tree the new node becomes the root. It also becomes the current node, so "l:5
    // l:3 U r:8" needs the U to give 5 both children.
    case 'l': return model.addChild(Side::Left, step.value).done;
    case 'r': return model.addChild(Side::Right, step.value).done;
    case 'e': return model.editValue(step.value).done;
    // What is removed also goes to the clipboard: on 1 2 3 4 5, "D x D p" takes away 2 with 4 and
    // 5, moves from 1 to 3, now its only child, and pastes the three nodes there.
    case 'x': return model.removeSubtree().done;
    case 'c': return model.copySubtree().done;
    // Without a side the left place is taken if it is free, otherwise the right; with both taken
    // the paste is refused.
    case 'p': return model.paste().done;
    case 'P': return model.paste(Side::Right).done;
    // Only for a node with at most one child, which moves up into its place. Two children could
    // not both hang from the one link that becomes free, so that step is refused.
    case 'X': return model.removeNode().done;
    // The node with all below it becomes the left child of the new one, even where it was a right
    // child itself: "D > i:8" on 1 2 3 puts 8 to the right of 1 and 3 to the left of 8.
    case 'i': return model.insertAbove(step.value).done;
    case 'G': return model.last();
    case '?': return model.find(step.value, trees::editor::Direction::Backward).done;
    case 's': return model.swapChildren().done;
    case 'm': return model.mirrorSubtree().done;
    case 'k': return model.convertKind().done;
    case 'u': return model.undo().done;
    case 'R': return model.redo().done;
    case '/': return model.find(step.value).done;
    default: ADD_FAILURE() << "no step " << step.key; return false;
    }
}

struct ScriptCase {
    const char* name;
    const char* start;  // level order; "" for an empty tree
    bool strings;
    const char* script;
    const char* tree;     // what it leaves, as --list prints it ("" for none)
    const char* current;  // the current node's value, "-" for none
};

// The trees are in level order with missing children as null, so the moves can be traced by hand:
// in 1 2 3 4 null null 5, "D D" goes to 2 and then 4, and ">" passes the two missing children to
// reach 5. A find starts after the current node: "/:bc" twice on xyz abc bcd stops at abc, then at
// bcd. From the last match it wraps to the root.
const ScriptCase SCRIPT_CASES[] = {
    {"root on an empty tree", "", false, "l:5", "[5]", "5"},
    {"children and moves", "", false, "l:5 l:3 U r:8 U D", "[5,3,8]", "3"},
    {"down takes the right child when there is no left", "1 null 2", false, "D", "[1,null,2]", "2"},
    {"up at the root stays", "1 2", false, "!U", "[1,2]", "1"},
    {"a second left child is refused", "1 2", false, "!l:9", "[1,2]", "1"},
    {"home from deep down", "1 2 null 3 null 4", false, "D D D H", "[1,2,null,3,null,4]", "1"},
    {"right across a gap between cousins", "1 2 3 4 null null 5", false, "D D > ", "[1,2,3,4,null,null,5]", "5"},
    {"left back across the gap", "1 2 3 4 null null 5", false, "D D > <", "[1,2,3,4,null,null,5]", "4"},
    {"no neighbour past the edge", "1 2 3", false, "D !<", "[1,2,3]", "2"},
    {"neighbour where a subtree above is short", "1 2 3 4 5 6 null 7 null null null null 8", false,
     "D D D > ", "[1,2,3,4,5,6,null,7,null,null,null,null,8]", "8"},
    {"alone on its level", "1 2 null 3", false, "D D !> !<", "[1,2,null,3]", "3"},
    {"edit a value", "1 2", false, "D e:-7", "[1,-7]", "-7"},
    {"a number out of range is not taken", "1", false, "!e:2147483648 !e:12x !e:", "[1]", "1"},
    {"the extremes are taken", "1", false, "e:-2147483648 l:+2147483647", "[-2147483648,2147483647]",
     "2147483647"},
    {"remove a subtree to its parent", "1 2 3 4", false, "D x", "[1,null,3]", "1"},
    {"remove the root empties the tree", "1 2 3", false, "x", "", "-"},
    {"cut and paste elsewhere", "1 2 3 4 5", false, "D x D p", "[1,null,3,2,null,4,5]", "2"},
    {"copy and paste twice", "1 2", false, "D c p U U p", "[1,2,2,2]", "2"},
    {"paste where both children are taken", "1 2 3", false, "c !p", "[1,2,3]", "1"},
    {"paste fills the right side when the left is taken", "1 2", false, "D c U p", "[1,2,2]", "2"},
    {"paste on an empty tree makes the root", "1 2", false, "c x p", "[1,2]", "1"},
    {"paste with an empty clipboard", "1", false, "!p", "[1]", "1"},
    {"swap children", "1 2 3 4", false, "s", "[1,3,2,null,null,4]", "1"},
    {"swap a lone child to the other side", "1 2", false, "s", "[1,null,2]", "1"},
    {"swap a leaf is refused", "1", false, "!s", "[1]", "1"},
    {"mirror the whole tree", "1 2 3 4 5 6 7", false, "m", "[1,3,2,7,6,5,4]", "1"},
    {"mirror a subtree only", "1 2 3 4 null 5 6", false, "D m", "[1,2,3,null,4,5,6]", "2"},
    {"find and the next match", "1 2 1 1", false, "/:1 /:1", "[1,2,1,1]", "1"},
    {"find wraps to the root", "1 2 3", false, "D > /:2", "[1,2,3]", "2"},
    {"find a value not there", "1 2 3", false, "!/:9", "[1,2,3]", "1"},
    {"find a text", "a b c", true, "/:c", "[a,b,c]", "c"},
    {"find a part of a text", "xyz abc bcd", true, "/:bc /:bc", "[xyz,abc,bcd]", "bcd"},
    {"small letters find any case", "x ABC aBc", true, "/:abc /:abc", "[x,ABC,aBc]", "aBc"},
    {"a capital finds its own case", "x ABC aBc", true, "/:Bc", "[x,ABC,aBc]", "aBc"},
    {"a number finds the same number only", "12 1 312", false, "!/:3 /:1", "[12,1,312]", "1"},
    {"find backward", "1 2 3 2", false, "G ?:2 ?:2", "[1,2,3,2]", "2"},
    {"find backward wraps to the end", "1 2 3", false, "?:3", "[1,2,3]", "3"},
    {"the last node in preorder", "1 2 3 4 5 null 6 null null 7", false, "G", "[1,2,3,4,5,null,6,null,null,7]",
     "6"},
    {"paste as the right child with the left one free", "1 2", false, "c P", "[1,2,1,null,null,2]", "1"},
    {"paste as the right child where it is taken", "1 2 3", false, "c !P", "[1,2,3]", "1"},
    {"remove a node keeping its left child", "1 2 null 3 null 4", false, "D X", "[1,3,null,4]", "3"},
    {"remove a node keeping its right child", "1 null 2 3", false, "D X", "[1,null,3]", "3"},
    {"remove a leaf alone", "1 2 3", false, "D X", "[1,null,3]", "1"},
    {"remove the root keeping its child", "1 2 null 3", false, "X", "[2,3]", "2"},
    {"remove a lone root", "1", false, "X", "", "-"},
    {"remove refused with two children", "1 2 3", false, "!X", "[1,2,3]", "1"},
    {"insert above a node", "1 2 3 4", false, "D i:9", "[1,9,3,2,null,null,null,4]", "9"},
    {"insert above the root", "1 2", false, "i:0", "[0,1,null,2]", "0"},
    {"insert above a right child", "1 2 3", false, "D > i:8", "[1,2,8,null,null,3]", "8"},
    {"insert refuses what is no number", "1", false, "!i:x", "[1]", "1"},
    {"numbers to texts", "1 -2 30", false, "k", "[1,-2,30]", "1"},
    {"texts to numbers", "7 -8 +9", true, "k", "[7,-8,9]", "7"},
    {"texts that are no numbers stay texts", "7 x 9", true, "!k", "[7,x,9]", "x"},
    {"a text with a blank is no number", "7 \" 8\"", true, "!k", "[7,\" 8\"]", " 8"},
    {"undo and redo", "1", false, "l:2 r:3 u u R", "[1,2]", "2"},
    {"undo past the start is refused", "1", false, "l:2 u !u", "[1]", "1"},
    {"a new change ends the redo", "1", false, "l:2 u r:3 !R", "[1,null,3]", "3"},
    {"texts typed whole", "", true, "l:héllo l:\"q\" r:a,b", "[héllo,\"\\\"q\\\"\",null,null,\"a,b\"]", "a,b"},
    {"a text may be empty", "", true, "l:", "[\"\"]", ""},
};

// Trees are loaded through a scratch file, in a directory of the test's own.
class EditModelTest : public ::testing::Test {
    trees::testing::ScratchDirectory scratch_;
};

class EditScript : public ::testing::TestWithParam<ScriptCase> {
    trees::testing::ScratchDirectory scratch_;
};

TEST_P(EditScript, LeavesItsTreeAndUndoesToTheStart)
{
    const ScriptCase& test = GetParam();
    EditModel model = modelOf(test.start, test.strings);
    const std::string startList = listOf(model);
    std::size_t changes = 0;
    std::vector<Step> steps = parseScript(test.script);
    for (const Step& step : steps) {
        const bool did = play(model, step);
        EXPECT_EQ(did, !step.refused) << "step " << step.key << ":" << step.value;
        // Counts how many changes lie between the start and the present state: up for a change or
        // a redo, down for an undo. Moves, copies and finds leave the tree as it is and are not
        // counted. "l:2 r:3 u u R" gives 1, 2, 1, 0, 1, so the tree is modified at the end.
        if (did && std::string_view("lrexpsmkPXi").find(step.key) != std::string_view::npos) ++changes;
        if (did && step.key == 'u') --changes;
        if (did && step.key == 'R') ++changes;
        expectConsistent(model);
    }
    EXPECT_EQ(listOf(model), test.tree);
    EXPECT_EQ(currentOf(model), test.current);
    // The loaded tree counts as saved, so a script that undoes all its changes must end
    // unmodified.
    EXPECT_EQ(model.modified(), changes != 0);

    // Every change undone gives the tree it started from, every one redone
    // the tree it ended with, node for node.
    const std::string endBytes = model.root() != nullptr ? bytesOf(model) : "";
    std::size_t undone = 0;
    while (model.undo().done) {
        ++undone;
        expectConsistent(model);
    }
    EXPECT_EQ(listOf(model), startList);
    EXPECT_FALSE(model.modified());
    // Exactly as many redos as undos, not as many as there are: after "l:2 r:3 u u R" the r:3 is
    // still waiting, and redoing it too would end in [1,2,3] instead of [1,2].
    for (std::size_t i = 0; i < undone; ++i) {
        EXPECT_TRUE(model.redo().done);
        expectConsistent(model);
    }
    // Bytes and not the list, because the list does not show the kind: 1 -2 30 reads the same as
    // numbers and as texts.
    EXPECT_EQ(model.root() != nullptr ? bytesOf(model) : "", endBytes);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EditScript, ::testing::ValuesIn(SCRIPT_CASES),
                         [](const ::testing::TestParamInfo<ScriptCase>& param) {
                             // GoogleTest takes only letters, digits and underscores in a name,
                             // and no name twice, so the cases must still differ once their blanks
                             // and other signs have become underscores.
                             std::string name;
                             for (const char* c = param.param.name; *c != '\0'; ++c)
                                 name += (std::isalnum(static_cast<unsigned char>(*c)) != 0) ? *c : '_';
                             return name;
                         });

TEST_F(EditModelTest, RemovalUndoneAttachesTheSameNodes)
{
    EditModel model = modelOf("1 2 3 4 5");
    model.down();
    // Pointers are compared after the undo: it must hang back the removed nodes themselves, with
    // their links below, and not copies with the same values.
    const EditorNode* removed = model.current();
    const EditorNode* below = removed->leftChild;
    ASSERT_TRUE(model.removeSubtree().done);
    ASSERT_TRUE(model.undo().done);
    EXPECT_EQ(model.current(), removed);
    EXPECT_EQ(model.root()->leftChild, removed);
    EXPECT_EQ(removed->leftChild, below);
}

TEST_F(EditModelTest, ClipboardKeepsWhatWasCopiedThroughLaterEdits)
{
    EditModel model = modelOf("1 2 3");
    ASSERT_TRUE(model.down());
    ASSERT_TRUE(model.copySubtree().done);
    ASSERT_TRUE(model.editValue("20").done);
    ASSERT_TRUE(model.addChild(Side::Left, "4").done);
    // The new child 4 is current now. Home, down and right lead from it by way of 20 to 3, and the
    // paste there gives 2 alone, without the later value 20 and without the 4.
    ASSERT_TRUE(model.home());
    ASSERT_TRUE(model.down());
    ASSERT_TRUE(model.right());
    ASSERT_TRUE(model.paste().done);
    EXPECT_EQ(listOf(model), "[1,20,3,4,null,2]");
}

TEST_F(EditModelTest, ClipboardOfNumbersGoesIntoTextsAndBack)
{
    EditModel model = modelOf("1 22");
    model.down();
    ASSERT_TRUE(model.copySubtree().done);
    ASSERT_TRUE(model.convertKind().done);
    EXPECT_TRUE(model.strings());
    EXPECT_EQ(model.kind(), trees::KIND_PLAIN_STRINGS);
    // The clipboard was filled while the values were numbers; its 22 becomes a text as it is
    // pasted.
    ASSERT_TRUE(model.paste().done);
    EXPECT_EQ(listOf(model), "[1,22,null,22]");
    ASSERT_TRUE(model.editValue("x").done);
    ASSERT_TRUE(model.copySubtree().done);
    // A copy is no change, so this takes back the edit to x and the tree holds only number texts
    // again; otherwise the conversion would be refused. The clipboard still has the x.
    ASSERT_TRUE(model.undo().done);
    ASSERT_TRUE(model.convertKind().done);
    EXPECT_FALSE(model.paste().done) << "the text x cannot become a number";
    EXPECT_EQ(listOf(model), "[1,22,null,22]");
}

TEST_F(EditModelTest, KindIsKeptUntilConverted)
{
    std::FILE* stream = trees::testing::openTreeBytesStream(fileOf("1 2", false, trees::KIND_SORTED_NUMBERS));
    EditModel model = EditModel::load(stream);
    std::fclose(stream);
    EXPECT_EQ(model.kind(), trees::KIND_SORTED_NUMBERS);
    ASSERT_TRUE(model.addChild(Side::Right, "3").done);
    EXPECT_EQ(model.kind(), trees::KIND_SORTED_NUMBERS);
    ASSERT_TRUE(model.convertKind().done);
    // Undo has to bring back the sorted kind itself and not just some kind of numbers.
    ASSERT_TRUE(model.undo().done);
    EXPECT_EQ(model.kind(), trees::KIND_SORTED_NUMBERS);
}

TEST_F(EditModelTest, ModifiedFollowsTheSavedState)
{
    EditModel model = modelOf("1");
    EXPECT_FALSE(model.modified());
    ASSERT_TRUE(model.addChild(Side::Left, "2").done);
    EXPECT_TRUE(model.modified());
    ASSERT_TRUE(model.save("Tree1.tre").done);
    EXPECT_FALSE(model.modified());
    EXPECT_EQ(trees::testing::readFileBytes("Tree1.tre"), fileOf("1 2", false));
    // The saved state is a place in the history and not the start: undo moves away from it, which
    // makes the model modified, and redo comes back to it.
    ASSERT_TRUE(model.undo().done);
    EXPECT_TRUE(model.modified());
    ASSERT_TRUE(model.redo().done);
    EXPECT_FALSE(model.modified());
    // The saved state undone and replaced by another change cannot come back.
    ASSERT_TRUE(model.undo().done);
    // This ends the redo that led to [1,2], the tree in the file. After the next undo the tree is
    // [1], and no undo or redo reaches the saved state any more.
    ASSERT_TRUE(model.addChild(Side::Right, "3").done);
    ASSERT_TRUE(model.undo().done);
    EXPECT_TRUE(model.modified());
}

TEST_F(EditModelTest, SaveWritesWhatTreeMakeWrites)
{
    EditModel numbers = modelOf("");
    ASSERT_TRUE(numbers.addChild(Side::Left, "5").done);
    ASSERT_TRUE(numbers.addChild(Side::Left, "-3").done);
    ASSERT_TRUE(numbers.up());
    ASSERT_TRUE(numbers.addChild(Side::Right, "4").done);
    ASSERT_TRUE(numbers.save("n.tre").done);
    EXPECT_EQ(trees::testing::readFileBytes("n.tre"), fileOf("5 -3 4", false));

    EditModel texts = modelOf("", true);
    ASSERT_TRUE(texts.addChild(Side::Left, "+").done);
    ASSERT_TRUE(texts.addChild(Side::Left, "12").done);
    ASSERT_TRUE(texts.save("s.tre").done);
    EXPECT_EQ(trees::testing::readFileBytes("s.tre"), fileOf("+ 12", true));
}

TEST_F(EditModelTest, FailedSaveSaysWhyAndKeepsTheTree)
{
    // A directory cannot be written as a file, so saving under its name must fail. The failure may
    // not mark the state as saved: modified stays true.
    std::filesystem::create_directory("dir");
    EditModel model = modelOf("1 2");
    ASSERT_TRUE(model.addChild(Side::Right, "3").done);
    const trees::editor::Outcome outcome = model.save("dir");
    EXPECT_FALSE(outcome.done);
    EXPECT_NE(outcome.message.find("cannot write dir"), std::string::npos) << outcome.message;
    EXPECT_TRUE(model.modified());
    EXPECT_EQ(listOf(model), "[1,2,3]");

    EditModel empty = modelOf("");
    EXPECT_FALSE(empty.save("e.tre").done);
    EXPECT_FALSE(std::filesystem::exists("e.tre"));
}

TEST_F(EditModelTest, MalformedFileIsEditedAsTheProgramsReadIt)
{
    // A text cut off by the end of the file: the reader's tree, saved well formed.
    const std::string bytes = "KX-3150-t2277LF#00000002ab00000005xy";
    std::FILE* stream = trees::testing::openTreeBytesStream(bytes);
    EditModel model = EditModel::load(stream);
    std::fclose(stream);
    // The last length says 5 but only xy follows. The reader keeps the two bytes there are, and
    // saving writes the length anew as 2.
    EXPECT_EQ(model.nodeCount(), 2u);
    EXPECT_EQ(listOf(model), "[ab,xy]");
    model.down();
    EXPECT_EQ(model.valueText(*model.current()), "xy");
    EXPECT_EQ(bytesOf(model), "KX-3150-t2277LF#00000002ab00000002xy");
}

TEST(ParseNumber, TakesWhatTreeMakeTakes)
{
    struct Case {
        const char* typed;
        std::optional<std::int32_t> number;
        const char* error;
        std::size_t faultAt;  // where an error is: the byte that is no part of a number, or leaves the range
    };
    // Offsets count from the start of what was typed, blanks included: the x of "  x1" is at 2,
    // though the message leaves the blanks out. For 2147483648 the fault is at 9, since 214748364
    // still fits and the last 8 passes 2147483647. The long row of nines fails at 10, its tenth
    // digit after the sign.
    const Case cases[] = {
        {"0", 0, "", 0},
        {" 42 ", 42, "", 0},
        {"+7", 7, "", 0},
        {"-2147483648", INT32_MIN, "", 0},
        {"2147483647", INT32_MAX, "", 0},
        {"000000000000000000012", 12, "", 0},
        {"2147483648", std::nullopt, "2147483648 is outside the 32-bit range -2147483648 to 2147483647", 9},
        {"-2147483649", std::nullopt, "outside the 32-bit range", 10},
        {"-99999999999999999999", std::nullopt, "outside the 32-bit range", 10},
        {"12a", std::nullopt, "12a is not a number", 2},
        {"  x1", std::nullopt, "x1 is not a number", 2},
        {"-", std::nullopt, "is not a number", 1},
        {"1 2", std::nullopt, "is not a number", 1},
        {"", std::nullopt, "no number typed", 0},
    };
    for (const Case& c : cases) {
        const trees::editor::ParsedValue parsed = trees::editor::parseNumber(c.typed);
        EXPECT_EQ(parsed.number, c.number) << c.typed;
        // The expected error is a part of the message; for a good number it is empty, which is
        // found in any message, so those rows rest on the number alone.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.typed << ": " << parsed.error;
        if (!parsed.ok()) {
            EXPECT_EQ(parsed.faultAt, c.faultAt) << c.typed;
        }
    }
    // Unlike parseNumber, wholeNumber takes no blank before the number.
    EXPECT_EQ(trees::editor::wholeNumber(" 5"), std::nullopt);
    EXPECT_EQ(trees::editor::wholeNumber("-5"), -5);
}

// A chain of a million nodes: walked to its bottom one key at a time, its
// bottom removed and put back, its kind converted, mirrored, all without
// recursion and with the counts right.
TEST_F(EditModelTest, MillionNodeChain)
{
    constexpr std::int32_t NODES = 1'000'000;
    trees::Tree<EditorNode> tree(trees::KIND_NUMBERS);
    EditorNode* node = tree.newNode(nullptr);
    tree.setRoot(node);
    for (std::int32_t value = 2; value <= NODES; ++value) {
        EditorNode* child = tree.newNode(node);
        // Multiples of 3 hang to the right, the others to the left, so the chain turns and down
        // must take whichever child there is.
        child->value = value;
        (value % 3 == 0 ? node->rightChild : node->leftChild) = child;
        node = child;
    }
    EditModel model{std::move(tree)};
    EXPECT_EQ(model.nodeCount(), static_cast<std::uint64_t>(NODES));
    EXPECT_EQ(model.height(), static_cast<std::uint64_t>(NODES - 1));
    std::size_t downs = 0;
    while (model.down()) ++downs;
    EXPECT_EQ(downs, static_cast<std::size_t>(NODES - 1));
    EXPECT_EQ(model.current()->value, NODES);
    EXPECT_FALSE(model.right());  // alone on its level
    // From the value 1000000 ten steps up lead to 999990; removing that takes away the 11 nodes
    // 999990 to 1000000.
    for (int i = 0; i < 10; ++i) model.up();
    ASSERT_TRUE(model.removeSubtree().done);
    EXPECT_EQ(model.nodeCount(), static_cast<std::uint64_t>(NODES - 11));
    ASSERT_TRUE(model.undo().done);
    EXPECT_EQ(model.nodeCount(), static_cast<std::uint64_t>(NODES));
    model.home();
    ASSERT_TRUE(model.mirrorSubtree().done);
    ASSERT_TRUE(model.convertKind().done);
    const trees::editor::Outcome back = model.convertKind();
    ASSERT_TRUE(back.done) << back.message;
    // The deepest node is still at depth 999999, because mirroring swaps sides and not levels.
    ASSERT_TRUE(model.find(std::to_string(NODES)).done);
    EXPECT_EQ(model.currentDepth(), static_cast<std::size_t>(NODES - 1));
    // Copies only the one node at the bottom. The removal from the root then replaces that
    // clipboard with the whole chain, which is why the paste on the empty tree gives all the nodes
    // back.
    ASSERT_TRUE(model.copySubtree().done);
    model.home();
    ASSERT_TRUE(model.removeSubtree().done);
    ASSERT_TRUE(model.paste().done);
    EXPECT_EQ(model.nodeCount(), static_cast<std::uint64_t>(NODES));
    // Takes back the paste, the removal, both conversions and the mirroring. The first removal was
    // already undone, and the mirroring ended its redo.
    while (model.undo().done) {
    }
    EXPECT_EQ(model.height(), static_cast<std::uint64_t>(NODES - 1));
    expectConsistent(model);
}

}  // namespace
