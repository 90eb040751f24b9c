#include "tools/trees/editor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "tools/trees/tree_view.h"
#include "treelib/output/output_file.h"
#include "treelib/text/display_width.h"
#include "treelib/text/escaping.h"

namespace trees::editor {

namespace {

// Columns a text takes on the terminal.
std::size_t columnsOf(std::string_view text) { return displayWidth(text); }

// The byte where column `column` begins (the size when the text is shorter).
std::size_t byteAtColumn(std::string_view text, std::size_t column) { return prefixWithinColumns(text, column); }

std::string decimal(std::uint64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::string(digits, end);
}

std::string notATreeFile(const std::string& name, std::uint64_t faults)
{
    return shownName(name) + " is not a tree file (" + decimal(faults) + (faults == 1 ? " fault" : " faults") +
           "): replace it with the tree? y/n";
}

bool exists(const std::string& name)
{
    std::error_code error;
    return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
}

constexpr std::string_view KEYS[] = {
    "arrows move", "l r add", "Enter edit", "d cut", "c copy", "p paste",
    "u U undo redo", "/ n find", "v view", "k kind", "w save", "q quit",
};
constexpr std::string_view HELP_KEY = "? help";
constexpr std::string_view KEY_GAP = "  ";

// The main keys that fit the window whole, in order, and "? help" last,
// which names the rest; a key is never cut in the middle of its words.
std::string keysLine(std::size_t columns)
{
    std::string line;
    const std::size_t reserve = KEY_GAP.size() + HELP_KEY.size();
    for (std::string_view key : KEYS) {
        const std::size_t added = (line.empty() ? 0 : KEY_GAP.size()) + key.size();
        if (line.size() + added + reserve > columns) break;
        if (!line.empty()) line += KEY_GAP;
        line += key;
    }
    if (!line.empty()) line += KEY_GAP;
    line += HELP_KEY;
    return line;
}

constexpr std::string_view HELP_LINES[] = {
    "Trees: the keys",
    "",
    "  Up / Down       to the parent / to the left child, else the right child",
    "  Left / Right    to the neighbour on the same level, left / right",
    "  Home            to the root",
    "  l / r           adds a left / right child, asks for its value and goes to it",
    "                  (on an empty tree Enter, l or r makes the root)",
    "  Enter or e      edits the current value (Esc cancels)",
    "  Delete or d     removes the current node with its subtree to the clipboard",
    "  c               copies the current subtree to the clipboard",
    "  p               pastes the clipboard as the left child, else the right child",
    "  s / m           swaps the current node's children / mirrors its subtree",
    "  u / U, Ctrl-Y   undo / redo, without limit",
    "  / and n         finds a value; the next match in preorder",
    "  v               top-down / sideways drawing",
    "  k               numbers to texts, or texts to numbers where all are numbers",
    "  w or Ctrl-S     saves; W saves under another name (asks for it)",
    "  q or Ctrl-C     quits (asks first when there are unsaved changes)",
    "  Ctrl-Z          stops Trees; fg takes it up again",
    "  ?               this help",
    "While a value is typed: Enter takes it, Esc cancels, Left / Right, Home",
    "and End move in it, Backspace / Delete remove the character before / at",
    "the cursor. Numbers from -2147483648 to 2147483647.",
};
constexpr std::string_view HELP_END[] = {"Any key goes back."};
// In a window too short for the help, its last line says how to see the rest.
constexpr std::string_view HELP_SCROLLS = "Up Down PgUp PgDn scroll, any other key goes back";

constexpr bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the character before / after byte `at` begins: a character is a byte
// that continues none and the continuation bytes after it, so that a UTF-8
// character is never taken apart (nor a stray byte joined to the next).
std::size_t characterBefore(std::string_view text, std::size_t at)
{
    if (at == 0) return 0;
    std::size_t i = at - 1;
    while (i > 0 && continuationByte(text[i])) --i;
    return i;
}

std::size_t characterAfter(std::string_view text, std::size_t at)
{
    if (at >= text.size()) return text.size();
    std::size_t i = at + 1;
    while (i < text.size() && continuationByte(text[i])) ++i;
    return i;
}

// What is left of a row from column `skip` on, and its reverse part moved along.
ScreenRow shifted(const std::string& text, std::size_t reverseStart, std::size_t reverseEnd, std::size_t skip)
{
    const std::size_t from = byteAtColumn(text, skip);
    ScreenRow row{text.substr(from), 0, 0};
    if (reverseEnd > reverseStart && reverseEnd > from) {
        row.reverseStart = reverseStart > from ? reverseStart - from : 0;
        row.reverseEnd = reverseEnd - from;
    }
    return row;
}

}  // namespace

Editor::Editor(EditModel model, std::string fileName)
    : model_(std::move(model)),
      style_(viewStyleOf(model_.root(), model_.strings())),
      fileName_(std::move(fileName)),
      stamp_(stampOf(fileName_))
{
}

std::string Editor::header() const
{
    std::string line = shownName(fileName_) + ": kind " + kindDigits(model_.kind()) + " (" +
                       std::string(kindMeaning(model_.kind())) + "), ";
    if (model_.root() == nullptr) {
        line += "empty";
    } else {
        line += decimal(model_.nodeCount()) + (model_.nodeCount() == 1 ? " node" : " nodes");
        line += ", height " + decimal(model_.height());
    }
    if (model_.modified()) line += ", modified";
    return line;
}

void Editor::startTyping(Typed what, std::string prefill)
{
    mode_ = Mode::Typing;
    typed_ = what;
    line_ = std::move(prefill);
    cursor_ = line_.size();
    message_.clear();
}

void Editor::afterChange() { topStale_ = true; }

// ---- Saving, and what it asks first ----

EditorRequest Editor::save(bool thenQuit)
{
    quitAfterSave_ = thenQuit;
    mode_ = Mode::Keys;
    if (model_.root() == nullptr) {
        message_ = "an empty tree cannot be saved: a tree file always holds a root";
        return EditorRequest::None;
    }
    // Another program's file, or the file as another program left it, is
    // replaced only when the user says so.
    const FileStamp now = stampOf(fileName_);
    if (now.exists && now != stamp_) {
        ask(Asked::Changed, fileName_,
            shownName(fileName_) + " changed since it was " + (savedOnce_ ? "saved" : "opened") +
                ": y replaces it, r reloads it, n goes back");
        return EditorRequest::None;
    }
    if (now.exists && faults_ != 0) {
        ask(Asked::Replace, fileName_, notATreeFile(fileName_, faults_));
        return EditorRequest::None;
    }
    return writeFile(fileName_);
}

EditorRequest Editor::saveAs(const std::string& name)
{
    if (name.empty()) {
        message_ = "no name: nothing saved";
        return EditorRequest::None;
    }
    if (name == fileName_) return save(quitAfterSave_);
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::status(name, error))) {
        const std::uint64_t faults = faultCount(name);
        ask(Asked::Replace, name,
            faults != 0 ? notATreeFile(name, faults) : shownName(name) + " exists: replace it with the tree? y/n");
        return EditorRequest::None;
    }
    return writeFile(name);
}

