// Any bytes as the notation TreeMake reads: the first byte chooses the
// notation (numbers, texts, an infix expression), a kind that fits it and
// whether the listing escapes bytes above 127; the rest is the notation.
// Whatever makes no tree must say where, within the text; whatever makes a
// tree must save as a tree file that reads back as that tree, and its
// listing (TreeShow --list, one line) must read back as the same tree.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "tools/treemake/notations.h"
#include "treelib/notation/tree_notation.h"

namespace {

using namespace trees;
using namespace trees::treemake;
using fuzzing::finding;

// Kinds on both sides of the limit between numbers and texts, the smallest
// and largest among them.
constexpr TreeKind NUMBER_KINDS[] = {KIND_NUMBERS, KIND_SORTED_NUMBERS, 0, 0x17FF, -1, -32768};
constexpr TreeKind STRING_KINDS[] = {KIND_PLAIN_STRINGS, KIND_SORTED_STRINGS, 0x1800, 0x7FFF};

void checkListing(std::string_view listing, bool ascii)
{
    if (listing.size() < 3 || listing.front() != '[' || listing.substr(listing.size() - 2) != "]\n")
        finding("a listing is not one bracketed line");
    for (std::size_t i = 0; i + 1 < listing.size(); ++i) {
        const auto c = static_cast<unsigned char>(listing[i]);
        if (c < 0x20 || c == 0x7F) finding("a listing holds a control byte");
        if (ascii && c >= 0x80) finding("an ASCII listing holds a byte above 127");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto style = static_cast<Notation>(choice % 3);
    const bool ascii = (choice & 0x80) != 0;
    const std::size_t pick = (choice >> 2) & 0x1F;
    const TreeKind kind = pick == 0 ? defaultKind(style)
                          : style == Notation::Numbers
                              ? NUMBER_KINDS[pick % std::size(NUMBER_KINDS)]
                              : STRING_KINDS[pick % std::size(STRING_KINDS)];
    if (!kindFits(kind, style)) finding("a kind chosen for its notation does not fit it");

    Tree<BinaryNode> tree;
    try {
        tree = makeTree(text, style, kind);
    } catch (const NotationError& error) {
        if (error.offset > text.size()) finding("a notation error stands past the end of the text");
        if (error.what.empty()) finding("a notation error says nothing");
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (tree.empty()) finding("a notation made an empty tree");
    if (tree.kind() != kind) finding("a tree made from a notation has another kind than asked");

    // The tree file, read back as the programs read it, is the same tree.
    const std::string file = fuzzing::saveTreeText(tree, kind);
    const Tree<BinaryNode> reread = fuzzing::loadBytes<BinaryNode>(file);
    if (fuzzing::saveTreeText(reread, reread.kind()) != file) finding("a made tree's file reads back as another tree");

    // Its listing reads back as the same tree.
    const bool strings = isStringKind(kind);
    StringOutput listing;
    writeLevelOrder(listing, reread.root(), strings, ascii);
    checkListing(listing.text(), ascii);
    Tree<BinaryNode> again;
    try {
        again = makeLevelOrder(listing.text(), strings, kind);
    } catch (const NotationError& error) {
        finding("a listing does not read back: " + error.what + " at offset " + std::to_string(error.offset) +
                " of " + listing.text());
    }
    if (fuzzing::saveTreeText(again, kind) != file) finding("a listing reads back as another tree: " + listing.text());
    return 0;
}
