/*
 * Starts the tree programs as child processes and judges them by the screen their output would
 * draw. A test usually makes its tree file first, then starts a ChildProcess from the terminal
 * options, sends it key bytes and waits for text to appear. Each check during a wait replays the
 * bytes it is handed through a new VirtualScreen, so no screen state carries over between checks.
 * The helpers for making and listing trees run their program to its end before they return.
 */
#pragma once
// Trees on a pseudo-terminal, for the tests that drive it: the screen a
// terminal shows after what the program wrote, Trees started in a folder,
// waits for what the screen shows, and the trees that files hold as
// TreeShow --list prints them. TREES_BIN_DIR names the programs' folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace trees::testing {

// Each constant is one of the spellings terminals send for the key, as bytes to write to the
// program's input.
inline constexpr std::string_view UP = "\x1b[A";
inline constexpr std::string_view DOWN = "\x1b[B";
inline constexpr std::string_view RIGHT = "\x1b[C";
inline constexpr std::string_view LEFT = "\x1b[D";
inline constexpr std::string_view END = "\x1b[F";
inline constexpr std::string_view HOME = "\x1b[H";
inline constexpr std::string_view DELETE = "\x1b[3~";
inline constexpr std::string_view PAGE_UP = "\x1b[5~";
inline constexpr std::string_view PAGE_DOWN = "\x1b[6~";
inline constexpr std::string_view F1 = "\x1bOP";
inline constexpr std::string_view F10 = "\x1b[21~";

// Wrapping the macro in std::string makes the + join text, which two plain literals could not do.
inline std::string program(const std::string& name) { return std::string(TREES_BIN_DIR) + "/" + name; }

// The screen a terminal shows after the bytes the program wrote: enough of
// the sequences Trees uses (cursor moves, clearing, reverse video, the
// alternate screen) to tell what stands where.
class VirtualScreen {
public:
    // Replays all the bytes in one pass. The grid never scrolls or wraps: what falls outside it is
    // dropped.
    explicit VirtualScreen(std::string_view bytes, std::size_t rows = 24, std::size_t columns = 80)
        : rows_(rows), columns_(columns), cells_(rows, std::vector<Cell>(columns))
    {
        // The step differs by case, one byte for text and a whole sequence at once, so the loop
        // header has no increment.
        for (std::size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                // Finds the final byte, the first in 0x40 to 0x7E. For "\x1b[2;1H" the parameters
                // are "2;1" and the final byte is H.
                std::size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
                // The output so far may end inside a sequence; the screen then stays as the last
                // complete one left it.
                if (j == bytes.size()) break;
                sequence(bytes.substr(i + 2, j - i - 2), bytes[j]);
                i = j + 1;
                continue;
            }
            if (c == '\r') {
                column_ = 0;
            } else if (c == '\n') {
                // A line feed keeps the column, and on the bottom row it does nothing.
                if (row_ + 1 < rows_) ++row_;
            } else if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {
                // A UTF-8 continuation byte joins the cell its lead byte went into, one to the
                // left because the column has already moved on. So C3 A9 fills one column.
                if (column_ > 0 && row_ < rows_ && column_ - 1 < columns_) cells_[row_][column_ - 1].text += c;
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                // The column advances even past the right edge, so overlong text is lost there and
                // doesn't overwrite the last cell.
                if (row_ < rows_ && column_ < columns_) cells_[row_][column_] = {std::string(1, c), reverse_};
                ++column_;
            }
            ++i;
        }
    }

    // The row must be below the grid's height, as it isn't checked. Unwritten cells read as
    // spaces, and trailing spaces go, written ones included.
    std::string row(std::size_t r) const
    {
        std::string text;
        for (const Cell& cell : cells_[r]) text += cell.text.empty() ? " " : cell.text;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // What stands in reverse video, all rows together.
    std::string highlighted() const
    {
        // Nothing separates the rows, so "ab" and "cd" highlighted on two rows give "abcd".
        std::string text;
        for (const auto& line : cells_)
            for (const Cell& cell : line)
                if (cell.reverse) text += cell.text;
        return text;
    }
    bool contains(std::string_view text) const
    {
        // Rows are searched one at a time, so text that runs over two rows isn't found.
        for (std::size_t r = 0; r < rows_; ++r)
            if (row(r).find(text) != std::string::npos) return true;
        return false;
    }
    std::string all() const
    {
        std::string text;
        for (std::size_t r = 0; r < rows_; ++r) text += row(r) + "\n";
        return text;
    }
    bool leftAlternate() const { return leftAlternate_; }
    // Where the cursor stands, row and column from 0.
    std::pair<std::size_t, std::size_t> cursor() const { return {row_, column_}; }

private:
    struct Cell {
        // Empty until something is written after a clear, then one character, possibly of several
        // bytes.
        std::string text;
        bool reverse = false;
    };

    void sequence(std::string_view parameters, char final)
    {
        // Starting with one zero means numbers[0] exists even without parameters: "" gives {0} and
        // ";5" gives {0, 5}.
        std::vector<std::size_t> numbers{0};
        bool privateMode = !parameters.empty() && parameters[0] == '?';
        for (char p : privateMode ? parameters.substr(1) : parameters) {
            if (p == ';')
                numbers.push_back(0);
            else if (p >= '0' && p <= '9')
                numbers.back() = numbers.back() * 10 + static_cast<std::size_t>(p - '0');
        }
        if (privateMode) {
            // Entering the alternate screen blanks the grid, while leaving it only sets the flag,
            // so the last picture can still be read after the program ends.
            if (numbers[0] == 1049 && final == 'h') clear();
            if (numbers[0] == 1049 && final == 'l') leftAlternate_ = true;
            return;
        }
        switch (final) {
        case 'H':
            // Turns positions counted from 1 into indexes from 0: "3;5" gives row 2, column 4. The
            // result may lie outside the grid, which is why writes check their bounds.
            row_ = numbers[0] > 0 ? numbers[0] - 1 : 0;
            column_ = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] - 1 : 0;
            break;
        case 'K':
            if (row_ < rows_)
                for (std::size_t c = column_; c < columns_; ++c) cells_[row_][c] = {};
            break;
        case 'J':
            if (numbers[0] == 2) clear();
            break;
        case 'm':
            // Numbers apply in order, so "0;7" ends in reverse and "7;0" doesn't; others change
            // nothing.
            for (std::size_t n : numbers) reverse_ = n == 7 ? true : n == 0 ? false : reverse_;
            break;
        default: break;
        }
    }
    void clear()
    {
        // The cursor and the reverse state stay as they are; only the cells and the note of having
        // left are reset.
        for (auto& line : cells_)
            for (Cell& cell : line) cell = {};
        leftAlternate_ = false;
    }

    std::size_t rows_;
    std::size_t columns_;
    std::vector<std::vector<Cell>> cells_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    bool reverse_ = false;
    bool leftAlternate_ = false;
};

