// Trees: builds and changes a tree on a full screen, a few keys at a time,
// and saves it as a tree file for the programs (Tree1.tre unless named).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "tools/trees/editor.h"
#include "treelib/command_line/command_line.h"
#include "treelib/treefile/input_file.h"
#include "tools/trees/terminal_screen.h"
#include "treelib/check/tree_check.h"
#include "treelib/notation/tree_notation.h"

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

// The tree to edit, or why it cannot be read; a missing file is a new tree.
struct Opened {
    std::optional<EditModel> model;
    std::string failure;
    bool isNew = false;
    std::uint64_t faults = 0;  // places where the file departs from the format
};

// How many faults TreeShow --check finds in the file; none where it cannot
// be read again.
std::uint64_t faultCount(const std::string& file)
{
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return 0;
    const CheckSummary summary = checkTreeFile(stream, CheckOptions{});
    std::fclose(stream);  // NOLINT(cert-err33-c): a stream only read from; what it held is read already
    return summary.readFailed ? 0 : summary.faults;
}

Opened openTree(const std::string& file, bool strings)
{
    Opened opened;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        opened.model.emplace(strings ? KIND_PLAIN_STRINGS : KIND_NUMBERS);
        opened.isNew = true;
        return opened;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        opened.failure = "it is a directory";
        return opened;
    }
    if (error) {
        opened.failure = "it cannot be looked at";
        return opened;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        opened.failure = "it is not a regular file";
        return opened;
    }
    std::FILE* stream = openInputTree(file.c_str());
    if (stream == nullptr) {
        opened.failure = "it cannot be opened";
        return opened;
    }
    EditModel model = EditModel::load(stream);
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);  // NOLINT(cert-err33-c): a stream only read from; what it held is read already
    if (failed) {
        opened.failure = "a read error";
        return opened;
    }
    opened.model.emplace(std::move(model));
    opened.faults = faultCount(file);
    return opened;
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
    if (opened.isNew) {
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

    TerminalScreen screen;
    for (bool first = true;; first = false) {
        if (first || !screen.keyWaiting()) {
            const ScreenSize size = screen.size();
            screen.write(renderFrame(editor.frame(size), size.columns));
        }
        const int key = screen.readKey();
        EditorRequest request = EditorRequest::None;
        try {
            request = editor.handleKey(key);
        } catch (const std::bad_alloc&) {
            editor.setMessage("not enough memory: that was not done");
        }
        if (request == EditorRequest::Quit) return key == key::END_OF_INPUT ? 1 : 0;
        if (request == EditorRequest::Suspend && !screen.suspend())
            editor.setMessage("Ctrl-Z: this shell cannot stop and resume Trees");
    }
}

}  // namespace

int main(int argc, char** argv) { return runCommand(TOOL, argc, argv, run); }
