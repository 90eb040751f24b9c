// Trees' keys and screen over the editing model, with no terminal: the help
// screen that scrolls in a short window, and a value edited on the message
// line with the cursor keys, UTF-8 characters kept whole.

#include <gtest/gtest.h>

#include <string>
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

TEST(EditorHelp, AWindowThatHoldsItShowsItAllAndAnyKeyGoesBack)
{
    Editor editor = newEditor();
    editor.handleKey('?');
    const Frame help = editor.frame({24, 80});
    EXPECT_EQ(help.rows.front().text, "Trees: the keys");
    EXPECT_EQ(help.rows.back().text, "Any key goes back.");
    editor.handleKey(key::DOWN);  // nothing to scroll: it goes back
    EXPECT_EQ(rowText(editor, {24, 80}, 0), "Tree1.tre: kind 1277 (numbers), empty");
}

TEST(EditorHelp, AShortWindowScrollsItAndAnyOtherKeyGoesBack)
{
    const ScreenSize small{10, 80};
    Editor editor = newEditor();
    editor.handleKey('?');
    Frame help = editor.frame(small);
    EXPECT_EQ(help.rows[0].text, "Trees: the keys");
    EXPECT_EQ(help.rows[9].text, "Up Down PgUp PgDn scroll, any other key goes back (1-9 of 23)");

    press(editor, {key::DOWN, key::DOWN});
    help = editor.frame(small);
    EXPECT_EQ(help.rows[0].text.substr(0, 11), "  Up / Down");
    EXPECT_EQ(help.rows[9].text, "Up Down PgUp PgDn scroll, any other key goes back (3-11 of 23)");

    // Past the end the last page stays, with the last line of the help on it.
    press(editor, {key::PAGE_DOWN, key::PAGE_DOWN, key::PAGE_DOWN, key::DOWN});
    help = editor.frame(small);
    EXPECT_EQ(help.rows[8].text, "the cursor. Numbers from -2147483648 to 2147483647.");
    EXPECT_EQ(help.rows[9].text, "Up Down PgUp PgDn scroll, any other key goes back (15-23 of 23)");

    press(editor, {key::PAGE_UP, key::UP});
    EXPECT_EQ(rowText(editor, small, 9), "Up Down PgUp PgDn scroll, any other key goes back (5-13 of 23)");
    press(editor, {key::PAGE_UP, key::PAGE_UP});
    EXPECT_EQ(rowText(editor, small, 0), "Trees: the keys");

    // A resize is no key: the help stays, its page fitted to the new size.
    editor.handleKey(key::RESIZED);
    EXPECT_EQ(rowText(editor, {3, 80}, 2), "Up Down PgUp PgDn scroll, any other key goes back (1-2 of 23)");
    editor.handleKey('x');
    EXPECT_EQ(rowText(editor, small, 0), "Tree1.tre: kind 1277 (numbers), empty");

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
    Editor editor = newEditor();
    editor.handleKey('?');
    EXPECT_EQ(rowText(editor, {1, 10}, 0), "Trees: the keys");
    editor.handleKey(key::DOWN);
    editor.handleKey(key::DOWN);
    EXPECT_EQ(rowText(editor, {1, 10}, 0), "  Up / Down       to the parent / to the left child, else the right child");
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
