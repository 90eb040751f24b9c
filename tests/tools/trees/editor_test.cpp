// Trees' keys and screen over the editing model, with no terminal: the help
// screen that scrolls in a short window, and a value edited on the message
// line with the cursor keys, UTF-8 characters kept whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/trees/editor.h"
#include "treelib/notation/tree_notation.h"

namespace {

using trees::editor::EditModel;
using trees::editor::Editor;
using trees::editor::Frame;
using trees::editor::ScreenSize;
namespace key = trees::editor::key;

Editor newEditor(bool strings = false)
{
    return Editor(EditModel(strings ? trees::KIND_PLAIN_STRINGS : trees::KIND_NUMBERS), "Tree1.tre");
}

void press(Editor& editor, const std::vector<int>& keys)
{
    for (int k : keys) editor.handleKey(k);
}

std::string rowText(Editor& editor, ScreenSize size, std::size_t row) { return editor.frame(size).rows[row].text; }

// ---- The help screen ----

std::string pageLine(std::size_t first, std::size_t last, std::size_t count)
{
    return "Up Down PgUp PgDn scroll, any other key goes back (" + std::to_string(first) + "-" +
           std::to_string(last) + " of " + std::to_string(count) + ")";
}

TEST(EditorHelp, AWindowThatHoldsItShowsItAllAndAnyKeyGoesBack)
{
    const std::size_t lines = Editor::helpLines().size();
    const ScreenSize tall{lines + 1, 80};
    Editor editor = newEditor();
    editor.handleKey(key::F1);
    const Frame help = editor.frame(tall);
    EXPECT_EQ(help.rows.front().text, "Trees: the keys");
    EXPECT_EQ(help.rows.back().text, "Any key goes back.");
    editor.handleKey(key::DOWN);  // nothing to scroll: it goes back
    EXPECT_EQ(rowText(editor, tall, 0).substr(0, 37), "Tree1.tre: kind 1277 (numbers), empty");
}

TEST(EditorHelp, AShortWindowScrollsItAndAnyOtherKeyGoesBack)
{
    const std::vector<std::string> lines = Editor::helpLines();
    const std::size_t count = lines.size();
    const ScreenSize small{10, 80};
    Editor editor = newEditor();
    editor.handleKey('?');
    Frame help = editor.frame(small);
    EXPECT_EQ(help.rows[0].text, "Trees: the keys");
    EXPECT_EQ(help.rows[9].text, pageLine(1, 9, count));

    press(editor, {key::DOWN, key::DOWN});
    help = editor.frame(small);
    EXPECT_EQ(help.rows[0].text, lines[2]);
    EXPECT_EQ(help.rows[9].text, pageLine(3, 11, count));

    // Past the end the last page stays, with the last line of the help on it.
    for (std::size_t i = 0; i < count; ++i) editor.handleKey(key::PAGE_DOWN);
    editor.handleKey(key::DOWN);
    help = editor.frame(small);
    EXPECT_EQ(help.rows[8].text, lines.back());
    EXPECT_EQ(help.rows[9].text, pageLine(count - 8, count, count));

    press(editor, {key::PAGE_UP, key::UP});
    EXPECT_EQ(rowText(editor, small, 9), pageLine(count - 18, count - 10, count));
    for (std::size_t i = 0; i < count; ++i) editor.handleKey(key::PAGE_UP);
    EXPECT_EQ(rowText(editor, small, 0), "Trees: the keys");

    // A resize is no key: the help stays, its page fitted to the new size.
    editor.handleKey(key::RESIZED);
    EXPECT_EQ(rowText(editor, {3, 80}, 2), pageLine(1, 2, count));
    editor.handleKey('x');
    EXPECT_EQ(rowText(editor, small, 0).substr(0, 37), "Tree1.tre: kind 1277 (numbers), empty");

    // Shown again, it starts at its top.
    press(editor, {'?'});
    editor.frame(small);
    press(editor, {key::PAGE_DOWN});
    editor.frame(small);
    press(editor, {key::ESCAPE, '?'});
    EXPECT_EQ(rowText(editor, small, 0), "Trees: the keys");
}

TEST(EditorHelp, AOneRowWindowShowsOneLineAtATime)
{
    const std::vector<std::string> lines = Editor::helpLines();
    Editor editor = newEditor();
    editor.handleKey('?');
    EXPECT_EQ(rowText(editor, {1, 10}, 0), "Trees: the keys");
    editor.handleKey(key::DOWN);
    editor.handleKey(key::DOWN);
    EXPECT_EQ(rowText(editor, {1, 10}, 0), lines[2]);
}

// Every key of the table is on the help screen with its names and words, in
// the section of the place it works in, and on no more than one line.
TEST(EditorHelp, ListsEveryKeyOfTheTable)
{
    const std::vector<std::string> lines = Editor::helpLines();
    for (const Editor::Key& row : Editor::keys()) {
        std::string names;
        for (int code : row.codes) {
            if (code == 0) break;
            names += (names.empty() ? "" : ", ") + Editor::keyName(code);
        }
        std::size_t found = 0;
        for (const std::string& line : lines) {
            if (line.rfind("  " + names + " ", 0) == 0 && line.ends_with(row.does)) ++found;
        }
        EXPECT_EQ(found, 1u) << names << ": " << row.does;
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

// A code works in one row at most in each place: another row for it would
// never be reached.
TEST(EditorKeys, NoCodeTwiceInOnePlace)
{
    for (unsigned place : {Editor::TREE, Editor::LINE, Editor::QUESTION, Editor::HELP}) {
        std::vector<int> seen;
        for (const Editor::Key& row : Editor::keys()) {
            if ((row.places & place) == 0) continue;
            for (int code : row.codes) {
                if (code == 0) break;
                EXPECT_EQ(std::count(seen.begin(), seen.end(), code), 0) << Editor::keyName(code);
                seen.push_back(code);
            }
        }
    }
}

TEST(EditorKeys, Names)
{
    const std::pair<int, const char*> names[] = {
        {key::UP, "Up"}, {key::PAGE_DOWN, "PgDn"}, {key::F1, "F1"}, {key::F10, "F10"}, {' ', "Space"},
        {key::ctrl('s'), "Ctrl-S"}, {key::ctrl('a'), "Ctrl-A"}, {'G', "G"}, {'/', "/"}, {key::ESCAPE, "Esc"},
    };
    for (const auto& [code, name] : names) EXPECT_EQ(Editor::keyName(code), name);
}

// The README's tables of keys say what the editor's table says: a row for
// each key, in its order, letters in backquotes.
TEST(EditorKeys, TheReadmeListsTheSameKeys)
{
    std::ifstream readme(TREES_README);
    ASSERT_TRUE(readme) << TREES_README;
    std::vector<std::string> lines;
    for (std::string line; std::getline(readme, line);) lines.push_back(line);
    std::size_t at = 0;
    std::string wanted;
    for (const Editor::Key& row : Editor::keys()) {
        std::string names;
        for (int code : row.codes) {
            if (code == 0) break;
            const std::string name = Editor::keyName(code);
            names += (names.empty() ? "" : ", ") + (name.size() == 1 ? "`" + name + "`" : name);
        }
        const std::string line = "| " + names + " | " + std::string(row.does) + " |";
        wanted += line + "\n";
        const auto found = std::find(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), line);
        EXPECT_NE(found, lines.end()) << "not in the README after line " << at << ": " << line;
        if (found != lines.end()) at = static_cast<std::size_t>(found - lines.begin());
    }
    if (HasFailure()) ADD_FAILURE() << "the rows, in order:\n" << wanted;
}

// The bottom line: save, quit and help first, then the other keys whole as
// far as the width goes.
TEST(EditorKeys, BottomLineShowsSaveQuitAndHelpFirst)
{
    struct Case {
        std::size_t columns;
        const char* line;
    };
    const Case cases[] = {
        {80, "w save  q quit  ? help  arrows move  l r add  Enter edit  d cut  c copy  p paste"},
        {79, "w save  q quit  ? help  arrows move  l r add  Enter edit  d cut  c copy"},
        {22, "w save  q quit  ? help"},
        {21, "w save  q quit"},
        {5, ""},
    };
    for (const Case& c : cases) {
        Editor editor = newEditor();
        EXPECT_EQ(rowText(editor, {24, c.columns}, 23), c.line) << c.columns;
    }
    // While a value is typed, the keys of the line.
    Editor editor = newEditor();
    editor.handleKey(key::ENTER);
    EXPECT_EQ(rowText(editor, {24, 80}, 23), "Enter takes it  Esc cancels  Ctrl-U Ctrl-K cut");
}

// ---- A value typed on the message line ----

struct ValueEdit {
    const char* name;
    bool strings;
    std::vector<int> keys;  // after Enter on the empty tree, before the Enter that takes the value
    const char* root;       // the root's value then; "" when none was made
};

// Text keys and cursor keys in one script: a text is typed byte by byte.
std::vector<int> script(std::initializer_list<std::variant<std::string_view, int>> parts)
{
    std::vector<int> keys;
    for (const auto& part : parts) {
        if (const int* k = std::get_if<int>(&part)) {
            keys.push_back(*k);
        } else {
            for (char c : std::get<std::string_view>(part)) keys.push_back(static_cast<unsigned char>(c));
        }
    }
    return keys;
}

class EditorValue : public ::testing::TestWithParam<ValueEdit> {};

TEST_P(EditorValue, TheCursorKeysEditItInPlace)
{
    const ValueEdit& edit = GetParam();
    Editor editor = newEditor(edit.strings);
    editor.handleKey(key::ENTER);
    press(editor, edit.keys);
    editor.handleKey(key::ENTER);
    const trees::editor::EditorNode* root = editor.model().root();
    if (*edit.root == '\0') {
        EXPECT_EQ(root, nullptr);
        return;
    }
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(editor.model().valueText(*root), edit.root);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorValue,
    ::testing::Values(
        ValueEdit{"insert_after_left", false, script({"12", key::LEFT, "3"}), "132"},
        ValueEdit{"home_then_type", false, script({"45", key::HOME, "-"}), "-45"},
        ValueEdit{"end_after_home", false, script({"45", key::HOME, key::END, "6"}), "456"},
        ValueEdit{"right_moves_back", false, script({"123", key::HOME, key::RIGHT, key::RIGHT, "9"}), "1293"},
        ValueEdit{"delete_at_cursor", false, script({"123", key::HOME, key::DELETE_KEY}), "23"},
        ValueEdit{"backspace_before_cursor", false, script({"123", key::LEFT, key::BACKSPACE}), "13"},
        ValueEdit{"nothing_before_the_start", false, script({"7", key::HOME, key::BACKSPACE, key::LEFT}), "7"},
        ValueEdit{"nothing_after_the_end", false, script({"7", key::DELETE_KEY, key::RIGHT, "8"}), "78"},
        ValueEdit{"a_number_made_out_of_range_is_not_taken", false,
                  script({"147483647", key::HOME, "3"}), ""},
        ValueEdit{"utf8_left_over_a_whole_character", true, script({"a\xc3\xa9" "b", key::LEFT, key::LEFT, "x"}),
                  "ax\xc3\xa9" "b"},
        ValueEdit{"utf8_delete_takes_the_whole_character", true,
                  script({"a\xe2\x82\xac" "b", key::HOME, key::RIGHT, key::DELETE_KEY}), "ab"},
        ValueEdit{"utf8_backspace_takes_the_whole_character", true,
                  script({"\xf0\x9f\x8c\xb3z", key::LEFT, key::BACKSPACE}), "z"},
        ValueEdit{"utf8_typed_before_text_stays_whole", true,
                  script({"b", key::HOME, "\xc3\xa9", key::LEFT, key::RIGHT, "c"}), "\xc3\xa9" "cb"},
        ValueEdit{"up_and_down_are_no_part_of_a_value", true, script({"ab", key::UP, key::DOWN, "c"}), "abc"}),
    [](const ::testing::TestParamInfo<ValueEdit>& param) { return std::string(param.param.name); });

// An old value edited: it starts selected, so that typing replaces it and
// the cursor keys keep it; a character is a letter with its combining marks.
struct OldValueEdit {
    const char* name;
    bool strings;
    const char* old;
    std::vector<int> keys;  // after Enter on the root, before the Enter that takes the value
    const char* root;
};

class EditorOldValue : public ::testing::TestWithParam<OldValueEdit> {};

TEST_P(EditorOldValue, StartsSelected)
{
    const OldValueEdit& edit = GetParam();
    Editor editor = newEditor(edit.strings);
    press(editor, script({key::ENTER, edit.old, key::ENTER, key::ENTER}));
    press(editor, edit.keys);
    editor.handleKey(key::ENTER);
    ASSERT_NE(editor.model().root(), nullptr);
    EXPECT_EQ(editor.model().valueText(*editor.model().root()), edit.root);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorOldValue,
    ::testing::Values(
        OldValueEdit{"typing_replaces_it", false, "1", script({"5"}), "5"},
        OldValueEdit{"backspace_clears_it", false, "123", script({key::BACKSPACE, "4"}), "4"},
        OldValueEdit{"delete_clears_it", false, "123", script({key::DELETE_KEY, "4"}), "4"},
        OldValueEdit{"right_keeps_it_and_goes_to_its_end", false, "12", script({key::RIGHT, "3"}), "123"},
        OldValueEdit{"left_keeps_it_and_goes_to_its_start", false, "12", script({key::LEFT, "3"}), "312"},
        OldValueEdit{"ctrl_a_and_ctrl_e", false, "5", script({key::ctrl('a'), "1", key::ctrl('e'), "2"}), "152"},
        OldValueEdit{"ctrl_k_cuts_to_the_end", false, "1234", script({key::HOME, key::RIGHT, key::ctrl('k')}), "1"},
        OldValueEdit{"ctrl_u_cuts_to_the_start", false, "1234", script({key::END, key::LEFT, key::ctrl('u')}), "4"},
        OldValueEdit{"enter_keeps_it", false, "77", {}, "77"},
        OldValueEdit{"left_over_a_letter_and_its_accent", true, "ae\xcc\x81", script({key::END, key::LEFT, "x"}),
                     "axe\xcc\x81"},
        OldValueEdit{"backspace_takes_the_accent_with_its_letter", true, "ae\xcc\x81",
                     script({key::END, key::BACKSPACE}), "a"},
        OldValueEdit{"delete_takes_the_letter_with_its_accents", true, "e\xcc\x81\xcc\xa3z",
                     script({key::HOME, key::DELETE_KEY}), "z"},
        OldValueEdit{"right_over_two_marks", true, "e\xcc\x81\xcc\xa3z", script({key::HOME, key::RIGHT, "y"}),
                     "e\xcc\x81\xcc\xa3yz"},
        OldValueEdit{"a_lone_mark_is_a_character", true, "\xcc\x81z", script({key::HOME, key::DELETE_KEY}), "z"}),
    [](const ::testing::TestParamInfo<OldValueEdit>& param) { return std::string(param.param.name); });

// A value refused stays in the line, the cursor at the fault, and is
// taken once mended.
TEST(EditorValueLine, ARefusedValueStaysWithTheCursorAtTheFault)
{
    Editor editor = newEditor();
    press(editor, script({key::ENTER, "12x4", key::ENTER}));
    EXPECT_EQ(editor.model().root(), nullptr);
    Frame frame = editor.frame({24, 80});
    EXPECT_EQ(frame.rows[frame.messageRow].text, "Root: 12x4");
    EXPECT_EQ(frame.cursorColumn, 8u);
    EXPECT_EQ(frame.rows[23].text, "12x4 is not a number");
    press(editor, script({key::DELETE_KEY, "3", key::ENTER}));
    ASSERT_NE(editor.model().root(), nullptr);
    EXPECT_EQ(editor.model().valueText(*editor.model().root()), "1234");
}

// The status line at any width: "modified" whole, the depth and the end of
// the way from the root, the rest as far as it goes.
TEST(EditorStatus, KeepsModifiedAndTheWaysEnd)
{
    Editor editor(EditModel(trees::KIND_NUMBERS), "a-long-name-for-a-tree-file.tre");
    press(editor, script({key::ENTER, "1", key::ENTER}));
    for (int i = 0; i < 30; ++i) press(editor, script({'l', "2", key::ENTER}));
    press(editor, script({'r', "3", key::ENTER}));
    struct Case {
        std::size_t columns;
        const char* line;
    };
    const Case cases[] = {
        {140, "a-long-name-for-a-tree-file.tre: kind 1277 (numbers), 32 nodes, height 31, modified                 "
              "depth 31 LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLR"},
        {100, "a-long-name-for-a-tree-file.tre: kind 1277 (numbers), 32 nodes, heigh>, modified  depth 31 <LLLLLLLR"},
        {80, "a-long-name-for-a-tree-file.tre: kind 1277 (numbe>, modified  depth 31 <LLLLLLLR"},
        {30, "modified  depth 31 <LLLLLLLLLR"},
        {12, "modified"},
        {8, "modified"},
        {5, "*"},
    };
    for (const Case& c : cases) EXPECT_EQ(rowText(editor, {24, c.columns}, 0), c.line) << c.columns;
}

TEST(EditorValueLine, EscCancelsAndEnterTakesAfterCursorMoves)
{
    Editor editor = newEditor();
    press(editor, script({key::ENTER, "5", key::ENTER}));
    press(editor, script({'e', key::HOME, "9", key::ESCAPE}));
    EXPECT_EQ(editor.model().valueText(*editor.model().root()), "5");
    press(editor, script({'e', key::HOME, "9", key::ENTER}));
    EXPECT_EQ(editor.model().valueText(*editor.model().root()), "95");
}

// The cursor stands where the typing goes on; in a value too long for the
// line, the part before the cursor that fits shows, and the rest after it.
TEST(EditorValueLine, TheCursorStaysOnTheScreen)
{
    Editor editor = newEditor(true);
    press(editor, script({key::ENTER, "abc\xc3\xa9" "f"}));
    Frame frame = editor.frame({24, 80});
    EXPECT_EQ(frame.rows[frame.messageRow].text, "Root: abc\xc3\xa9" "f");
    EXPECT_EQ(frame.cursorColumn, 11u);
    press(editor, {key::LEFT, key::LEFT});
    frame = editor.frame({24, 80});
    EXPECT_EQ(frame.cursorColumn, 9u);  // on the é, one column wide

    Editor longer = newEditor(true);
    const std::string value = "0123456789abcdefghij0123456789";
    press(longer, script({key::ENTER, value}));
    frame = longer.frame({24, 20});  // 13 columns for the value, and the cursor's own
    EXPECT_EQ(frame.rows[frame.messageRow].text, "Root: hij0123456789");
    EXPECT_EQ(frame.cursorColumn, 19u);
    longer.handleKey(key::HOME);
    frame = longer.frame({24, 20});
    EXPECT_EQ(frame.rows[frame.messageRow].text, "Root: " + value);
    EXPECT_EQ(frame.cursorColumn, 6u);
    for (int i = 0; i < 20; ++i) longer.handleKey(key::RIGHT);
    frame = longer.frame({24, 20});
    EXPECT_EQ(frame.rows[frame.messageRow].text, "Root: 789abcdefghij0123456789");
    EXPECT_EQ(frame.cursorColumn, 19u);
}

}  // namespace
