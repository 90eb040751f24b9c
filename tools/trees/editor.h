#pragma once
// Trees' screen and keys over the editing model: what each key does, and
// the screen that shows it (a header line, the drawing, a message line and
// a line of the main keys), as rows of text that the terminal then shows.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/trees/edit_model.h"
#include "tools/trees/tree_view.h"
#include "tools/trees/terminal_screen.h"

namespace trees::editor {

// One row of the screen: its text, and the part of it (bytes) shown in
// reverse video, if any.
struct ScreenRow {
    std::string text;
    std::size_t reverseStart = 0;
    std::size_t reverseEnd = 0;
};

struct Frame {
    std::vector<ScreenRow> rows;
    std::size_t messageRow = 0;
    std::optional<std::size_t> cursorColumn;  // on the message line while a value is typed
};

// What the program around the editor is to do after a key.
enum class EditorRequest { None, Suspend, Quit };

class Editor {
public:
    Editor(EditModel model, std::string fileName);

    EditorRequest handleKey(int key);
    // The screen for a window of `size`; lays out only what the window shows.
    Frame frame(ScreenSize size);

    void setMessage(std::string message) { message_ = std::move(message); }
    const EditModel& model() const { return model_; }

private:
    enum class Mode { Keys, Typing, Quitting, Help };
    enum class Typed { Left, Right, Root, Edit, Find };

    EditorRequest normalKey(int key);
    EditorRequest typingKey(int key);
    EditorRequest quittingKey(int key);
    EditorRequest helpKey(int key);
    void helpFrame(Frame& frame, std::size_t rows);
    void startTyping(Typed what, std::string prefill);
    void report(const Outcome& outcome) { message_ = outcome.message; }
    void afterChange();
    std::string header() const;
    void drawTree(Frame& frame, std::size_t firstRow, std::size_t rows, std::size_t columns);
    void drawSideways(std::vector<ScreenRow>& rows, std::size_t height, std::size_t columns);
    void save();

    EditModel model_;
    ViewStyle style_;
    std::string fileName_;
    Mode mode_ = Mode::Keys;
    Typed typed_ = Typed::Edit;
    std::string line_;  // the value being typed
    std::size_t cursor_ = 0;  // where in it the typing goes on: a byte that begins a character, or its end
    std::string message_;
    std::optional<std::string> lastFind_;
    bool sideways_ = false;  // asked for with v

    // The sideways view: the node on its first line, and the current node's
    // row when the screen was last drawn (kept across changes).
    const EditorNode* top_ = nullptr;
    std::size_t topDepth_ = 0;
    std::size_t currentRow_ = 0;
    bool topStale_ = true;
    std::size_t topDownFirst_ = 0;  // the first line of the top-down drawing shown

    // The help screen in a window too short for it: its first line shown,
    // and how far it scrolls (both as the last screen drawn found them).
    std::size_t helpFirst_ = 0;
    std::size_t helpPage_ = 0;  // lines a page shows; 0 while the help fits
    std::size_t helpLast_ = 0;  // the first line of the last page
};

// The bytes that show `frame` on a terminal: every row from its start, cut
// to `columns`, no control byte of a label raw.
std::string renderFrame(const Frame& frame, std::size_t columns);

}  // namespace trees::editor
