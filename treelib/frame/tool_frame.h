#pragma once
// What every program shares around its own computation. A program declares
// what differs (its record, its missing-input status, the kinds it refuses,
// what it makes of the tree) in a ToolProfile; runProgram does the rest:
// --help and --version, opening and loading Tree1.tre, the missing-input and
// refusal paths, writing Result.txt or Tree2.tre, and the failures that end a
// program with status 1.

#include <cstdio>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "treelib/frame/console.h"
#include "treelib/treefile/input_file.h"
#include "treelib/output/output_buffer.h"
#include "treelib/output/output_file.h"
#include "treelib/frame/tool_failure.h"
#include "treelib/treefile/tree_file.h"
#include "treelib/tree/binary_node.h"
#include "treelib/walks/parent_walk.h"

namespace trees {

inline constexpr char TREE_INPUT_FILE[] = "Tree1.tre";
inline constexpr char TREE_OUTPUT_FILE[] = "Tree2.tre";
inline constexpr char RESULT_FILE[] = "Result.txt";

inline constexpr std::string_view MISSING_INPUT_TEXT = "please run program \"Trees\"\nPress any key ...";
inline constexpr std::string_view STRING_TREE_TEXT = "\nError: tree of strings.";
inline constexpr std::string_view NOT_ENOUGH_MEMORY_TEXT = "\nError: not enough memory.";

// What a program's exit status is after the missing-input text: 1, as for
// any failure, or the code of the key pressed.
enum class MissingInputStatus { Failure, KeyCode };

// Whether a console text is printed as it is, or with one line feed added
// (the two print styles: formatted print and line print).
enum class LineEnd { None, Added };

// An end without the work's output: `text` printed, a key wait and `status`;
// with no text, an end at once and silently with `status`.
struct Refusal {
    std::string_view text;
    LineEnd lineEnd = LineEnd::Added;
    int status = 1;
};

// Kinds a program does not work on, and how it ends on one.
struct KindGate {
    bool (*applies)(TreeKind kind);
    Refusal refusal;
};

// What a program's work comes to.
class Product {
public:
    using ReportWriter = std::function<void(OutputBuffer&)>;

    // The report, written piece by piece straight into the new Result.txt.
    struct Report {
        ReportWriter write;
    };
    // The work's tree, saved as Tree2.tre under `kind`.
    struct SavedTree {
        TreeKind kind;
    };
    // Nothing written: what `show` writes is printed as it is (no key wait),
    // then the program ends with `status`.
    struct End {
        int status = 0;
        ReportWriter show = {};
    };
    using Outcome = std::variant<Report, SavedTree, End, Refusal>;

    static Product report(ReportWriter write) { return Product(Report{std::move(write)}); }
    static Product report(std::string text)
    {
        return report([text = std::move(text)](OutputBuffer& out) { out.write(text); });
    }
    static Product tree(TreeKind kind) { return Product(SavedTree{kind}); }
    static Product nothing(int status) { return Product(End{status}); }
    static Product shown(ReportWriter show, int status) { return Product(End{status, std::move(show)}); }
    // A refusal that only the work could find (input that is no number).
    static Product refusal(Refusal refusal) { return Product(refusal); }

    const Outcome& outcome() const { return outcome_; }

private:
    explicit Product(Outcome outcome) : outcome_(std::move(outcome)) {}

    Outcome outcome_;
};

// One program, declared.
template <NodeRecord Record>
struct ToolProfile {
    std::string_view name;   // as the program is called: "LevelSumRu"
    std::string_view usage;  // what --help prints after the usage line
    bool readsTree = true;   // false: the work gets an empty tree to fill
    MissingInputStatus missingInput = MissingInputStatus::Failure;
    std::span<const KindGate> gates = {};  // tried in order after loading
    Product (*work)(Tree<Record>& tree) = nullptr;
};

// The end of a program stopped by a failure: the text with line print, a key
// wait, status 1. Allocates nothing, so it also serves when memory ran out.
int stopWithFailure(std::string_view text);

// The missing-input text and its key wait; returns the program's exit status.
// A key-code program whose input has ended returns 1.
int reportMissingInput(MissingInputStatus status);

// Ends as `refusal` says; returns its status.
int refuse(const Refusal& refusal);

// Replaces `name` with what `write` produces, as it produces it; stops the
// program with "\nError: cannot write <name>." if it cannot.
void replaceOutputFile(const char* name, const Product::ReportWriter& write);

// Replaces Result.txt with what `write` produces (line feeds become the
// platform's line ends); stops the program if it cannot.
void writeResultFile(const Product::ReportWriter& write);

// Stops the program with "\nError: cannot write <name>.".
[[noreturn]] void failWriting(std::string_view name);

// Opens Tree1.tre and loads it. False, with nothing loaded, when the file
// cannot be opened or read.
template <NodeRecord Record>
bool loadInputTree(Tree<Record>& tree)
{
    std::FILE* stream = openInputTree(TREE_INPUT_FILE);
    if (stream == nullptr) return false;
    try {
        tree = loadTreeFile<Record>(stream);
    } catch (...) {
        closeInput(stream);
        throw;
    }
    const bool readFailed = std::ferror(stream) != 0;
    closeInput(stream);
    if (readFailed) {  // a read error is no end of the file: the tree is not what it holds
        tree.release();
        return false;
    }
    return true;
}

namespace frame_detail {

// --help or --version as the only argument: printed, and the status to end
// with (0, or 1 when the text could not be written); none for any other
// arguments, which are ignored.
bool answersInfoRequest(std::string_view name, std::string_view usage, int argc, char** argv, int& status);

// Prints what `end` shows and returns its status.
int endShowing(const Product::End& end);

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace frame_detail

// Runs the declared program from start to end and returns its exit status.
template <NodeRecord Record>
int runProgram(const ToolProfile<Record>& profile, int argc, char** argv)
{
    int status = 0;
    if (frame_detail::answersInfoRequest(profile.name, profile.usage, argc, argv, status)) return status;
    prepareStandardInput();
    try {
        Tree<Record> tree;
        if (profile.readsTree) {
            if (!loadInputTree(tree)) return reportMissingInput(profile.missingInput);
            for (const KindGate& gate : profile.gates)
                if (gate.applies(tree.kind())) return refuse(gate.refusal);
        }
        const Product product = profile.work(tree);
        return std::visit(
            frame_detail::Overloaded{
                [](const Product::Report& report) {
                    writeResultFile(report.write);
                    return 0;
                },
                [&tree](const Product::SavedTree& saved) {
                    if (!tree.empty())
                        replaceOutputFile(TREE_OUTPUT_FILE, [&](OutputBuffer& out) { saveTreeFile(tree, saved.kind, out); });
                    return 0;
                },
                [](const Product::End& end) { return frame_detail::endShowing(end); },
                [](const Refusal& refusal) { return refuse(refusal); },
            },
            product.outcome());
    } catch (const ToolFailure& stop) {
        return stopWithFailure(stop.text);
    } catch (const std::bad_alloc&) {
        return stopWithFailure(NOT_ENOUGH_MEMORY_TEXT);
    }
}

// The programs' two record types are made once, in the frame's library: a
// program's main then compiles in a moment instead of the whole reader's time.
extern template int runProgram<BinaryNode>(const ToolProfile<BinaryNode>& profile, int argc, char** argv);
extern template int runProgram<ParentLinkedNode>(const ToolProfile<ParentLinkedNode>& profile, int argc,
                                                 char** argv);

}  // namespace trees