EditorRequest Editor::writeFile(const std::string& name)
{
    mode_ = Mode::Keys;
    const Outcome saved = model_.save(name);
    if (!saved.done) {
        // Somewhere else, then: the name asked for, filled in to be mended.
        if (model_.root() != nullptr)
            startSaveAs(saved.message + "; save as: ", name);
        else
            message_ = saved.message;
        return EditorRequest::None;
    }
    fileName_ = name;
    stamp_ = stampOf(fileName_);
    savedOnce_ = true;
    faults_ = 0;
    message_ = saved.message;
    if (!recovered_.empty()) {
        if (std::remove(recovered_.c_str()) == 0) message_ += "; " + shownName(recovered_) + " removed";
        recovered_.clear();
    }
    return quitAfterSave_ ? EditorRequest::Quit : EditorRequest::None;
}

void Editor::startSaveAs(std::string prompt, std::string name)
{
    startTyping(Typed::SaveAs, std::move(name));
    saveAsPrompt_ = std::move(prompt);
}

void Editor::ask(Asked what, std::string name, std::string question)
{
    mode_ = Mode::Asking;
    asked_ = what;
    askedName_ = std::move(name);
    question_ = std::move(question);
}

void Editor::offerRecovery(std::string name)
{
    std::string question = shownName(name) + " holds unsaved changes: o opens, d deletes, other keys keep it";
    ask(Asked::Recovery, std::move(name), std::move(question));
}

