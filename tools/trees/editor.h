#pragma once
// Trees' screen and keys over the editing model: what each key does, and
// the screen that shows it (a status line, the drawing, a message line and
// a line of the main keys), as rows of text that the terminal then shows.
//
// Every key is one row of one table (Editor::keys()): where it works, the
// codes that press it, what the help screen says of it, what the bottom line
// shows of it, and its action. The dispatch, the help screen and the bottom
// line all read that table; a new key is a row and its action.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/trees/edit_model.h"
#include "tools/trees/edited_file.h"
#include "tools/trees/tree_view.h"
#include "tools/trees/terminal_screen.h"

namespace trees::editor {

// One row of the screen: its text, and the part of it (bytes) shown in
// reverse video, if any.
struct ScreenRow {
    std::string text;
    std::size_t reverseStart = 0;
    std::size_t reverseEnd = 0;
    bool cutLeft = false;  // the text begins past the row's start: the first column marks it
};

struct Frame {
    std::vector<ScreenRow> rows;
    std::size_t messageRow = 0;
    std::optional<std::size_t> cursorColumn;  // on the message line while a value is typed
    bool clearFirst = false;                  // the whole screen cleared before the rows (Ctrl-L)
};

// What the program around the editor is to do after a key.
enum class EditorRequest { None, Suspend, Quit };

class Editor {
public:
    // Where a key works: on the tree, while a value is typed, at a question,
    // on the help screen; a row may serve several.
    enum Place : unsigned { TREE = 1U, LINE = 2U, QUESTION = 4U, HELP = 8U, ANYWHERE = 15U };

    using Action = EditorRequest (Editor::*)();
    struct Key {
        unsigned places;
        std::array<int, 4> codes;  // 0 ends the list
        unsigned rank;             // the bottom line's order: lower first, the table's order among equals
        std::string_view brief;    // what the bottom line shows of it; empty: nothing
        std::string_view does;     // the help screen's words for it
        Action act;
    };
    // The table of every key.
    static std::span<const Key> keys();
    // How the help screen names a key code: "Up", "Ctrl-S", "F1", "w".
    static std::string keyName(int code);
    // The help screen's lines, as a window of any size pages them.
    static std::vector<std::string> helpLines();

    Editor(EditModel model, std::string fileName);

    EditorRequest handleKey(int key);
    // The screen for a window of `size`; lays out only what the window shows.
    Frame frame(ScreenSize size);

    void setMessage(std::string message) { message_ = std::move(message); }
    const EditModel& model() const { return model_; }
    const std::string& fileName() const { return fileName_; }

    // The faults the file held when it was read: one that is no well-formed
    // tree file is replaced only when the user says so.
    void setFileFaults(std::uint64_t faults) { faults_ = faults; }
    // Asks first whether to open the recovery file `name` (or delete it).
    void offerRecovery(const std::string& name);
    // Where the tree has changes not saved, writes it to a recovery file
    // beside the file (else in the current folder), never over another
    // one; the name it went to.
    std::optional<std::string> keepForRecovery() const;

    // Asks `text` on the message line: y does `yes`, n does `no` (nothing
    // where none is given), Esc and Ctrl-C go back with nothing done.
    void ask(std::string text, std::function<EditorRequest()> yes, std::function<EditorRequest()> no = {});

private:
    static const Key TABLE[];

    enum class Mode { Keys, Typing, Asking, Help };
    enum class Typed { Left, Right, Root, Edit, Above, Find, SaveAs };

    struct Question {
        std::string text;
        std::function<EditorRequest()> yes;
        std::function<EditorRequest()> no;
        std::function<EditorRequest()> reread;  // r: a file changed meanwhile read again
        std::function<EditorRequest()> remove;  // d: a recovery file deleted
    };

    const Key* keyFor(int code, unsigned place) const;
    unsigned placeNow() const;
    EditorRequest helpKey(int key);
    void typeByte(int key);

