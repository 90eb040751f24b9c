// The keys a terminal's bytes make: the sequences of the cursor and editing
// keys in the spellings terminals use, a lone Esc told from the start of a
// sequence only once no more bytes come, and everything else byte by byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/trees/terminal_screen.h"

namespace {

namespace key = trees::editor::key;

// Every key in `bytes`, the bytes taken as all there is.
std::vector<int> keysOf(const std::string& bytes)
{
    // A fresh decoder for each call keeps bytes left over from one case out of the next.
    trees::editor::KeyDecoder decoder;
    decoder.feed(bytes);
    // Passing true says that nothing more will come, so a trailing Esc or a cut-off sequence also
    // comes out as a key. With false it would stay pending and be missing from the list.
    std::vector<int> keys;
    while (std::optional<int> next = decoder.next(true)) keys.push_back(*next);
    return keys;
}

TEST(KeyDecoder, SequencesAndBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> keys;
    };
    // Several rows end in a plain 'x' to show where a sequence stops: in "\x1b[[Bx" the B must go
    // with the sequence, and after the hundred digits the closing A is swallowed too, giving
    // UNKNOWN and not UP. A control byte is different: "\x1b[1\x03" gives UNKNOWN and then still
    // 3. The UTF-8 row expects 0xC3, so bytes must widen to int as unsigned values.
    const Case cases[] = {
        {"arrows, CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {key::UP, key::DOWN, key::RIGHT, key::LEFT}},
        {"arrows, SS3", "\x1bOA\x1bOD", {key::UP, key::LEFT}},
        {"arrows with a modifier", "\x1b[1;5A\x1b[1;2C", {key::UP, key::RIGHT}},
        {"home and end in every spelling", "\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[F\x1b[4~",
         {key::HOME, key::HOME, key::HOME, key::HOME, key::END, key::END}},
        {"delete", "\x1b[3~", {key::DELETE_KEY}},
        {"page up and down", "\x1b[5~\x1b[6~\x1b[5;5~", {key::PAGE_UP, key::PAGE_DOWN, key::PAGE_UP}},
        {"F1 in every spelling", "\x1bOP\x1b[11~\x1b[1;2P\x1b[[A", {key::F1, key::F1, key::F1, key::F1}},
        {"F10", "\x1b[21~", {key::F10}},
        {"the Linux console's other function keys", "\x1b[[Bx", {key::UNKNOWN, 'x'}},
        {"an unknown sequence is one unknown key", "\x1b[15~x", {key::UNKNOWN, 'x'}},
        {"enter as CR or LF", "\r\n", {key::ENTER, key::ENTER}},
        {"backspace as DEL or BS", std::string("\x7f\x08"), {key::BACKSPACE, key::BACKSPACE}},
        {"control keys as their codes", "\x03\x13\x19\x1a", {3, 0x13, 0x19, 0x1a}},
        {"a lone Esc at the end", "a\x1b", {'a', key::ESCAPE}},
        {"Esc then a letter", "\x1bq", {key::ESCAPE, 'q'}},
        {"Esc Esc", "\x1b\x1b", {key::ESCAPE, key::ESCAPE}},
        {"UTF-8 bytes one by one", "\xc3\xa9", {0xC3, 0xA9}},
        {"a cut-off CSI at the end", "\x1b[1;", {key::UNKNOWN}},
        {"a control byte breaks a CSI", "\x1b[1\x03", {key::UNKNOWN, 3}},
        {"an endless CSI is one unknown key", "\x1b[" + std::string(100, '1') + "Ax", {key::UNKNOWN, 'x'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysOf(c.bytes), c.keys) << c.name;
    }
}

TEST(KeyDecoder, WaitsForTheRestOfASequence)
{
    // One decoder serves the whole test, because what is checked is the state it keeps from one
    // feed to the next.
    trees::editor::KeyDecoder decoder;
    decoder.feed("\x1b");
    // False means more bytes may follow, and an Esc could be the key itself or the start of a
    // sequence, so no key is given yet.
    EXPECT_EQ(decoder.next(false), std::nullopt);
    decoder.feed("[");
    EXPECT_EQ(decoder.next(false), std::nullopt);
    decoder.feed("B");
    // The final byte completes the sequence, and three separate feeds give a single DOWN.
    EXPECT_EQ(decoder.next(false), key::DOWN);
    EXPECT_TRUE(decoder.empty());
    decoder.feed("\x1b");
    // The undecided answer must leave the Esc in the decoder, since the next call has to return it
    // without another feed.
    EXPECT_EQ(decoder.next(false), std::nullopt);
    EXPECT_EQ(decoder.next(true), key::ESCAPE);  // nothing more came
}

TEST(KeyDecoder, WindowsExtendedCodes)
{
    EXPECT_EQ(trees::editor::windowsExtendedKey(72), key::UP);
    EXPECT_EQ(trees::editor::windowsExtendedKey(80), key::DOWN);
    EXPECT_EQ(trees::editor::windowsExtendedKey(75), key::LEFT);
    EXPECT_EQ(trees::editor::windowsExtendedKey(77), key::RIGHT);
    EXPECT_EQ(trees::editor::windowsExtendedKey(71), key::HOME);
    EXPECT_EQ(trees::editor::windowsExtendedKey(83), key::DELETE_KEY);
    EXPECT_EQ(trees::editor::windowsExtendedKey(73), key::PAGE_UP);
    EXPECT_EQ(trees::editor::windowsExtendedKey(81), key::PAGE_DOWN);
    EXPECT_EQ(trees::editor::windowsExtendedKey(59), key::F1);
    EXPECT_EQ(trees::editor::windowsExtendedKey(68), key::F10);
    // A code without a key of its own gives UNKNOWN, even right beside a known one such as 59.
    EXPECT_EQ(trees::editor::windowsExtendedKey(60), key::UNKNOWN);  // F2
}

// ---- The screen for a console without VT sequences ----

TEST(ConsoleSteps, TheSequencesTheScreenWritesBecomeConsoleCalls)
{
    using Kind = trees::editor::ConsoleStep::Kind;
    using trees::editor::ConsoleStep;
    // These helpers fill the fields a step doesn't use with zero or empty text, because the loop
    // below compares all four fields for every kind.
    auto text = [](std::string t) { return ConsoleStep{Kind::Text, 0, 0, std::move(t)}; };
    auto step = [](Kind kind) { return ConsoleStep{kind, 0, 0, {}}; };
    auto move = [](std::size_t row, std::size_t column) { return ConsoleStep{Kind::MoveTo, row, column, {}}; };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ConsoleStep> steps;
    };
    // Positions in the bytes count from 1 and in the steps from 0, so "123;45" becomes 122, 44,
    // and a missing or zero number means the first row or column. Text on both sides of dropped
    // sequences joins into one step. The literal "\x1b" "cb" is split because c and b are hex
    // digits and would be read into the escape. The twenty nines stop growing at 999999, which is
    // row 999998 from 0.
    const Case cases[] = {
        {"a row as the editor draws it",
         "\x1b[?25l" + trees::editor::vt::moveTo(2, 0) + "ab" + std::string(trees::editor::vt::REVERSE) + "c\xc3\xa9" +
             std::string(trees::editor::vt::NORMAL) + "d" + std::string(trees::editor::vt::CLEAR_LINE_END) + "\x1b[?25h",
         {step(Kind::HideCursor), move(2, 0), text("ab"), step(Kind::Reverse), text("c\xc3\xa9"), step(Kind::Normal),
          text("d"), step(Kind::ClearLineEnd), step(Kind::ShowCursor)}},
        {"home, and the screen cleared", "\x1b[H\x1b[2J\x1b[0K", {move(0, 0), step(Kind::ClearScreen), step(Kind::ClearLineEnd)}},
        {"a move far down", "\x1b[123;45H", {move(122, 44)}},
        {"empty and zero parameters", "\x1b[m\x1b[;5H\x1b[0;0H", {step(Kind::Normal), move(0, 4), move(0, 0)}},
        {"others are dropped", "a\x1b[1m\x1b[?1049h\x1b[2K\x1b" "cb", {text("ab")}},
        {"a sequence cut off at the end goes", "x\x1b[12", {text("x")}},
        {"a lone Esc at the end goes", "x\x1b", {text("x")}},
        {"a huge parameter stays bounded", "\x1b[99999999999999999999;1H", {move(99999 * 10 + 9 - 1, 0)}},
    };
    for (const Case& c : cases) {
        const std::vector<ConsoleStep> steps = trees::editor::consoleSteps(c.bytes);
        // The loop indexes the expected steps by the actual count, so a differing size has to end
        // the test here before it reads past the end.
        ASSERT_EQ(steps.size(), c.steps.size()) << c.name;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Comparing field by field lets a failure name the field and the step that differ.
            EXPECT_EQ(steps[i].kind, c.steps[i].kind) << c.name << ", step " << i;
            EXPECT_EQ(steps[i].text, c.steps[i].text) << c.name << ", step " << i;
            EXPECT_EQ(steps[i].row, c.steps[i].row) << c.name << ", step " << i;
            EXPECT_EQ(steps[i].column, c.steps[i].column) << c.name << ", step " << i;
        }
    }
}

}  // namespace