// A tree read anew: the view starts again from its root.
void Editor::adopt(EditModel model)
{
    model_ = std::move(model);
    style_ = viewStyleOf(model_.root(), model_.strings());
    top_ = nullptr;
    topDepth_ = 0;
    currentRow_ = 0;
    topStale_ = true;
    topDownFirst_ = 0;
}

void Editor::reload()
{
    const FileStamp stamp = stampOf(fileName_);
    Opened opened = openTree(fileName_, model_.strings());
    if (!opened.model) {
        message_ = "cannot read " + shownName(fileName_) + ": " + opened.failure;
        return;
    }
    adopt(std::move(*opened.model));
    stamp_ = stamp;
    faults_ = opened.faults;
    recovered_.clear();
    message_ = shownName(fileName_) + " read again; the changes made here are gone";
}

void Editor::openRecovery()
{
    Opened opened = openTree(askedName_, model_.strings());
    if (!opened.model || opened.isNew) {
        message_ = "cannot read " + shownName(askedName_) + ": " + (opened.isNew ? "it is gone" : opened.failure);
        return;
    }
    adopt(std::move(*opened.model));
    model_.markUnsaved();
    recovered_ = askedName_;
    message_ = "the tree kept in " + shownName(recovered_) + "; saving it removes that file";
}

void Editor::deleteRecovery()
{
    if (std::remove(askedName_.c_str()) == 0)
        message_ = shownName(askedName_) + " deleted";
    else
        message_ = "cannot delete " + shownName(askedName_) + ": " + systemReason(errno);
}

std::optional<std::string> Editor::keepForRecovery() const
{
    if (!model_.modified() || model_.root() == nullptr) return std::nullopt;
    // Beside the file, else in the current folder; a name already there is
    // another session's and stays, but the one this tree came from.
    for (const std::string& file : {fileName_, std::string()}) {
        for (const std::string& name : recoveryNames(file)) {
            if (name != recovered_ && exists(name)) continue;
            if (model_.writeTo(name).done) return name;
            break;  // this folder takes none
        }
    }
    return std::nullopt;
}

EditorRequest Editor::askingKey(int key)
{
    if (key == key::RESIZED || key == key::REDRAW || key == key::UNKNOWN) return EditorRequest::None;
    if (key == key::END_OF_INPUT) return EditorRequest::Quit;
    if (asked_ == Asked::Recovery) {
        mode_ = Mode::Keys;
        if (key == 'o' || key == 'O')
            openRecovery();
        else if (key == 'd' || key == 'D')
            deleteRecovery();
        else
            message_ = shownName(askedName_) + " kept; it is offered again next time";
        return EditorRequest::None;
    }
    switch (key) {
    case 'y':
    case 'Y': return writeFile(askedName_);
    case 'r':
    case 'R':
        if (asked_ != Asked::Changed) return EditorRequest::None;
        mode_ = Mode::Keys;
        reload();
        afterChange();
        return EditorRequest::None;
    case 'n':
    case 'N':
    case key::ESCAPE:
    case key::ctrl('c'):
        mode_ = Mode::Keys;
        quitAfterSave_ = false;
        message_ = "not saved";
        return EditorRequest::None;
    default: return EditorRequest::None;
    }
}

EditorRequest Editor::handleKey(int key)
{
    switch (mode_) {
    case Mode::Keys: return normalKey(key);
    case Mode::Typing: return typingKey(key);
    case Mode::Quitting: return quittingKey(key);
    case Mode::Help: return helpKey(key);
    case Mode::Asking: return askingKey(key);
    }
    return EditorRequest::None;
}

