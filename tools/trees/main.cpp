// Trees: builds and changes a tree on a full screen, a few keys at a time,
// and saves it as a tree file for the programs (Tree1.tre unless named).
#include <new>
#include <optional>
#include <string>

#include "tools/trees/edited_file.h"
#include "tools/trees/editor.h"
#include "tools/trees/terminal_screen.h"
#include "treelib/command_line/command_line.h"
#include "treelib/output/signal_handlers.h"
#include "treelib/output/standard_output.h"
#include "treelib/text/escaping.h"

namespace {

using namespace trees;
using namespace trees::editor;

constexpr int STATUS_TROUBLE = 2;

constexpr CommandInfo TOOL{"Trees", STATUS_TROUBLE, STATUS_TROUBLE};

const CommandSyntax SYNTAX{
    .tool = TOOL,
    .helpBefore =
        "Usage: Trees [--strings] [FILE]\n"
        "Edits the tree file FILE (Tree1.tre unless named) on the whole terminal: the\n"
        "tree drawn as TreeShow draws it, the current node highlighted, a few keys to\n"
        "add, change, remove, copy and paste nodes and subtrees, undo and redo, and w\n"
        "to save. An existing file is read as every program of the suite reads it; a\n"
        "missing one starts an empty tree of numbers (kind 1277). ? in Trees lists\n"
        "the keys.\n"
        "\n",
    .helpAfter =
        "\n"
        "Without a terminal (standard input or output redirected) TreeMake makes a\n"
        "tree file from a notation instead.\n"
        "\n"
        "Status: 0 when Trees is quit; 1 when the terminal goes away; 2 for a usage\n"
        "error, no terminal, or a file that cannot be read.\n",
    .operandLimit = 1,
    .tooManyOperands = secondFileOperand,
};

struct Options : OptionTable {
    Options() : OptionTable(SYNTAX) {}

    Heading heading{*this, "Options:"};
    Flag strings{*this, "--strings", "a new tree holds texts (kind 2277) instead of numbers"};

    std::string file() const { return operands().empty() ? "Tree1.tre" : std::string(operands().front().text); }
};

// How an editing session ended: the status, or the signal to end by once
// the terminal is back; and where unsaved changes were kept.
struct Ending {
    int status = 0;
    int signal = 0;
    std::optional<std::string> kept;
};

Ending edit(Editor& editor)
{
    TerminalScreen screen;
    for (bool first = true;; first = false) {
        if (first || !screen.keyWaiting()) {
            const ScreenSize size = screen.size();
            screen.write(renderFrame(editor.frame(size), size.columns));
        }
        const int key = screen.readKey();
        if (key == key::ENDING || key == key::END_OF_INPUT) {
            // A hang-up, TERM or the terminal gone: nothing can be asked, and
            // unsaved changes go to a recovery file.
            Ending ending{1, 0, std::nullopt};
            try {
                ending.kept = editor.keepForRecovery();
            } catch (const std::bad_alloc&) {
                // Nothing more can be done on the way out.
            }
            // A terminal that is gone sends its hang-up too, maybe only now.
            ending.signal = screen.endingSignal();
            return ending;
        }
        EditorRequest request = EditorRequest::None;
        try {
            request = editor.handleKey(key);
        } catch (const std::bad_alloc&) {
            editor.setMessage("not enough memory: that was not done");
        }
        if (request == EditorRequest::Quit) return {};
        if (request == EditorRequest::Suspend && !screen.suspend())
            editor.setMessage("Ctrl-Z: this shell cannot stop and resume Trees");
    }
}

int run(int argc, char** argv)
{
    Options options;
    if (auto status = options.parse(argc, argv)) return *status;
    if (!TerminalScreen::available()) {
        options.complain("needs a terminal for its standard input and output; without one, TreeMake makes a "
                         "tree file: TreeMake 5 3 4 10 null null 7");
        return STATUS_TROUBLE;
    }
    const std::string file = options.file();
    Opened opened = openTree(file, static_cast<bool>(options.strings));
    if (!opened.model) {
        options.complain("cannot read " + file + ": " + opened.failure);
        return STATUS_TROUBLE;
    }
    Editor editor(std::move(*opened.model), file);
    editor.setFileFaults(opened.faults);
    if (opened.isNew) {
        if (const auto why = unsavableReason(file))
            editor.setMessage((file.empty() ? std::string("''") : terminalSafe(file)) + " cannot be saved: " + *why +
                              "; W asks for a name");
        else
            editor.setMessage("a new tree: Enter, l or r makes the root; ? lists the keys");
    } else if (options.strings && !editor.model().strings()) {
        // The option makes a new tree; an existing one keeps its kind.
        editor.setMessage("--strings ignored: the file holds numbers (k makes texts); ? lists the keys");
    } else if (opened.faults != 0) {
        // Short enough for the message line: TreeShow --check says where and what.
        editor.setMessage(std::to_string(opened.faults) + (opened.faults == 1 ? " fault" : " faults") +
                          " in the file (TreeShow --check); shown as the programs read it");
    } else {
        editor.setMessage("? lists the keys");
    }
    if (const auto recovery = recoveryFor(file)) editor.offerRecovery(*recovery);

    const Ending ending = edit(editor);
    if (ending.kept) {
        const std::string kept = "Trees: the changes not saved are kept in " + terminalSafe(*ending.kept) + "\n";
        writeStandardError(kept);  // on a terminal that is gone nothing can be told
    }
    if (ending.signal != 0) resendSignal(ending.signal);
    return ending.status;
}

}  // namespace

int main(int argc, char** argv) { return runCommand(TOOL, argc, argv, run); }
