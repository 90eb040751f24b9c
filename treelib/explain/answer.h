#pragma once
// What a program's answer says about the tree it answers, as each program's
// own explainer finds it: the program recognised from what it left beside
// the tree, whether that answer is this tree's (found by the program's own
// computation, never a second copy of it), and what the answer says of each
// node and each level. TreeShow draws it; the explainers live with their
// programs (tools/<tool>/explain.*) and are listed by the build.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "treelib/output/output_buffer.h"
#include "treelib/text/text_encoding.h"
#include "treelib/tree/binary_node.h"
#include "treelib/tree/tree.h"
#include "treelib/treefile/input_file.h"
#include "treelib/treefile/tree_file.h"

namespace trees::explain {

inline constexpr char RESULT_NAME[] = "Result.txt";
inline constexpr char SECOND_TREE_NAME[] = "Tree2.tre";

enum class AnswerFile { Result, SecondTree };

// What lies beside the tree being explained.
struct AnswerFiles {
    std::string treeFile;                        // the tree answered, as named
    const Tree<BinaryNode>* tree = nullptr;      // that tree, as every program reads it
    std::optional<std::string_view> result;      // Result.txt, carriage return + line feed read as line feed
    std::string secondTreeFile;                  // where Tree2.tre is looked for
    std::optional<std::string_view> secondTree;  // Tree2.tre's bytes
    std::optional<std::int64_t> secondTreeTime;  // when Tree2.tre was written, seconds of the calendar
};

// The colours marks are drawn in; names, not codes: a terminal and a
// picture each have their own.
enum class Colour : std::uint8_t { Green, Red, Blue, Orange, Purple };

// One kind of mark an answer sets on nodes: bit i of a node's marks is the
// i-th of the explanation's legend. `symbol` shows it without colour.
struct Mark {
    std::string symbol;
    Colour colour;
    std::string meaning;
    bool path = false;  // its nodes make paths: the lines between them are marked too
};

// What an answer says of every node of one tree, and of every level; nodes
// are named by their place in preorder (the root is 0).
class TreeAnswer {
public:
    virtual ~TreeAnswer() = default;
    virtual std::uint32_t marks(std::uint64_t node) const = 0;
    // Appends what the answer says of the node (nothing for most of them).
    virtual void note(std::uint64_t node, std::string& out) const = 0;
    // The levels the answer has a word for (0 for none), and that word.
    virtual std::uint64_t notedLevels() const { return 0; }
    virtual void levelNote(std::uint64_t level, std::string& out) const { (void)level, (void)out; }
    // A line for the levels from `first` on, where a drawing stops above them.
    virtual void levelsSummary(std::uint64_t first, std::string& out) const { (void)first, (void)out; }
};

struct AnsweredTree {
    std::string title;                    // empty, or what this tree is ("after: Tree2.tre")
    const Tree<BinaryNode>* tree = nullptr;
    std::unique_ptr<TreeAnswer> answer;   // owns whatever the notes are made of
};

// An answer that fits its tree, ready to be drawn.
struct Explanation {
    std::string program;                  // as it is called: "LevelSumRu"
    AnswerFile file = AnswerFile::Result;
    std::vector<std::string> said;        // the answer in plain English, a line each
    std::vector<std::string> inEdition;   // the report's own text in UTF-8, for an edition not English
    std::vector<Mark> legend;
    std::vector<AnsweredTree> trees;      // the first is the tree explained, unless the answer is a tree of its own
    bool answersTree = true;              // false: the answer depends on no tree (TreeGen's)
};

// An answer that does not fit its tree: the program whose answer it looks
// like, and where it first differs from what that program makes of the tree.
struct Stale {
    std::string program;
    AnswerFile file = AnswerFile::Result;
    std::string difference;
    // What the program makes of this tree instead, where that is no file to
    // compare (TreeCalc's fault): drawn below what is said.
    std::optional<Explanation> instead = {};
};

using Outcome = std::variant<Explanation, Stale>;

// A claim on an answer file: the program that wrote it, and how surely
// (a larger number wins where two claim the same file).
struct Claim {
    std::string program;
    int certainty = 1;
};

// One program's (or one family of editions') explainer.
struct Explainer {
    std::vector<std::string> programs;  // the programs it explains, with their editions
    AnswerFile writes = AnswerFile::Result;
    bool (*takes)(TreeKind kind) = nullptr;  // whether they work on a tree of this kind
    std::optional<Claim> (*recognise)(const AnswerFiles& files) = nullptr;
    Outcome (*explain)(const AnswerFiles& files, const std::string& program) = nullptr;
    bool readsTree = true;  // false: its programs read no tree (TreeGen)
};

// Every explainer the build holds, in the order of the tools' folders.
std::span<const Explainer> suiteExplainers();

// --- Helpers for the explainers ---------------------------------------------

// Where `actual` (what lies in the file) first departs from `expected` (what
// the program writes): "line 2, column 7: Result.txt has "3" where LevelSumEn
// writes "4"", or none when they are the same.
// Pieces are shown in UTF-8 from `encoding`.
std::optional<std::string> firstDifference(std::string_view expected, std::string_view actual,
                                           std::string_view fileName, std::string_view program,
                                           TextEncoding encoding = TextEncoding::Utf8);

// The same, said of a difference already found: the two agree up to `at`,
// and from there the program writes `expectedFromThere` (a piece of it is enough).
std::string describeDifference(std::string_view actual, std::size_t at, std::string_view expectedFromThere,
                               std::string_view fileName, std::string_view program,
                               TextEncoding encoding = TextEncoding::Utf8);

// Writes what a writer writes and compares it, as it comes, with `expected`:
// a report of ten million lines is never held twice.
class ComparingOutput final : public OutputBuffer {
public:
    explicit ComparingOutput(std::string_view expected) : expected_(expected) {}
    ~ComparingOutput() override = default;
    // After all is written: whether every byte and the length agreed, and
    // where they first did not.
    bool same();
    std::size_t differsAt() const { return differsAt_; }
    std::string_view written() const { return written_; }  // a piece from the first difference on

private:
    bool drain(const char* bytes, std::size_t count) override;