EditorRequest Editor::helpKey(int key)
{
    if (key == key::RESIZED || key == key::REDRAW) return EditorRequest::None;
    if (key == key::END_OF_INPUT) return EditorRequest::Quit;
    // The scroll keys scroll where the window cuts the help; any other key,
    // and every key where it all shows, goes back.
    if (helpPage_ != 0) {
        switch (key) {
        case key::UP: helpFirst_ = helpFirst_ > 0 ? helpFirst_ - 1 : 0; return EditorRequest::None;
        case key::DOWN: helpFirst_ = std::min(helpFirst_ + 1, helpLast_); return EditorRequest::None;
        case key::PAGE_UP: helpFirst_ = helpFirst_ > helpPage_ ? helpFirst_ - helpPage_ : 0; return EditorRequest::None;
        case key::PAGE_DOWN: helpFirst_ = std::min(helpFirst_ + helpPage_, helpLast_); return EditorRequest::None;
        default: break;
        }
    }
    mode_ = Mode::Keys;
    return EditorRequest::None;
}

EditorRequest Editor::normalKey(int key)
{
    const bool empty = model_.root() == nullptr;
    switch (key) {
    case key::UP:
        if (!model_.up()) message_ = empty ? "the tree is empty" : "the root has no parent";
        return EditorRequest::None;
    case key::DOWN:
        if (!model_.down()) message_ = empty ? "the tree is empty" : "this node has no children";
        return EditorRequest::None;
    case key::LEFT:
        if (!model_.left()) message_ = empty ? "the tree is empty" : "no node to the left on this level";
        return EditorRequest::None;
    case key::RIGHT:
        if (!model_.right()) message_ = empty ? "the tree is empty" : "no node to the right on this level";
        return EditorRequest::None;
    case key::HOME:
        model_.home();
        return EditorRequest::None;
    case 'l':
    case 'r': {
        if (empty) {
            startTyping(Typed::Root, {});
            return EditorRequest::None;
        }
        const EditorNode& current = *model_.current();
        const bool left = key == 'l';
        if ((left ? current.leftChild : current.rightChild) != nullptr) {
            message_ = left ? "this node has a left child already" : "this node has a right child already";
            return EditorRequest::None;
        }
        startTyping(left ? Typed::Left : Typed::Right, {});
        return EditorRequest::None;
    }
    case key::ENTER:
    case 'e':
        if (empty)
            startTyping(Typed::Root, {});
        else
            startTyping(Typed::Edit, model_.valueText(*model_.current()));
        return EditorRequest::None;
    case key::DELETE_KEY:
    case 'd': report(model_.removeSubtree()); break;
    case 'c': report(model_.copySubtree()); return EditorRequest::None;
    case 'p': report(model_.paste()); break;
    case 's': report(model_.swapChildren()); break;
    case 'm': report(model_.mirrorSubtree()); break;
    case 'k': report(model_.convertKind()); break;
    case 'u': report(model_.undo()); break;
    case 'U':
    case key::ctrl('y'): report(model_.redo()); break;
    case '/': startTyping(Typed::Find, {}); return EditorRequest::None;
    case 'n':
        if (!lastFind_)
            message_ = "nothing to find again: / finds a value";
        else
            report(model_.find(*lastFind_));
        return EditorRequest::None;
    case 'v':
        sideways_ = !sideways_;
        message_ = sideways_ ? "sideways drawing" : "top-down drawing where the tree fits the window";
        return EditorRequest::None;
    case 'w':
    case key::ctrl('s'): return save(false);
    case 'W':
        quitAfterSave_ = false;
        if (empty)
            message_ = "an empty tree cannot be saved: a tree file always holds a root";
        else
            startSaveAs("Save as: ", fileName_);
        return EditorRequest::None;
    case 'q':
    case key::ctrl('c'):
        if (!model_.modified()) return EditorRequest::Quit;
        mode_ = Mode::Quitting;
        return EditorRequest::None;
    case '?':
        mode_ = Mode::Help;
        helpFirst_ = 0;
        return EditorRequest::None;
    case key::ctrl('z'): return EditorRequest::Suspend;
    case key::RESIZED:
    case key::REDRAW:
    case key::UNKNOWN: return EditorRequest::None;
    case key::END_OF_INPUT: return EditorRequest::Quit;  // the terminal is gone: nothing can be asked
    case key::ESCAPE: message_.clear(); return EditorRequest::None;
    default: message_ = "no such key here: ? lists the keys"; return EditorRequest::None;
    }
    afterChange();
    return EditorRequest::None;
}

