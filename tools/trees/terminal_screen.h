#pragma once
// A full-screen terminal for an interactive program, with no terminal
// library: raw keys, the alternate screen, cursor moves and reverse video
// by VT sequences, the window's size, and the terminal put back on every way
// out. On Windows the console with virtual-terminal sequences where it takes
// them, else the console's own calls, with _getch's keys.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trees::editor {

// Keys as the screen reads them: a byte of what was typed (a letter, a
// control key 1 to 31, each byte of a UTF-8 character by itself), or one of
// these for a key that sends a sequence, or for what happened meanwhile.
namespace key {
inline constexpr int UP = 0x100;
inline constexpr int DOWN = 0x101;
inline constexpr int LEFT = 0x102;
inline constexpr int RIGHT = 0x103;
inline constexpr int HOME = 0x104;
inline constexpr int END = 0x105;
inline constexpr int DELETE_KEY = 0x106;
inline constexpr int BACKSPACE = 0x107;  // 127 and 8 alike
inline constexpr int ENTER = 0x108;      // carriage return and line feed alike
inline constexpr int ESCAPE = 0x109;     // a lone Esc
inline constexpr int RESIZED = 0x10A;    // the window's size changed
inline constexpr int REDRAW = 0x10B;     // the screen must be drawn afresh (after fg)
inline constexpr int UNKNOWN = 0x10C;    // a sequence of a key that means nothing here
inline constexpr int PAGE_UP = 0x10D;
inline constexpr int PAGE_DOWN = 0x10E;
inline constexpr int F1 = 0x10F;
inline constexpr int F10 = 0x110;
inline constexpr int END_OF_INPUT = -1;
// Not a key: a hang-up or TERM came (or the console was closed), and the
// program is to end once it has kept what it must (see endingSignal()).
inline constexpr int ENDING = 0x1F0;

constexpr int ctrl(char letter) { return letter & 0x1F; }
}  // namespace key

// Turns the bytes a terminal sends into keys: escape sequences of the
// cursor and editing keys in their usual spellings (CSI and SS3, with or
// without modifiers), anything else byte by byte.
class KeyDecoder {
public:
    void feed(std::string_view bytes) { pending_.append(bytes); }
    // The next key; nothing while the bytes so far may be the start of a
    // sequence, unless `complete` says no more are coming soon (then an Esc
    // that begins no sequence is a lone Esc).
    std::optional<int> next(bool complete);
    bool empty() const { return pending_.empty(); }

private:
    std::string pending_;
    bool skipping_ = false;
};

// The key that _getch's second code means after a 0 or 224 prefix.
int windowsExtendedKey(int code);

struct ScreenSize {
    std::size_t rows = 24;
    std::size_t columns = 80;
};

// The VT sequences the screen writes; nothing else writes one.
namespace vt {
std::string moveTo(std::size_t row, std::size_t column);  // both from 0
inline constexpr char REVERSE[] = "\x1b[7m";
inline constexpr char NORMAL[] = "\x1b[0m";
inline constexpr char CLEAR_LINE_END[] = "\x1b[K";
inline constexpr char CLEAR_SCREEN[] = "\x1b[2J";
inline constexpr char CURSOR_HOME[] = "\x1b[H";
inline constexpr char HIDE_CURSOR[] = "\x1b[?25l";
inline constexpr char SHOW_CURSOR[] = "\x1b[?25h";
inline constexpr char ALTERNATE_SCREEN[] = "\x1b[?1049h";
inline constexpr char MAIN_SCREEN[] = "\x1b[?1049l";

// Sequences one after another, as one constant (a signal handler writes it
// with one call).
template <std::size_t... Sizes>
constexpr std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> joined(const char (&... parts)[Sizes])
{
    std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> all{};
    std::size_t at = 0;
    auto append = [&](const char* part, std::size_t size) {
        for (std::size_t i = 0; i + 1 < size; ++i) all[at++] = part[i];
    };
    (append(parts, Sizes), ...);
    return all;
}
}  // namespace vt

// The screen's bytes as steps for a console that takes no VT sequences (a
// Windows console without virtual-terminal processing): the text, and the
// sequences this layer writes (cursor moves, reverse video and back, the
// line's or the screen's clearing, the cursor shown or hidden) as the
// console's own calls do them. Any other sequence is dropped, as is one cut
// off at the end.
struct ConsoleStep {
    enum class Kind { Text, MoveTo, Reverse, Normal, ClearLineEnd, ClearScreen, ShowCursor, HideCursor };
    Kind kind = Kind::Text;
    std::size_t row = 0;  // MoveTo, both from 0
    std::size_t column = 0;
    std::string text;  // Text: UTF-8

    bool operator==(const ConsoleStep&) const = default;
};
std::vector<ConsoleStep> consoleSteps(std::string_view bytes);

// The terminal held in raw mode on the alternate screen while it lives.
// Only one at a time. A signal that ends the program (a fault's included)
// puts the terminal back first, with calls a handler may make; Ctrl-Z (or a
// stop signal) puts it back, stops, and takes it up again after fg, when the
// next read says REDRAW. A hang-up or TERM (on Windows, the console's close,
// log-off and shut-down events) does not end the program there: the next
// read says ENDING (a call that waits meanwhile gives up), so that the
// program can keep its work first and then end as that signal would have.
class TerminalScreen {
public:
    // Whether standard input and output are both a terminal (a console).
    static bool available();

    TerminalScreen();
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // The window's size; never 0 in either direction.
    ScreenSize size() const;

    // Waits for the next key (see key::).
    int readKey();
    // Whether a key is there already, so that drawing can wait until the
    // keys typed ahead (or pasted) are taken.
    bool keyWaiting();

    // Output, sent at flush().
    void write(std::string_view bytes) { out_.append(bytes); }
    void flush();

    // After ENDING: the signal that came (SIGHUP or SIGTERM), to be raised
    // again once the screen is gone; 0 for a closed console, which ends the
    // program when the handler returns.
    int endingSignal() const;

    // Stops the program as Ctrl-Z does (where the shell can take it back);
    // false where it cannot be stopped.
    bool suspend();

private:
    void enter();
    void leave();

    std::string out_;
    KeyDecoder decoder_;
    std::optional<int> peeked_;
    mutable ScreenSize shownSize_;  // as size() last told it (Windows: the size polled against it)
};

}  // namespace trees::editor