inline ChildOptions treesOnTerminal(const std::filesystem::path& directory, std::vector<std::string> arguments = {})
{
    ChildOptions options;
    options.program = program("Trees");
    options.arguments = std::move(arguments);
    options.directory = directory;
    options.inputKind = InputKind::Terminal;
    // Twice the 60 seconds that a single wait for the screen is given.
    options.deadline = std::chrono::seconds(120);
    return options;
}

// Waits until the screen (of `rows` by `columns`) satisfies `shown`.
template <class Shown>
bool screenShows(ChildProcess& trees, Shown shown, std::size_t rows = 24, std::size_t columns = 80)
{
    // Testing the drawn screen and not the raw bytes finds text that was written in pieces between
    // cursor moves. The size should match the terminal the program draws for.
    return trees.waitForOutput([&](std::string_view bytes) { return shown(VirtualScreen(bytes, rows, columns)); },
                               std::chrono::seconds(60));
}

inline bool shows(ChildProcess& trees, std::string_view text)
{
    return screenShows(trees, [&](const VirtualScreen& screen) { return screen.contains(text); });
}

// The tree in a file as TreeShow --list prints it, without its line feed.
inline std::string listed(const std::filesystem::path& directory, const std::string& file = "Tree1.tre")
{
    ChildOptions options;
    options.program = program("TreeShow");
    options.arguments = {"--list", file};
    options.directory = directory;
    const ChildRun run = runChild(std::move(options));
    std::string text = run.output;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A tree file from TreeMake's notation.
inline void makeTree(const std::filesystem::path& directory, std::vector<std::string> arguments)
{
    ChildOptions options;
    options.program = program("TreeMake");
    options.arguments = std::move(arguments);
    options.directory = directory;
    // A failed ASSERT returns only from this helper, so the calling test records the failure but
    // runs on.
    ASSERT_EQ(runChild(std::move(options)).end.status, 0);
}

inline bool sameLineDiscipline(int terminal, const termios& before)
{
    // Zeroed so that the comparison reads defined values even if tcgetattr fails.
    termios now{};
    tcgetattr(terminal, &now);
    // Only line input, echo, signal keys, CR translation and flow control count; a difference in
    // other flags goes unnoticed.
    return (now.c_lflag & (ICANON | ECHO | ISIG)) == (before.c_lflag & (ICANON | ECHO | ISIG)) &&
           (now.c_iflag & (ICRNL | IXON)) == (before.c_iflag & (ICRNL | IXON));
}

// Joins keys and plain text into one write: {DOWN, DOWN, "x"} gives seven bytes.
inline std::string keys(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

}  // namespace trees::testing