EditorRequest Editor::typingKey(int key)
{
    switch (key) {
    case key::ESCAPE:
    case key::ctrl('c'):
        mode_ = Mode::Keys;
        message_ = "cancelled";
        return EditorRequest::None;
    case key::BACKSPACE: {
        const std::size_t from = characterBefore(line_, cursor_);
        line_.erase(from, cursor_ - from);
        cursor_ = from;
        return EditorRequest::None;
    }
    case key::DELETE_KEY: line_.erase(cursor_, characterAfter(line_, cursor_) - cursor_); return EditorRequest::None;
    case key::LEFT: cursor_ = characterBefore(line_, cursor_); return EditorRequest::None;
    case key::RIGHT: cursor_ = characterAfter(line_, cursor_); return EditorRequest::None;
    case key::HOME: cursor_ = 0; return EditorRequest::None;
    case key::END: cursor_ = line_.size(); return EditorRequest::None;
    case key::END_OF_INPUT: return EditorRequest::Quit;
    case key::ENTER: break;
    default:
        // What the terminal sends for a character, byte by byte, at the
        // cursor (the bytes of one character follow each other there); keys
        // of their own (Up, Down, control keys) are no part of a value.
        if ((key >= 0x20 && key < 0x7F) || (key >= 0x80 && key <= 0xFF) || key == '\t') {
            line_.insert(cursor_, 1, static_cast<char>(key));
            ++cursor_;
        }
        return EditorRequest::None;
    }
    mode_ = Mode::Keys;
    switch (typed_) {
    case Typed::Left:
    case Typed::Root: report(model_.addChild(Side::Left, line_)); break;
    case Typed::Right: report(model_.addChild(Side::Right, line_)); break;
    case Typed::Edit: report(model_.editValue(line_)); break;
    case Typed::Find:
        lastFind_ = line_;
        report(model_.find(line_));
        return EditorRequest::None;
    case Typed::SaveAs: return saveAs(line_);
    }
    afterChange();
    return EditorRequest::None;
}

EditorRequest Editor::quittingKey(int key)
{
    switch (key) {
    case 'y':
    case 'Y': return save(true);
    case 'n':
    case 'N':
    case key::END_OF_INPUT: return EditorRequest::Quit;
    case key::ESCAPE:
        mode_ = Mode::Keys;
        message_.clear();
        return EditorRequest::None;
    default: return EditorRequest::None;
    }
}

// ---- The screen ----

void Editor::helpFrame(Frame& frame, std::size_t rows)
{
    const std::size_t lines = std::size(HELP_LINES);
    if (rows >= lines + std::size(HELP_END)) {
        std::size_t row = 0;
        for (std::string_view line : HELP_LINES) frame.rows[row++].text = line;
        for (std::string_view line : HELP_END) frame.rows[row++].text = line;
        helpPage_ = 0;
        helpFirst_ = 0;
        return;
    }
    // A page of it, and last the line that says how to see the rest.
    helpPage_ = rows > 1 ? rows - 1 : 1;
    helpLast_ = lines > helpPage_ ? lines - helpPage_ : 0;
    helpFirst_ = std::min(helpFirst_, helpLast_);
    for (std::size_t i = 0; i < helpPage_ && helpFirst_ + i < lines; ++i)
        frame.rows[i].text = HELP_LINES[helpFirst_ + i];
    if (rows > 1) {
        frame.rows[rows - 1].text = std::string(HELP_SCROLLS) + " (" + decimal(helpFirst_ + 1) + "-" +
                                    decimal(std::min(helpFirst_ + helpPage_, lines)) + " of " + decimal(lines) + ")";
    }
}

