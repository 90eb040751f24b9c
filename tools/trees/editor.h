#pragma once
// Trees' screen and keys over the editing model: what each key does, and
// the screen that shows it (a header line, the drawing, a message line and
// a line of the main keys), as rows of text that the terminal then shows.

#include <cstddef>
#include <optional>
#include <string>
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
    const std::string& fileName() const { return fileName_; }

    // The faults the file held when it was read: one that is no well-formed
    // tree file is replaced only when the user says so.
    void setFileFaults(std::uint64_t faults) { faults_ = faults; }
    // Asks first whether to open the recovery file `name` (or delete it).
    void offerRecovery(std::string name);
    // Where the tree has changes not saved, writes it to a recovery file
    // beside the file (else in the current folder), never over another
    // one; the name it went to.
    std::optional<std::string> keepForRecovery() const;

private:
    enum class Mode { Keys, Typing, Quitting, Help, Asking };
    enum class Typed { Left, Right, Root, Edit, Find, SaveAs };
    // The questions a save may ask first, and the one a recovery file asks.
    enum class Asked : unsigned char { Changed, Replace, Recovery };

    EditorRequest normalKey(int key);
    EditorRequest typingKey(int key);
    EditorRequest quittingKey(int key);
    EditorRequest helpKey(int key);
    EditorRequest askingKey(int key);
    void helpFrame(Frame& frame, std::size_t rows);
    void startTyping(Typed what, std::string prefill);
    void report(const Outcome& outcome) { message_ = outcome.message; }
    void afterChange();
    std::string header() const;
    void drawTree(Frame& frame, std::size_t firstRow, std::size_t rows, std::size_t columns);
    void drawSideways(std::vector<ScreenRow>& rows, std::size_t height, std::size_t columns);
    EditorRequest save(bool thenQuit);
    EditorRequest saveAs(const std::string& name);
    EditorRequest writeFile(const std::string& name);
    void startSaveAs(std::string prompt, std::string name);
    void ask(Asked what, std::string name, std::string question);
    void adopt(EditModel model);
    void reload();
    void openRecovery();
    void deleteRecovery();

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
    bool savedOnce_ = false;
    bool quitAfterSave_ = false;  // the save was asked for on the way out
    Asked asked_ = Asked::Changed;  // a question asked before a save, of the file `askedName_`

    // The file as it stood when last read or written here, and what it held.
    FileStamp stamp_;
    std::uint64_t faults_ = 0;
    std::string askedName_;
    std::string question_;
    std::string saveAsPrompt_;
    std::string recovered_;  // the recovery file the tree came from, removed once it is saved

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
