#include "tools/trees/editor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "tools/trees/tree_view.h"
#include "treelib/text/digits.h"
#include "treelib/text/system_reason.h"
#include "treelib/text/display_width.h"
#include "treelib/text/escaping.h"

namespace trees::editor {

namespace {

// Columns a text takes on the terminal.
std::size_t columnsOf(std::string_view text) { return displayWidth(text); }

// The byte where column `column` begins (the size when the text is shorter).
std::size_t byteAtColumn(std::string_view text, std::size_t column) { return prefixWithinColumns(text, column); }

std::string notATreeFile(const std::string& name, std::uint64_t faults)
{
    return terminalSafe(name) + " is not a tree file (" + decimalText(faults) + (faults == 1 ? " fault" : " faults") +
           "): replace it with the tree? y/n";
}

bool exists(const std::string& name)
{
    std::error_code error;
    return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
}

// Where a row cut at the window's edge goes on: the last column shows it.
constexpr char CUT_RIGHT = '>';
constexpr char CUT_LEFT = '<';

constexpr std::string_view KEY_GAP = "  ";

using E = Editor;
}  // namespace

// The keys, one row each. The help screen lists them in this order, a
// section for each place; the bottom line shows the briefs of the place the
// editor is in, by rank. Constant data: nothing runs to make it.
// NOLINTNEXTLINE(cert-err58-cpp): no string_view of these literals can throw
const Editor::Key Editor::TABLE[] = {
    {E::TREE, {key::UP}, 4, "arrows move", "to the parent", &E::goUp},
    {E::TREE, {key::DOWN}, 0, "", "to the left child, else the right child", &E::goDown},
    {E::TREE, {key::LEFT}, 0, "", "to the neighbour on the same level, on the left", &E::goLeft},
    {E::TREE, {key::RIGHT}, 0, "", "to the neighbour on the same level, on the right", &E::goRight},
    {E::TREE, {key::HOME, 'g'}, 0, "", "to the root", &E::goRoot},
    {E::TREE, {key::END, 'G'}, 0, "", "to the last node in preorder (a chain's bottom)", &E::goLast},
    {E::TREE, {' '}, 0, "", "to the next node in preorder", &E::goNext},
    {E::TREE, {key::BACKSPACE}, 0, "", "to the node before in preorder", &E::goPrevious},
    {E::TREE, {key::PAGE_DOWN}, 0, "", "a window's height down (levels; sideways: lines)", &E::pageDown},
    {E::TREE, {key::PAGE_UP}, 0, "", "a window's height up (levels; sideways: lines)", &E::pageUp},
    {E::TREE, {'l'}, 5, "l r add", "adds a left child, asks its value, goes to it", &E::addLeft},
    {E::TREE, {'r'}, 0, "", "adds a right child, asks its value, goes to it", &E::addRight},
    {E::TREE, {'i'}, 9, "i insert", "puts a new node above this one (this its left child)", &E::addAbove},
    {E::TREE, {key::ENTER, 'e'}, 6, "Enter edit", "edits the value (on an empty tree: makes the root)", &E::editValue},
    {E::TREE, {key::DELETE_KEY, 'd'}, 7, "d cut", "removes the node and its subtree to the clipboard", &E::cut},
    {E::TREE, {'x'}, 9, "x remove", "removes the node alone; its only child takes its place", &E::removeNode},
    {E::TREE, {'c'}, 7, "c copy", "copies the subtree to the clipboard", &E::copy},
    {E::TREE, {'p'}, 7, "p paste", "pastes the clipboard as the left child, else the right", &E::paste},
    {E::TREE, {'P'}, 0, "", "pastes the clipboard as the right child", &E::pasteRight},
    {E::TREE, {'s'}, 9, "s swap", "swaps the node's children", &E::swap},
    {E::TREE, {'m'}, 9, "m mirror", "mirrors the node's subtree", &E::mirror},
    {E::TREE, {'u'}, 8, "u U undo redo", "undoes a change, without limit", &E::undo},
    {E::TREE, {'U', key::ctrl('y')}, 0, "", "redoes it", &E::redo},
    {E::TREE, {'/'}, 8, "/ n N find", "finds a value, or a part of a text (/ Enter: again)", &E::startFind},
    {E::TREE, {'n'}, 0, "", "the next match in preorder", &E::findNext},
    {E::TREE, {'N'}, 0, "", "the match before", &E::findPrevious},
    {E::TREE, {'v'}, 9, "v view", "top-down / sideways drawing", &E::toggleView},
    {E::TREE, {'k'}, 9, "k kind", "numbers to texts, or texts to numbers (asks first)", &E::convertKind},
    {E::TREE, {'w', key::ctrl('s')}, 1, "w save", "saves", &E::save},
    {E::TREE, {'W'}, 0, "", "saves under another name (asks for it)", &E::saveAs},
    {E::TREE, {'q', key::ctrl('q'), key::ctrl('c'), key::F10}, 2, "q quit", "quits (asks first if there are changes)", &E::quit},
    {E::TREE, {'?', key::F1}, 3, "? help", "this help", &E::showHelp},
    {E::TREE, {key::ESCAPE}, 0, "", "clears the message line", &E::clearMessage},

    {E::LINE, {key::ENTER}, 1, "Enter takes it", "takes the value", &E::lineTake},
    {E::LINE, {key::ESCAPE, key::ctrl('c')}, 2, "Esc cancels", "cancels", &E::lineCancel},
    {E::LINE, {key::LEFT}, 0, "", "one character left", &E::lineLeft},
    {E::LINE, {key::RIGHT}, 0, "", "one character right", &E::lineRight},
    {E::LINE, {key::HOME, key::ctrl('a')}, 0, "", "to the start", &E::lineStart},
    {E::LINE, {key::END, key::ctrl('e')}, 0, "", "to the end", &E::lineEnd},
    {E::LINE, {key::BACKSPACE}, 0, "", "removes the character before the cursor", &E::lineBackspace},
    {E::LINE, {key::DELETE_KEY}, 0, "", "removes the character at the cursor", &E::lineDelete},
    {E::LINE, {key::ctrl('u')}, 3, "Ctrl-U Ctrl-K cut", "removes all before the cursor", &E::lineCutBefore},
    {E::LINE, {key::ctrl('k')}, 0, "", "removes all from the cursor on", &E::lineCutAfter},

    {E::QUESTION, {'y', 'Y'}, 1, "y yes", "yes", &E::answerYes},
    {E::QUESTION, {'n', 'N'}, 2, "n no", "no", &E::answerNo},
    {E::QUESTION, {key::ESCAPE, key::ctrl('c')}, 3, "Esc back", "goes back, nothing done", &E::answerBack},
    {E::QUESTION, {'r', 'R'}, 0, "", "reads a file changed meanwhile again", &E::answerReread},
    {E::QUESTION, {'d', 'D'}, 0, "", "deletes a recovery file", &E::answerDelete},

    {E::ANYWHERE, {key::ctrl('z')}, 0, "", "stops Trees; fg takes it up again", &E::suspend},
    {E::ANYWHERE, {key::ctrl('l')}, 0, "", "draws the screen afresh", &E::redraw},
};

namespace {

// The help screen's sections, a place each, with the words around them.
struct HelpSection {
    unsigned place;
    std::string_view heading;
    std::string_view after;
};
constexpr HelpSection HELP_SECTIONS[] = {
    {Editor::TREE, "On the tree:", ""},
    {Editor::LINE, "While a value is typed (the old one selected: typing replaces it):",
     "Other keys type. Numbers from -2147483648 to 2147483647."},
    {Editor::QUESTION, "At a question:", ""},
    {Editor::ANYWHERE, "Anywhere:", ""},
};
constexpr std::size_t HELP_NAMES_WIDTH = 26;
constexpr std::string_view HELP_END = "Any key goes back.";
// In a window too short for the help, its last line says how to see the rest.
constexpr std::string_view HELP_SCROLLS = "Up Down PgUp PgDn scroll, any other key goes back";

// A code point that joins the character before it on the screen: a
// combining mark, or another that takes no column of its own.
bool joinsBefore(const Utf8Character& c) { return c.valid && c.code >= 0xA0 && codePointColumns(c.code) == 0; }

// Where the code point before byte `at` begins.
std::size_t codePointBefore(std::string_view text, std::size_t at)
{
    for (std::size_t back = 2; back <= 4 && back <= at; ++back) {
        const Utf8Character c = decodeUtf8(text, at - back);
        if (c.valid && c.length == back) return at - back;
    }
    return at - 1;
}

// Where the character before / after byte `at` begins: a character is a code
// point and the combining marks after it, so that neither a UTF-8 sequence
// nor a letter and its accent is ever taken apart.
std::size_t characterBefore(std::string_view text, std::size_t at)
{
    if (at == 0) return 0;
    std::size_t from = codePointBefore(text, at);
    while (from > 0 && joinsBefore(decodeUtf8(text, from))) from = codePointBefore(text, from);
    return from;
}

std::size_t characterAfter(std::string_view text, std::size_t at)
{
    if (at >= text.size()) return text.size();
    std::size_t to = at + decodeUtf8(text, at).length;
    while (to < text.size()) {
        const Utf8Character c = decodeUtf8(text, to);
        if (!joinsBefore(c)) break;
        to += c.length;
    }
    return to;
}

// What is left of a row from column `skip` on, and its reverse part moved
// along; the first column then marks the cut.
ScreenRow shifted(const std::string& text, std::size_t reverseStart, std::size_t reverseEnd, std::size_t skip)
{
    if (skip == 0) return ScreenRow{text, reverseStart, reverseEnd, false};
    const std::size_t from = byteAtColumn(text, skip);
    ScreenRow row{text.substr(from), 0, 0, true};
    if (reverseEnd > reverseStart && reverseEnd > from) {
        row.reverseStart = reverseStart > from ? reverseStart - from : 0;
        row.reverseEnd = reverseEnd - from;
    }
    return row;
}

// `text` cut to `columns` with the mark at its end where it does not fit.
std::string fitted(std::string text, std::size_t columns)
{
    if (columnsOf(text) <= columns) return text;
    if (columns == 0) return {};
    text.resize(byteAtColumn(text, columns - 1));
    return text + CUT_RIGHT;
}

}  // namespace

std::span<const Editor::Key> Editor::keys() { return TABLE; }

std::string Editor::keyName(int code)
{
    switch (code) {
    case key::UP: return "Up";
    case key::DOWN: return "Down";
    case key::LEFT: return "Left";
    case key::RIGHT: return "Right";
    case key::HOME: return "Home";
    case key::END: return "End";
    case key::PAGE_UP: return "PgUp";
    case key::PAGE_DOWN: return "PgDn";
    case key::DELETE_KEY: return "Delete";
    case key::BACKSPACE: return "Backspace";
    case key::ENTER: return "Enter";
    case key::ESCAPE: return "Esc";
    case key::F1: return "F1";
    case key::F10: return "F10";
    case ' ': return "Space";
    default: break;
    }
    if (code >= 1 && code <= 26) return std::string("Ctrl-") + static_cast<char>('A' + code - 1);
    if (code > 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
    return "?";
}

std::vector<std::string> Editor::helpLines()
{
    std::vector<std::string> lines{"Trees: the keys"};
    for (const HelpSection& section : HELP_SECTIONS) {
        lines.emplace_back();
        lines.emplace_back(section.heading);
        for (const Key& row : TABLE) {
            if (row.places != section.place) continue;
            std::string line = "  ";
            for (int code : row.codes) {
                if (code == 0) break;
                if (line.size() > 2) line += ", ";
                line += keyName(code);
            }
            line.resize(std::max(line.size() + 1, HELP_NAMES_WIDTH), ' ');
            line += row.does;
            lines.push_back(std::move(line));
        }
        if (!section.after.empty()) lines.emplace_back(section.after);
    }
    return lines;
}

Editor::Editor(EditModel model, std::string fileName)
    : model_(std::move(model)),
      style_(viewStyleOf(model_.root(), model_.strings())),
      fileName_(std::move(fileName)),
      stamp_(stampOf(fileName_))
{
}

// ---- Keys ----

unsigned Editor::placeNow() const
{
    switch (mode_) {
    case Mode::Keys: return TREE;
    case Mode::Typing: return LINE;
    case Mode::Asking: return QUESTION;
    case Mode::Help: return HELP;
    }
    return TREE;
}

const Editor::Key* Editor::keyFor(int code, unsigned place) const
{
    if (code == 0) return nullptr;
    for (const Key& row : TABLE) {
        if ((row.places & place) == 0) continue;
        for (int c : row.codes)
            if (c == code) return &row;
    }
    return nullptr;
}

EditorRequest Editor::handleKey(int key)
{
    if (key == key::END_OF_INPUT) return EditorRequest::Quit;  // the terminal is gone: nothing can be asked
    if (key == key::RESIZED || key == key::REDRAW) return EditorRequest::None;
    const unsigned place = placeNow();
    if (const Key* row = keyFor(key, place)) {
        // A key on the tree says what it did, or nothing: no message of an
        // earlier key stays (the redraw alone keeps what is shown).
        if (place == TREE && row->act != &Editor::redraw) message_.clear();
        return (this->*row->act)();
    }
    switch (mode_) {
    case Mode::Help: return helpKey(key);
    case Mode::Typing: typeByte(key); return EditorRequest::None;
    case Mode::Asking: return EditorRequest::None;
    case Mode::Keys:
        if (key != key::UNKNOWN) message_ = "no such key here: ? or F1 lists the keys";
        return EditorRequest::None;
    }
    return EditorRequest::None;
}

EditorRequest Editor::helpKey(int key)
{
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

void Editor::typeByte(int key)
{
    // What the terminal sends for a character, byte by byte, at the cursor
    // (the bytes of one character follow each other there); keys of their
    // own (Up, Down, control keys) are no part of a value.
    if (!((key >= 0x20 && key < 0x7F) || (key >= 0x80 && key <= 0xFF) || key == '\t')) return;
    if (selected_) {
        line_.clear();
        cursor_ = 0;
        selected_ = false;
    }
    refusal_.clear();
    line_.insert(cursor_, 1, static_cast<char>(key));
    ++cursor_;
}

EditorRequest Editor::moved(bool done, const char* why)
{
    if (!done) message_ = model_.root() == nullptr ? "the tree is empty" : why;
    return EditorRequest::None;
}

EditorRequest Editor::changed(const Outcome& outcome)
{
    report(outcome);
    afterChange();
    return EditorRequest::None;
}

EditorRequest Editor::goUp() { return moved(model_.up(), "the root has no parent"); }
EditorRequest Editor::goDown() { return moved(model_.down(), "this node has no children"); }
EditorRequest Editor::goLeft() { return moved(model_.left(), "no node to the left on this level"); }
EditorRequest Editor::goRight() { return moved(model_.right(), "no node to the right on this level"); }
EditorRequest Editor::goRoot()
{
    model_.home();
    return moved(model_.root() != nullptr, "");
}
EditorRequest Editor::goLast()
{
    model_.last();
    return moved(model_.root() != nullptr, "");
}

// One line of the sideways drawing on, or back: the next node in preorder.
bool Editor::stepLine(Direction direction)
{
    const EditorNode* current = model_.current();
    if (current == nullptr) return false;
    std::size_t depth = model_.currentDepth();
    const EditorNode* next = direction == Direction::Forward ? lineAfter(current, depth) : lineBefore(current, depth);
    if (next != nullptr) model_.moveTo(next, depth);
    return next != nullptr;
}

EditorRequest Editor::goNext()
{
    return moved(stepLine(Direction::Forward), "the last node in preorder: Home or g goes to the root");
}

EditorRequest Editor::goPrevious()
{
    return moved(stepLine(Direction::Backward), "the root is the first node in preorder");
}

// A screen's worth: as many steps as the last screen drew lines, levels on
// the top-down drawing, lines of the sideways one.
EditorRequest Editor::page(Direction direction)
{
    const bool forward = direction == Direction::Forward;
    bool any = false;
    for (std::size_t i = 0; i < drawingRows_; ++i) {
        if (!(drewSideways_ ? stepLine(direction) : forward ? model_.down() : model_.up())) break;
        any = true;
    }
    return moved(any, !forward ? "the root has no parent"
                      : drewSideways_ ? "the last line already" : "this node has no children");
}

EditorRequest Editor::pageDown() { return page(Direction::Forward); }
EditorRequest Editor::pageUp() { return page(Direction::Backward); }

EditorRequest Editor::add(Side side)
{
    if (model_.root() == nullptr) {
        startTyping(Typed::Root, {});
        return EditorRequest::None;
    }
    const EditorNode& current = *model_.current();
    const bool left = side == Side::Left;
    if ((left ? current.leftChild : current.rightChild) != nullptr) {
        message_ = left ? "this node has a left child already" : "this node has a right child already";
        return EditorRequest::None;
    }
    startTyping(left ? Typed::Left : Typed::Right, {});
    return EditorRequest::None;
}

EditorRequest Editor::addLeft() { return add(Side::Left); }
EditorRequest Editor::addRight() { return add(Side::Right); }

EditorRequest Editor::addAbove()
{
    if (model_.root() == nullptr)
        startTyping(Typed::Root, {});
    else
        startTyping(Typed::Above, {});
    return EditorRequest::None;
}

EditorRequest Editor::editValue()
{
    if (model_.root() == nullptr)
        startTyping(Typed::Root, {});
    else
        startTyping(Typed::Edit, model_.valueText(*model_.current()));
    return EditorRequest::None;
}

EditorRequest Editor::cut() { return changed(model_.removeSubtree()); }
EditorRequest Editor::removeNode() { return changed(model_.removeNode()); }
EditorRequest Editor::copy()
{
    report(model_.copySubtree());
    return EditorRequest::None;
}
EditorRequest Editor::paste() { return changed(model_.paste()); }
EditorRequest Editor::pasteRight() { return changed(model_.paste(Side::Right)); }
EditorRequest Editor::swap() { return changed(model_.swapChildren()); }
EditorRequest Editor::mirror() { return changed(model_.mirrorSubtree()); }
EditorRequest Editor::undo() { return changed(model_.undo()); }
EditorRequest Editor::redo() { return changed(model_.redo()); }

EditorRequest Editor::startFind()
{
    startTyping(Typed::Find, {});
    return EditorRequest::None;
}

EditorRequest Editor::find(Direction direction)
{
    if (!lastFind_)
        message_ = "nothing to find again: / finds a value";
    else
        report(model_.find(*lastFind_, direction));
    return EditorRequest::None;
}

EditorRequest Editor::findNext() { return find(Direction::Forward); }
EditorRequest Editor::findPrevious() { return find(Direction::Backward); }

EditorRequest Editor::toggleView()
{
    sideways_ = !sideways_;
    message_ = sideways_ ? "sideways drawing" : "top-down drawing where the tree fits the window";
    return EditorRequest::None;
}

EditorRequest Editor::convertKind()
{
    if (model_.root() == nullptr) return changed(model_.convertKind());  // nothing there to lose
    const std::string count = decimalText(model_.nodeCount()) + (model_.nodeCount() == 1 ? " node" : " nodes");
    ask(model_.strings() ? "Turn the texts of all " + count + " into numbers (kind 1277)? (y/n)"
                         : "Turn the numbers of all " + count + " into texts (kind 2277)? (y/n)",
        [this] { return changed(model_.convertKind()); });
    return EditorRequest::None;
}

EditorRequest Editor::save() { return saveFile(false); }

EditorRequest Editor::saveAs()
{
    quitAfterSave_ = false;
    if (model_.root() == nullptr)
        message_ = "an empty tree cannot be saved: a tree file always holds a root";
    else
        startSaveAs("Save as: ", fileName_);
    return EditorRequest::None;
}

EditorRequest Editor::quit()
{
    if (!model_.modified()) return EditorRequest::Quit;
    ask("Save changes to " + terminalSafe(fileName_) + "? (y/n, Esc goes back)", [this] { return saveFile(true); },
        [] { return EditorRequest::Quit; });
    return EditorRequest::None;
}

// ---- Saving, and what it asks first ----

EditorRequest Editor::saveFile(bool thenQuit)
{
    quitAfterSave_ = thenQuit;
    if (model_.root() == nullptr) {
        message_ = "an empty tree cannot be saved: a tree file always holds a root";
        return EditorRequest::None;
    }
    // Another program's file, or the file as another program left it, is
    // replaced only when the user says so.
    const FileStamp now = stampOf(fileName_);
    if (now.exists && now != stamp_) {
        const std::string name = fileName_;
        ask(terminalSafe(name) + " changed since it was " + (savedOnce_ ? "saved" : "opened") +
                ": y replaces it, r reloads it, n goes back",
            [this, name] { return writeFile(name); }, [this] { return notSaved(); });
        question_->reread = [this] {
            reload();
            afterChange();
            return EditorRequest::None;
        };
        return EditorRequest::None;
    }
    if (now.exists && faults_ != 0) {
        const std::string name = fileName_;
        ask(notATreeFile(name, faults_), [this, name] { return writeFile(name); }, [this] { return notSaved(); });
        return EditorRequest::None;
    }
    return writeFile(fileName_);
}

EditorRequest Editor::notSaved()
{
    quitAfterSave_ = false;
    message_ = "not saved";
    return EditorRequest::None;
}

EditorRequest Editor::saveUnder(const std::string& name)
{
    if (name.empty()) {
        message_ = "no name: nothing saved";
        return EditorRequest::None;
    }
    if (name == fileName_) return saveFile(quitAfterSave_);
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::status(name, error))) {
        const std::uint64_t faults = faultCount(name);
        ask(faults != 0 ? notATreeFile(name, faults) : terminalSafe(name) + " exists: replace it with the tree? y/n",
            [this, name] { return writeFile(name); }, [this] { return notSaved(); });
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
        if (std::remove(recovered_.c_str()) == 0) message_ += "; " + terminalSafe(recovered_) + " removed";
        recovered_.clear();
    }
    return quitAfterSave_ ? EditorRequest::Quit : EditorRequest::None;
}

void Editor::startSaveAs(std::string prompt, std::string name)
{
    startTyping(Typed::SaveAs, std::move(name));
    saveAsPrompt_ = std::move(prompt);
}

void Editor::offerRecovery(const std::string& name)
{
    ask(terminalSafe(name) + " holds unsaved changes: y opens it, d deletes it, n keeps it",
        [this, name] {
            openRecovery(name);
            return EditorRequest::None;
        },
        [this, name] {
            message_ = terminalSafe(name) + " kept; it is offered again next time";
            return EditorRequest::None;
        });
    question_->remove = [this, name] {
        if (std::remove(name.c_str()) == 0)
            message_ = terminalSafe(name) + " deleted";
        else
            message_ = "cannot delete " + terminalSafe(name) + ": " + systemReason(errno);
        return EditorRequest::None;
    };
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
}

void Editor::reload()
{
    const FileStamp stamp = stampOf(fileName_);
    Opened opened = openTree(fileName_, model_.strings());
    if (!opened.model) {
        message_ = "cannot read " + terminalSafe(fileName_) + ": " + opened.failure;
        return;
    }
    adopt(std::move(*opened.model));
    stamp_ = stamp;
    faults_ = opened.faults;
    recovered_.clear();
    message_ = terminalSafe(fileName_) + " read again; the changes made here are gone";
}

void Editor::openRecovery(const std::string& name)
{
    Opened opened = openTree(name, model_.strings());
    if (!opened.model || opened.isNew) {
        message_ = "cannot read " + terminalSafe(name) + ": " + (opened.isNew ? "it is gone" : opened.failure);
        return;
    }
    adopt(std::move(*opened.model));
    model_.markUnsaved();
    recovered_ = name;
    message_ = "the tree kept in " + terminalSafe(recovered_) + "; saving it removes that file";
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

EditorRequest Editor::showHelp()
{
    mode_ = Mode::Help;
    helpFirst_ = 0;
    return EditorRequest::None;
}

EditorRequest Editor::clearMessage() { return EditorRequest::None; }

void Editor::startTyping(Typed what, std::string prefill)
{
    mode_ = Mode::Typing;
    typed_ = what;
    line_ = std::move(prefill);
    cursor_ = line_.size();
    selected_ = !line_.empty();
    refusal_.clear();
    message_.clear();
}

EditorRequest Editor::lineTake()
{
    if (typed_ == Typed::SaveAs) {
        mode_ = Mode::Keys;
        return saveUnder(line_);
    }
    if (typed_ == Typed::Find && line_.empty()) {
        // An empty search repeats the last one.
        mode_ = Mode::Keys;
        return find(Direction::Forward);
    }
    Outcome outcome;
    switch (typed_) {
    case Typed::Left:
    case Typed::Root: outcome = model_.addChild(Side::Left, line_); break;
    case Typed::Right: outcome = model_.addChild(Side::Right, line_); break;
    case Typed::Edit: outcome = model_.editValue(line_); break;
    case Typed::Above: outcome = model_.insertAbove(line_); break;
    case Typed::Find: outcome = model_.find(line_); break;
    case Typed::SaveAs: break;  // taken above
    }
    if (outcome.faultAt) {
        // Refused as typed: the line stays, the cursor where the fault is.
        refusal_ = outcome.message;
        selected_ = false;
        cursor_ = std::min(*outcome.faultAt, line_.size());
        while (cursor_ > 0 && cursor_ < line_.size() && (static_cast<unsigned char>(line_[cursor_]) & 0xC0) == 0x80)
            --cursor_;
        return EditorRequest::None;
    }
    mode_ = Mode::Keys;
    if (typed_ == Typed::Find) {
        lastFind_ = line_;
        report(outcome);
        return EditorRequest::None;
    }
    return changed(outcome);
}

EditorRequest Editor::lineCancel()
{
    mode_ = Mode::Keys;
    message_ = "cancelled";
    return EditorRequest::None;
}

EditorRequest Editor::lineLeft()
{
    cursor_ = selected_ ? 0 : characterBefore(line_, cursor_);
    selected_ = false;
    return EditorRequest::None;
}

EditorRequest Editor::lineRight()
{
    cursor_ = selected_ ? line_.size() : characterAfter(line_, cursor_);
    selected_ = false;
    return EditorRequest::None;
}

EditorRequest Editor::lineStart()
{
    cursor_ = 0;
    selected_ = false;
    return EditorRequest::None;
}

EditorRequest Editor::lineEnd()
{
    cursor_ = line_.size();
    selected_ = false;
    return EditorRequest::None;
}

EditorRequest Editor::lineBackspace()
{
    refusal_.clear();
    if (selected_) return lineCutBefore();
    const std::size_t from = characterBefore(line_, cursor_);
    line_.erase(from, cursor_ - from);
    cursor_ = from;
    return EditorRequest::None;
}

EditorRequest Editor::lineDelete()
{
    refusal_.clear();
    if (selected_) return lineCutBefore();
    line_.erase(cursor_, characterAfter(line_, cursor_) - cursor_);
    return EditorRequest::None;
}

EditorRequest Editor::lineCutBefore()
{
    refusal_.clear();
    line_.erase(0, cursor_);
    cursor_ = 0;
    selected_ = false;
    return EditorRequest::None;
}

EditorRequest Editor::lineCutAfter()
{
    refusal_.clear();
    line_.erase(cursor_);
    selected_ = false;
    return EditorRequest::None;
}

void Editor::ask(std::string text, std::function<EditorRequest()> yes, std::function<EditorRequest()> no)
{
    question_ = Question{std::move(text), std::move(yes), std::move(no), {}, {}};
    mode_ = Mode::Asking;
    message_.clear();
}

EditorRequest Editor::answerYes()
{
    mode_ = Mode::Keys;
    const Question asked = std::move(*question_);
    question_.reset();
    return asked.yes ? asked.yes() : EditorRequest::None;
}

EditorRequest Editor::answerNo()
{
    mode_ = Mode::Keys;
    const Question asked = std::move(*question_);
    question_.reset();
    return asked.no ? asked.no() : EditorRequest::None;
}

EditorRequest Editor::answerBack()
{
    mode_ = Mode::Keys;
    question_.reset();
    message_.clear();
    return EditorRequest::None;
}

// The answers only some questions take; elsewhere the key does nothing.
EditorRequest Editor::answerReread()
{
    if (!question_->reread) return EditorRequest::None;
    mode_ = Mode::Keys;
    const Question asked = std::move(*question_);
    question_.reset();
    return asked.reread();
}

EditorRequest Editor::answerDelete()
{
    if (!question_->remove) return EditorRequest::None;
    mode_ = Mode::Keys;
    const Question asked = std::move(*question_);
    question_.reset();
    return asked.remove();
}

EditorRequest Editor::suspend() { return EditorRequest::Suspend; }

EditorRequest Editor::redraw()
{
    clearFirst_ = true;
    return EditorRequest::None;
}

// ---- The screen ----

// The status line: the file and the tree, then where the current node is
// (its depth and its way from the root, L and R, at the right end).
// "modified" is never cut off; where it all does not fit the rest gives
// way, the file and the tree first, then the way's start.
std::string Editor::statusLine(std::size_t columns) const
{
    std::string about = terminalSafe(fileName_) + ": kind " + kindDigits(model_.kind()) + " (" +
                        std::string(kindMeaning(model_.kind())) + "), ";
    if (model_.root() == nullptr) {
        about += "empty";
    } else {
        about += decimalText(model_.nodeCount()) + (model_.nodeCount() == 1 ? " node" : " nodes");
        about += ", height " + decimalText(model_.height());
    }
    const std::string modified = model_.modified() ? "modified" : "";
    const std::string tail = modified.empty() ? "" : ", " + modified;
    std::string depth;
    std::string way;
    if (model_.current() != nullptr) {
        depth = "depth " + decimalText(model_.currentDepth());
        // No more of the way than could show: a key costs the window's
        // width here, not the depth.
        for (const EditorNode* node = model_.current(); node->parent != nullptr && way.size() <= columns;
             node = node->parent)
            way += node->parent->leftChild == node ? 'L' : 'R';
        std::reverse(way.begin(), way.end());
    }
    const std::size_t gap = KEY_GAP.size();
    // The depth and as much of the way's end as `letters` (the mark of the
    // cut first where it is cut).
    auto position = [&](std::size_t letters) {
        if (way.empty() || letters == 0) return depth;
        if (letters >= way.size() && way.size() >= model_.currentDepth()) return depth + " " + way;
        return depth + " " + CUT_LEFT + way.substr(way.size() - std::min(letters, way.size()));
    };
    auto joined = [&](const std::string& left, const std::string& right) {
        if (right.empty()) return left;
        const std::size_t used = columnsOf(left) + right.size();
        return left + std::string(used + gap <= columns ? columns - used : gap, ' ') + right;
    };
    // The letters of the way that fit in `room` beside the depth.
    auto lettersIn = [&](std::size_t room) { return room >= depth.size() + 2 ? room - depth.size() - 2 : 0; };
    constexpr std::size_t LEAST_WAY = 8;
    constexpr std::size_t LEAST_ABOUT = 12;
    std::string whole = about + tail;
    const std::size_t wholeColumns = columnsOf(whole);
    if (depth.empty()) {  // an empty tree
        if (wholeColumns <= columns) return whole;
        if (columns >= tail.size() + LEAST_ABOUT) return fitted(about, columns - tail.size()) + tail;
        if (!modified.empty()) return modified.size() <= columns ? modified : "*";
        return fitted(about, columns);
    }
    const std::string all = position(way.size());
    if (wholeColumns + gap + all.size() <= columns) return joined(whole, all);
    // The way's start gives way first, then the file and the tree, then the rest of the way.
    if (wholeColumns + gap + depth.size() + 2 + LEAST_WAY <= columns)
        return joined(whole, position(lettersIn(columns - wholeColumns - gap)));
    const std::string shortWay = position(LEAST_WAY);
    if (tail.size() + gap + shortWay.size() + LEAST_ABOUT <= columns)
        return joined(fitted(about, columns - tail.size() - gap - shortWay.size()) + tail, shortWay);
    if (modified.size() > columns) return columns > 0 ? "*" : "";
    const std::size_t room = columns - modified.size() - (modified.empty() ? 0 : std::min(gap, columns - modified.size()));
    const std::size_t letters = lettersIn(room);
    return joined(modified, letters > 0 ? position(letters) : room >= depth.size() ? depth : "");
}

// The bottom line: the briefs of the keys of the place the editor is in, by
// rank (save, quit and help first on the tree), each whole, as many as fit.
std::string Editor::bottomLine(std::size_t columns) const
{
    const unsigned place = placeNow();
    std::vector<const Key*> shown;
    for (const Key& row : TABLE)
        if ((row.places & place) != 0 && !row.brief.empty()) shown.push_back(&row);
    std::stable_sort(shown.begin(), shown.end(), [](const Key* a, const Key* b) { return a->rank < b->rank; });
    std::string line;
    for (const Key* row : shown) {
        const std::size_t added = (line.empty() ? 0 : KEY_GAP.size()) + columnsOf(row->brief);
        if (columnsOf(line) + added > columns) break;
        if (!line.empty()) line += KEY_GAP;
        line += row->brief;
    }
    return line;
}

void Editor::helpFrame(Frame& frame, std::size_t rows)
{
    const std::vector<std::string> lines = helpLines();
    const std::size_t count = lines.size();
    if (rows >= count + 1) {
        std::size_t row = 0;
        for (const std::string& line : lines) frame.rows[row++].text = line;
        frame.rows[row].text = HELP_END;
        helpPage_ = 0;
        helpFirst_ = 0;
        return;
    }
    // A page of it, and last the line that says how to see the rest.
    helpPage_ = rows > 1 ? rows - 1 : 1;
    helpLast_ = count > helpPage_ ? count - helpPage_ : 0;
    helpFirst_ = std::min(helpFirst_, helpLast_);
    for (std::size_t i = 0; i < helpPage_ && helpFirst_ + i < count; ++i) frame.rows[i].text = lines[helpFirst_ + i];
    if (rows > 1) {
        frame.rows[rows - 1].text = std::string(HELP_SCROLLS) + " (" + decimalText(helpFirst_ + 1) + "-" +
                                    decimalText(std::min(helpFirst_ + helpPage_, count)) + " of " + decimalText(count) + ")";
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
    // Lines wider than the window move left far enough to show the current
    // label, and the mark of the cut (in the first column) before it.
    std::size_t skip = 0;
    if (currentLine != SIZE_MAX) {
        const DrawnLine& line = lines[currentLine];
        const std::size_t start = columnsOf(std::string_view(line.text).substr(0, line.labelStart));
        const std::size_t end = start + columnsOf(std::string_view(line.text).substr(line.labelStart, line.labelEnd - line.labelStart));
        if (end > columns) skip = std::min(start > 0 ? start - 1 : 0, end - columns);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawnLine& line = lines[i];
        const bool highlighted = i == currentLine;
        rows.push_back(shifted(line.text, highlighted ? line.labelStart : 0, highlighted ? line.labelEnd : 0, skip));
    }
}

void Editor::drawTree(Frame& frame, std::size_t firstRow, std::size_t rows, std::size_t columns)
{
    std::vector<ScreenRow> drawn;
    drawingRows_ = std::max<std::size_t>(rows, 1);
    drewSideways_ = false;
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
            drewSideways_ = true;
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
    frame.clearFirst = clearFirst_;
    clearFirst_ = false;
    if (mode_ == Mode::Help) {
        helpFrame(frame, rows);
        return frame;
    }
    // Status, drawing, message, keys, as many of them as the window holds;
    // the message line last of all to go.
    const std::size_t messageRow = rows >= 4 ? rows - 2 : rows - 1;
    if (rows >= 2) frame.rows[0].text = statusLine(columns);
    if (rows >= 4) frame.rows[rows - 1].text = bottomLine(columns);
    if (rows >= 3) drawTree(frame, 1, messageRow - 1, columns);

    std::string message = message_;
    if (mode_ == Mode::Asking) message = question_->text;
    if (mode_ == Mode::Typing) {
        // A refused value: why, where the keys were (the line stays as typed).
        if (!refusal_.empty()) frame.rows[rows >= 4 ? rows - 1 : messageRow].text = refusal_;
        std::string prompt = typed_ == Typed::Left    ? "Left child: "
                             : typed_ == Typed::Right ? "Right child: "
                             : typed_ == Typed::Root  ? "Root: "
                             : typed_ == Typed::Edit  ? "Value: "
                             : typed_ == Typed::Above ? "Above: "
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
        if (selected_) {
            // The old value, selected, in reverse video.
            frame.rows[messageRow].reverseStart = prompt.size();
            frame.rows[messageRow].reverseEnd = message.size();
        }
    }
    frame.rows[messageRow].text = message;
    frame.messageRow = messageRow;
    return frame;
}

std::string renderFrame(const Frame& frame, std::size_t columns)
{
    std::string out(vt::HIDE_CURSOR);
    if (frame.clearFirst) out += vt::CLEAR_SCREEN;
    for (std::size_t r = 0; r < frame.rows.size(); ++r) {
        const ScreenRow& row = frame.rows[r];
        out += vt::moveTo(r, 0);
        std::size_t from = 0;
        std::size_t room = columns;
        if (row.cutLeft && columns > 1) {
            // The mark in the first column, over whatever stood there.
            out += CUT_LEFT;
            from = byteAtColumn(row.text, 1);
            const std::size_t skipped = columnsOf(std::string_view(row.text).substr(0, from));
            if (skipped == 0) from = characterAfter(row.text, 0);
            const std::size_t over = columnsOf(std::string_view(row.text).substr(0, from));
            room = columns - 1;
            for (std::size_t i = 1; i < over && room > 0; ++i, --room) out += ' ';
        }
        const std::string_view rest = std::string_view(row.text).substr(from);
        const bool cut = columnsOf(rest) > room;
        const std::size_t shown = from + prefixWithinColumns(rest, cut && room > 0 ? room - 1 : room);
        const bool reverse = row.reverseEnd > row.reverseStart && row.reverseStart < shown;
        bool inReverse = false;
        for (std::size_t i = from; i < shown; ++i) {
            if (reverse && !inReverse && i >= row.reverseStart && i < row.reverseEnd) {
                out += vt::REVERSE;
                inReverse = true;
            }
            if (inReverse && i == row.reverseEnd) {
                out += vt::NORMAL;
                inReverse = false;
            }
            const char c = row.text[i];
            const auto byte = static_cast<unsigned char>(c);
            // A control byte, or the UTF-8 form of a C1 control, never goes
            // out raw, whatever a row holds.
            const bool c1 = byte == 0xC2 && i + 1 < shown && (static_cast<unsigned char>(row.text[i + 1]) & 0xE0) == 0x80;
            const bool c1Tail = i > 0 && static_cast<unsigned char>(row.text[i - 1]) == 0xC2 && (byte & 0xE0) == 0x80;
            out += byte < 0x20 || byte == 0x7F || c1 || c1Tail ? '?' : c;
        }
        if (inReverse) out += vt::NORMAL;
        if (cut && room > 0) out += CUT_RIGHT;
        out += vt::CLEAR_LINE_END;
    }
    if (frame.cursorColumn) {
        out += vt::moveTo(frame.messageRow, *frame.cursorColumn);
        out += vt::SHOW_CURSOR;
    }
    return out;
}

}  // namespace trees::editor