void Editor::drawSideways(std::vector<ScreenRow>& rows, std::size_t height, std::size_t columns)
{
    const EditorNode* current = model_.current();
    const std::size_t currentDepth = model_.currentDepth();
    // The first line stays where it was while the current node is on the
    // screen or next to it. A change may have taken it out of the tree (or
    // given its node a new place): then no walk from it meets the current
    // node at its depth, and the lines are found again from the current node.
    auto anchor = [&](std::size_t row) {
        top_ = current;
        topDepth_ = currentDepth;
        std::size_t placed = 0;
        while (placed < std::min(row, height - 1)) {
            std::size_t depth = topDepth_;
            const EditorNode* before = lineBefore(top_, depth);
            if (before == nullptr) break;
            top_ = before;
            topDepth_ = depth;
            ++placed;
        }
        return placed;
    };
    std::size_t found = SIZE_MAX;
    if (top_ != nullptr) {
        const EditorNode* node = top_;
        std::size_t depth = topDepth_;
        for (std::size_t i = 0; node != nullptr && i < 2 * height; ++i) {
            if (node == current) {
                if (depth == currentDepth) found = i;
                break;
            }
            node = lineAfter(node, depth);
        }
        if (found != SIZE_MAX && found >= height) {
            for (std::size_t i = 0; i < found - height + 1; ++i) top_ = lineAfter(top_, topDepth_);
            found = height - 1;
        }
        if (found == SIZE_MAX) {  // just above the first line: it becomes the first
            node = top_;
            depth = topDepth_;
            for (std::size_t i = 0; i < height && node != nullptr && node != current; ++i) node = lineBefore(node, depth);
            if (node == current && depth == currentDepth) {
                top_ = current;
                topDepth_ = currentDepth;
                found = 0;
            }
        }
    }
    if (found == SIZE_MAX) found = anchor(top_ == nullptr || topStale_ ? currentRow_ : height / 2);
    topStale_ = false;
    currentRow_ = found;

    const SidewaysShape shape = sidewaysShape(model_.height(), columns);
    std::vector<DrawnLine> lines;
    std::size_t currentLine = SIZE_MAX;
    const EditorNode* node = top_;
    std::size_t depth = topDepth_;
    for (std::size_t i = 0; i < height && node != nullptr; ++i) {
        if (node == current) currentLine = i;
        lines.push_back(sidewaysLine(*node, depth, shape, style_));
        node = lineAfter(node, depth);
    }
    // Lines wider than the window move left far enough to show the current label.
    std::size_t skip = 0;
    if (currentLine != SIZE_MAX) {
        const DrawnLine& line = lines[currentLine];
        const std::size_t start = columnsOf(std::string_view(line.text).substr(0, line.labelStart));
        const std::size_t end = start + columnsOf(std::string_view(line.text).substr(line.labelStart, line.labelEnd - line.labelStart));
        if (end > columns) skip = std::min(start, end - columns);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawnLine& line = lines[i];
        const bool highlighted = i == currentLine;
        rows.push_back(shifted(line.text, highlighted ? line.labelStart : 0, highlighted ? line.labelEnd : 0,
                               skip));
    }
}

void Editor::drawTree(Frame& frame, std::size_t firstRow, std::size_t rows, std::size_t columns)
{
    std::vector<ScreenRow> drawn;
    if (model_.root() == nullptr) {
        drawn.push_back({"(an empty tree: Enter, l or r makes the root)"});
    } else {
        style_.strings = model_.strings();
        std::optional<TopDownView> topDown;
        if (!sideways_) topDown = topDownDrawing(model_.root(), style_, columns, model_.nodeCount());
        if (topDown && topDown->lines.size() <= rows) {
            for (std::string& line : topDown->lines) drawn.push_back({std::move(line)});
            for (const TopDownView::Place& place : topDown->labels) {
                if (place.node != model_.current()) continue;
                drawn[place.row].reverseStart = place.start;
                drawn[place.row].reverseEnd = place.end;
            }
            // The sideways view, when it comes back, shows as much above the current node as it can.
            top_ = nullptr;
            currentRow_ = SIZE_MAX;
        } else {
            drawSideways(drawn, rows, columns);
        }
    }
    for (std::size_t i = 0; i < rows && i < drawn.size(); ++i) frame.rows[firstRow + i] = std::move(drawn[i]);
}