    // ---- The actions of the table's rows ----
    EditorRequest goUp();
    EditorRequest goDown();
    EditorRequest goLeft();
    EditorRequest goRight();
    EditorRequest goRoot();
    EditorRequest goLast();
    EditorRequest goNext();
    EditorRequest goPrevious();
    EditorRequest pageDown();
    EditorRequest pageUp();
    EditorRequest addLeft();
    EditorRequest addRight();
    EditorRequest addAbove();
    EditorRequest editValue();
    EditorRequest cut();
    EditorRequest removeNode();
    EditorRequest copy();
    EditorRequest paste();
    EditorRequest pasteRight();
    EditorRequest swap();
    EditorRequest mirror();
    EditorRequest undo();
    EditorRequest redo();
    EditorRequest startFind();
    EditorRequest findNext();
    EditorRequest findPrevious();
    EditorRequest toggleView();
    EditorRequest convertKind();
    EditorRequest save();
    EditorRequest saveAs();
    EditorRequest quit();
    EditorRequest showHelp();
    EditorRequest clearMessage();
    EditorRequest lineTake();
    EditorRequest lineCancel();
    EditorRequest lineLeft();
    EditorRequest lineRight();
    EditorRequest lineStart();
    EditorRequest lineEnd();
    EditorRequest lineBackspace();
    EditorRequest lineDelete();
    EditorRequest lineCutBefore();
    EditorRequest lineCutAfter();
    EditorRequest answerYes();
    EditorRequest answerNo();
    EditorRequest answerBack();
    EditorRequest answerReread();
    EditorRequest answerDelete();
    EditorRequest suspend();
    EditorRequest redraw();

    EditorRequest moved(bool done, const char* why);
    bool stepLine(Direction direction);
    EditorRequest page(Direction direction);
    EditorRequest changed(const Outcome& outcome);
    EditorRequest add(Side side);
    EditorRequest find(Direction direction);
    void startTyping(Typed what, std::string prefill);
    EditorRequest saveFile(bool thenQuit);
    EditorRequest notSaved();
    EditorRequest saveUnder(const std::string& name);
    EditorRequest writeFile(const std::string& name);
    void startSaveAs(std::string prompt, std::string name);
    void adopt(EditModel model);
    void reload();
    void openRecovery(const std::string& name);
    void report(const Outcome& outcome) { message_ = outcome.message; }
    void afterChange() { topStale_ = true; }
    std::string statusLine(std::size_t columns) const;
    std::string bottomLine(std::size_t columns) const;
    void helpFrame(Frame& frame, std::size_t rows);
    void drawTree(Frame& frame, std::size_t firstRow, std::size_t rows, std::size_t columns);
    void drawSideways(std::vector<ScreenRow>& rows, std::size_t height, std::size_t columns);

    EditModel model_;
    ViewStyle style_;
    std::string fileName_;
    Mode mode_ = Mode::Keys;
    Typed typed_ = Typed::Edit;
    std::string line_;        // the value being typed
    std::size_t cursor_ = 0;  // where in it the typing goes on: a byte that begins a character, or its end
    bool selected_ = false;   // the old value, all of it, is selected: typing replaces it
    std::string refusal_;     // why the value typed was not taken, until the line changes
    std::string message_;
    std::optional<Question> question_;
    std::optional<std::string> lastFind_;
    bool sideways_ = false;  // asked for with v
    bool clearFirst_ = false;
    bool savedOnce_ = false;
    bool quitAfterSave_ = false;  // the save was asked for on the way out

    // The file as it stood when last read or written here, and what it held.
    FileStamp stamp_;
    std::uint64_t faults_ = 0;
    std::string saveAsPrompt_;
    std::string recovered_;  // the recovery file the tree came from, removed once it is saved

    // What the last screen drawn showed: how many rows of drawing, and
    // whether sideways, for the keys that move a screen at a time.
    std::size_t drawingRows_ = 1;
    bool drewSideways_ = false;

    // The sideways view: the node on its first line, and the current node's
    // row when the screen was last drawn (kept across changes).
    const EditorNode* top_ = nullptr;
    std::size_t topDepth_ = 0;
    std::size_t currentRow_ = 0;
    bool topStale_ = true;

    // The help screen in a window too short for it: its first line shown,
    // and how far it scrolls (both as the last screen drawn found them).
    std::size_t helpFirst_ = 0;
    std::size_t helpPage_ = 0;  // lines a page shows; 0 while the help fits
    std::size_t helpLast_ = 0;  // the first line of the last page
};

// The bytes that show `frame` on a terminal: every row from its start, cut
// to `columns` with a mark where it goes on, no control byte of a label raw.
std::string renderFrame(const Frame& frame, std::size_t columns);

}  // namespace trees::editor