    std::string_view expected_;
    std::size_t at_ = 0;
    std::size_t differsAt_ = SIZE_MAX;
    std::string written_;
};

// The difference of a report written by `write` from `actual`, as firstDifference says it.
template <class Write>
std::optional<std::string> reportDifference(std::string_view actual, std::string_view fileName,
                                            std::string_view program, TextEncoding encoding, Write write);

// The numbers of one text that an edition's pattern (%d, %1$d, %s...) makes:
// the numbers in the order the pattern's conversions stand, when the text
// begins with what the pattern writes; `used` then says how far it went.
// %s takes the shortest run up to what follows it in the pattern.
std::optional<std::vector<std::int64_t>> matchPattern(std::string_view text, std::string_view pattern,
                                                      std::size_t* used = nullptr);

// The same with the numbers in argument order (%2$d is the second).
std::optional<std::vector<std::int64_t>> matchArguments(std::string_view text, std::string_view pattern,
                                                        std::size_t* used = nullptr);

// The encoding of an edition's texts, by its code: Ru Windows-1251, He
// Windows-1255, any other ASCII (as UTF-8).
TextEncoding editionEncoding(std::string_view code);
std::string_view editionLanguage(std::string_view code);

// An edition's text in UTF-8, a line each (its line feeds split it).
std::vector<std::string> editionLines(std::string_view text, std::string_view code);

// The places of a tree's nodes in preorder, found from their addresses.
template <NodeRecord Record>
class PreorderPlaces {
public:
    explicit PreorderPlaces(const Tree<Record>& tree);
    std::uint64_t of(const Record* node) const;

private:
    std::span<const Record> nodes_;
    std::vector<const Record*> sorted_;  // only for a tree not read in one piece: (address, place) by address
    std::vector<std::uint64_t> places_;
};

// The tree in `file` read as the programs read it into `Record`s; none when
// it cannot be read.
template <NodeRecord Record>
std::optional<Tree<Record>> readTreeAs(const std::string& file);

// Where the tree `actual` (as read from `fileName`) first departs from
// `expected` under `expectedKind`, which `program` writes: the kind, then
// node by node in preorder its children and its payload ("node LR: Tree2.tre
// holds 3 where TreeHeight writes 1"); none where they agree.
std::optional<std::string> treeDifference(const Tree<BinaryNode>& expected, TreeKind expectedKind,
                                          const Tree<BinaryNode>& actual, std::string_view fileName,
                                          std::string_view program);

// Whether `saveTreeFile` writes exactly `bytes` for `tree` under `kind`,
// compared as it is written: no second copy of a large file is made.
bool writesTreeFile(const Tree<BinaryNode>& tree, TreeKind kind, std::string_view bytes);

// The kind a tree file's bytes name, read as the programs read a
// well-formed one; none where its kind field is not four hex digits.
std::optional<TreeKind> kindOfTreeBytes(std::string_view bytes);

// The bytes `saveTreeFile` writes for `tree` under `kind`.
// Room for `expected` bytes is made at once (the size of the file compared).
std::string treeFileBytes(const Tree<BinaryNode>& tree, TreeKind kind, std::size_t expected = 0);

// A path of L and R for a line of text: as it is, or its length and its ends
// when it is long.
std::string shortPath(std::string_view path);

}  // namespace trees::explain

#include "treelib/explain/answer_impl.h"