Frame Editor::frame(ScreenSize size)
{
    Frame frame;
    const std::size_t rows = size.rows;
    const std::size_t columns = size.columns;
    frame.rows.resize(rows);
    if (mode_ == Mode::Help) {
        helpFrame(frame, rows);
        return frame;
    }
    // Header, drawing, message, keys, as many of them as the window holds;
    // the message line last of all to go.
    const std::size_t messageRow = rows >= 4 ? rows - 2 : rows - 1;
    if (rows >= 2) frame.rows[0].text = header();
    if (rows >= 4) frame.rows[rows - 1].text = keysLine(columns);
    if (rows >= 3) drawTree(frame, 1, messageRow - 1, columns);

    std::string message = message_;
    if (mode_ == Mode::Quitting) message = "Save changes to " + shownName(fileName_) + "? (y/n, Esc goes back)";
    if (mode_ == Mode::Asking) message = question_;
    if (mode_ == Mode::Typing) {
        std::string prompt = typed_ == Typed::Left    ? "Left child: "
                             : typed_ == Typed::Right ? "Right child: "
                             : typed_ == Typed::Root  ? "Root: "
                             : typed_ == Typed::Edit  ? "Value: "
                             : typed_ == Typed::Find  ? "Find: "
                                                      : saveAsPrompt_;
        // A long value shows the part up to the cursor that fits, and what
        // follows as far as the line goes; the cursor stays on the screen.
        std::string before;
        std::string after;
        appendEscaped(before, std::string_view(line_).substr(0, cursor_), false);
        appendEscaped(after, std::string_view(line_).substr(cursor_), false);
        const std::size_t room = columns > columnsOf(prompt) + 1 ? columns - columnsOf(prompt) - 1 : 0;
        const std::size_t beforeColumns = columnsOf(before);
        if (beforeColumns > room) before.erase(0, byteAtColumn(before, beforeColumns - room));
        frame.cursorColumn = std::min(columnsOf(prompt) + columnsOf(before), columns - 1);
        message = prompt + before + after;
    }
    frame.rows[messageRow].text = message;
    frame.messageRow = messageRow;
    return frame;
}

std::string renderFrame(const Frame& frame, std::size_t columns)
{
    std::string out = "\x1b[?25l";
    for (std::size_t r = 0; r < frame.rows.size(); ++r) {
        const ScreenRow& row = frame.rows[r];
        out += vt::moveTo(r, 0);
        const std::size_t shown = prefixWithinColumns(row.text, columns);
        const bool reverse = row.reverseEnd > row.reverseStart && row.reverseStart < shown;
        for (std::size_t i = 0; i < shown; ++i) {
            if (reverse && i == row.reverseStart) out += vt::REVERSE;
            if (reverse && i == row.reverseEnd) out += vt::NORMAL;
            const char c = row.text[i];
            const auto byte = static_cast<unsigned char>(c);
            // A control byte, or the UTF-8 form of a C1 control, never goes
            // out raw, whatever a row holds.
            const bool c1 = byte == 0xC2 && i + 1 < shown && (static_cast<unsigned char>(row.text[i + 1]) & 0xE0) == 0x80;
            const bool c1Tail = i > 0 && static_cast<unsigned char>(row.text[i - 1]) == 0xC2 &&
                                (byte & 0xE0) == 0x80;
            out += byte < 0x20 || byte == 0x7F || c1 || c1Tail ? '?' : c;
        }
        if (reverse && row.reverseEnd >= shown) out += vt::NORMAL;
        out += vt::CLEAR_LINE_END;
    }
    if (frame.cursorColumn) {
        out += vt::moveTo(frame.messageRow, *frame.cursorColumn);
        out += "\x1b[?25h";
    }
    return out;
}

}  // namespace trees::editor
