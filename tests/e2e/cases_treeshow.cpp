// TreeShow as a whole program: the header line and the drawings of a handful
// of shapes, the other views (--list, --dot, --paths), one --check row per
// kind of fault, the usage errors; then, chaining programs, the round trip
// TreeShow --list | TreeMake over random trees and every program of the
// suite reading what TreeMake writes. TreeShow writes no file: every
// directory stays as it was.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/random_tree.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tree_text.h"

namespace {

using trees::testing::readFileBytes;
using trees::testing::ScratchDirectory;
using trees::testing::writeFileBytes;

// The usage line --help begins with; the rest of the help is the option table's.
const std::string USAGE_LINE = "Usage: TreeShow [OPTIONS] [FILE]\n";

const std::string LONE_LEFT = "KX-3150-t1277LF#0000000100000002";
const std::string LONE_RIGHT = "KX-3150-t1277RF#0000000100000002";
const std::string CHAIN = "KX-3150-t1277LLLFFF#00000001000000020000000300000004";
const std::string FULL = "KX-3150-t1277LLFRFFRLFRFF#00000001000000020000000400000005000000030000000600000007";
// + over "a b" (over the empty text, over é t é in code page 1252) and an
// escape sequence (over t, a tab, ab).
const std::string ESCAPES = "KX-3150-t2277LLLFFFRRFF#00000001+00000003a b0000000000000003\xe9t\xe9"
                            "00000005\x1b[31m00000004t\tab";
// Root 5; left 3 with a left leaf 10; right 4 with a right leaf 7.
const std::string LEETCODE = "KX-3150-t1277LLFFRRFF#00000005000000030000000A0000000400000007";
// кот, with пёс (and its left child ёж) and мышь below: in Windows-1251 and in UTF-8.
const std::string CP1251 = "KX-3150-t2277LLFFRF#00000003\xea\xee\xf2" "00000003\xef\xb8\xf1" "00000002\xb8\xe6" "00000004\xec\xfb\xf8\xfc";
const std::string UTF8 = "KX-3150-t2277LLFFRF#00000006\xd0\xba\xd0\xbe\xd1\x82" "00000006\xd0\xbf\xd1\x91\xd1\x81"
                         "00000004\xd1\x91\xd0\xb6" "00000008\xd0\xbc\xd1\x8b\xd1\x88\xd1\x8c";
// Both drawn in UTF-8, each branch beside its word.
const std::string KOT_DRAWING =
    "Tree1.tre: kind 2277 (strings), 4 nodes, height 2\n"
    "      _\xd0\xba\xd0\xbe\xd1\x82_\n"
    "     /     \\\n"
    "  _\xd0\xbf\xd1\x91\xd1\x81     \xd0\xbc\xd1\x8b\xd1\x88\xd1\x8c\n"
    " /\n"
    "\xd1\x91\xd0\xb6\n";

// A root text that ends in a line feed, which the reader keeps as its last byte.
const std::string LINE_FEED_TEXT = "KX-3150-t2277LFRF#00000005abcd\n00000001x00000001y";

// Texts with C1 controls: "a", U+009B, "[31m"; then 0x9B, "b", U+045B.
const std::string C1_TEXTS = "KX-3150-t2277LF#00000007a\xc2\x9b[31m00000004\x9b" "b\xd1\x9b";

// TreeShow on `tree` as the file `name`, with `arguments`: `output` and status 0.
ProgramCase shows(std::string caseName, const std::string& name, const std::string& tree, std::vector<std::string> arguments,
                  std::string output)
{
    if (name != "Tree1.tre") arguments.push_back(name);
    return {std::move(caseName), "TreeShow", {file(name, tree)}, "", std::move(output), 0, {file(name, tree)},
            std::move(arguments)};
}

// TreeShow --check on `tree` as Tree1.tre: the report, status 1 (faults) or 0.
ProgramCase checks(std::string caseName, const std::string& tree, const std::string& report, int status = 1)
{
    return {std::move(caseName), "TreeShow", {file("Tree1.tre", tree)}, "", report, status, {file("Tree1.tre", tree)},
            {"--check"}};
}

// TreeShow refusing to run: nothing on standard output, status 2.
ProgramCase refused(std::string caseName, std::vector<DirEntry> files, std::vector<std::string> arguments,
                    const std::string& error)
{
    std::vector<DirEntry> after = files;
    return {std::move(caseName), "TreeShow", std::move(files), "", "", 2, std::move(after), std::move(arguments),
            "TreeShow: " + error + "\n"};
}

const std::string SEE_HELP = " (TreeShow --help lists the options)";
const std::string READ_AS = "Tree1.tre as the programs read it: ";

// A right chain of `nodes` numbered 1, 2, ... from the root.
std::string rightChain(std::size_t nodes)
{
    std::string file = "KX-3150-t1277" + std::string(nodes - 1, 'R') + std::string(nodes - 1, 'F') + "#";
    for (std::size_t i = 1; i <= nodes; ++i) {
        char record[9];
        std::snprintf(record, sizeof record, "%08X", static_cast<unsigned>(i));
        file += record;
    }
    return file;
}

// Its heap list: node k at index 2^k - 2, nulls between.
std::string sparseHeapList(std::size_t nodes)
{
    std::string list = "[";
    std::size_t index = 0;
    for (std::size_t k = 1; k <= nodes; ++k) {
        for (; index < (std::size_t{1} << k) - 2; ++index) list += "null,";
        list += std::to_string(k) + (k == nodes ? "]\n" : ",");
        ++index;
    }
    return list;
}

const std::string SVG_STYLE =
    "<title>Tree1.tre: kind 1277 (numbers), 2 nodes, height 1</title>\n"
    "<style>path{fill:none;stroke-linecap:round;stroke-linejoin:round}.e{stroke:#778;stroke-width:1.5}"
    ".c{stroke-dasharray:4 3}.o{stroke:#235;stroke-width:35.5}.f{stroke:#fff;stroke-width:32.5}"
    "text{font-family:Arial,Helvetica,'Liberation Sans','DejaVu Sans',sans-serif;font-size:13px;"
    "text-anchor:middle;fill:#000}tspan.c{fill:#778}text.note{font-size:11px;fill:#345}"
    "text.note,text.legend{text-anchor:start}</style>\n";
std::string svgScript(std::string_view width)
{
    return "<script>addEventListener('load',function(){var s=document.documentElement,w=s.width.baseVal.value,"
           "h=s.height.baseVal.value,k=Math.min(innerWidth/w,innerHeight/h);if(1>k){if(k>=2/3){"
           "s.setAttribute('width',w*k);s.setAttribute('height',h*k)}else scrollTo(38*w/" +
           std::string(width) + "-innerWidth/2,0)}})</script>\n</svg>\n";
}
// The root at 38, its lone right child off to its side at 61 (or a cut
// mark there, with a dashed line that ends above it).
const std::string LONE_RIGHT_SVG =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"99\" height=\"140\" viewBox=\"0 0 99 140\">\n" +
    SVG_STYLE +
    "<g class=\"e\">\n<path d=\"M38 38l23 64\"/>\n</g>\n"
    "<g class=\"o\"><path id=\"s0\" d=\"M38 38h0m23 64h0\"/></g><use class=\"f\" href=\"#s0\"/>\n"
    "<text xml:space=\"preserve\" y=\"42.5\"><tspan x=\"38\">1<title>1 (root)</title></tspan>"
    "<tspan x=\"61\" dy=\"64\">2<title>2 (R)</title></tspan></text>\n" +
    svgScript("99");
const std::string LONE_RIGHT_CUT_SVG =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"86\" height=\"140\" viewBox=\"0 0 86 140\">\n" +
    SVG_STYLE +
    "<g class=\"e\">\n<path class=\"c\" d=\"M38 38l19 60\"/>\n</g>\n"
    "<g class=\"o\"><path id=\"s0\" d=\"M38 38h0\"/></g><use class=\"f\" href=\"#s0\"/>\n"
    "<text xml:space=\"preserve\" y=\"42.5\"><tspan x=\"38\">1<title>1 (root)</title></tspan>"
    "<tspan class=\"c\" x=\"57\" dy=\"64\">...</tspan></text>\n" +
    svgScript("86");

const ProgramCase TREE_SHOW_CASES[] = {
    helpBegins({"help", "TreeShow", {file("Tree1.tre", FULL)}, "", USAGE_LINE, 0, {file("Tree1.tre", FULL)}, {"--help"}}),
    helpBegins({"help_without_a_tree", "TreeShow", {}, "", USAGE_LINE, 0, {}, {"--check", "--help"}}),
    helpBegins({"help_short", "TreeShow", {file("Tree1.tre", FULL)}, "", USAGE_LINE, 0, {file("Tree1.tre", FULL)}, {"--list", "-h"}}),
    {"version", "TreeShow", {}, "", "TreeShow " TREES_TEST_VERSION "\n", 0, {}, {"--version"}},

    // C1 controls: U+009B in UTF-8 and a raw 0x9B byte (a text in another
    // encoding) escaped in every view; a UTF-8 character whose bytes include
    // 0x9B (U+045B) passes as it is.
    shows("c1_controls_drawn_escaped", "Tree1.tre", C1_TEXTS, {},
          "Tree1.tre: kind 2277 (strings), 2 nodes, height 1\n"
          "      ____\"a\\xc2\\x9b[31m\"\n"
          "     /\n"
          "\"\\x9bb\xd1\x9b\"\n"),
    // A text that ends in a line feed: listed, but no list TreeMake takes gives it back, and --list says so.
    {"line_feed_ending_a_text_listed_with_a_note", "TreeShow", {file("Tree1.tre", LINE_FEED_TEXT)}, "",
     "[\"abcd\\n\",x,y]\n", 0, {file("Tree1.tre", LINE_FEED_TEXT)}, {"--list"},
     "TreeShow: note: a text of Tree1.tre ends in a line feed, which TreeMake does not take (no tree file's text holds "
     "one): this list makes no tree again\n"
     "TreeShow: Tree1.tre departs from the tree file format in 1 place; TreeShow --check Tree1.tre lists them\n"},
    shows("c1_controls_listed_escaped", "Tree1.tre", C1_TEXTS, {"--list"}, "[\"a\\xc2\\x9b[31m\",\"\\x9bb\xd1\x9b\"]\n"),
    // A lone left child and a lone right child look different both ways.
    shows("lone_left_child", "Tree1.tre", LONE_LEFT, {},
          "Tree1.tre: kind 1277 (numbers), 2 nodes, height 1\n"
          "  1\n"
          " /\n"
          "2\n"),
    shows("lone_right_child", "Tree1.tre", LONE_RIGHT, {},
          "Tree1.tre: kind 1277 (numbers), 2 nodes, height 1\n"
          "1\n"
          " \\\n"
          "  2\n"),
    shows("lone_left_child_sideways", "Tree1.tre", LONE_LEFT, {"--sideways"},
          "Tree1.tre: kind 1277 (numbers), 2 nodes, height 1\n"
          "1\n"
          "`-L 2\n"),
    shows("lone_right_child_sideways", "Tree1.tre", LONE_RIGHT, {"--sideways"},
          "Tree1.tre: kind 1277 (numbers), 2 nodes, height 1\n"
          "1\n"
          "`-R 2\n"),
    shows("chain", "Tree1.tre", CHAIN, {},
          "Tree1.tre: kind 1277 (numbers), 4 nodes, height 3\n"
          "      1\n"
          "     /\n"
          "    2\n"
          "   /\n"
          "  3\n"
          " /\n"
          "4\n"),
    shows("chain_sideways", "Tree1.tre", CHAIN, {"--sideways"},
          "Tree1.tre: kind 1277 (numbers), 4 nodes, height 3\n"
          "1\n"
          "`-L 2\n"
          "  `-L 3\n"
          "    `-L 4\n"),
    shows("full_tree", "Tree1.tre", FULL, {},
          "Tree1.tre: kind 1277 (numbers), 7 nodes, height 2\n"
          "    __1__\n"
          "   /     \\\n"
          "  2       3\n"
          " / \\     / \\\n"
          "4   5   6   7\n"),
    // Narrower than the drawing: sideways.
    shows("full_tree_narrower_than_its_drawing", "Tree1.tre", FULL, {"--width", "12"},
          "Tree1.tre: kind 1277 (numbers), 7 nodes, height 2\n"
          "1\n"
          "|-L 2\n"
          "| |-L 4\n"
          "| `-R 5\n"
          "`-R 3\n"
          "  |-L 6\n"
          "  `-R 7\n"),
    shows("full_tree_as_wide_as_its_drawing", "Tree1.tre", FULL, {"--width=13"},
          "Tree1.tre: kind 1277 (numbers), 7 nodes, height 2\n"
          "    __1__\n"
          "   /     \\\n"
          "  2       3\n"
          " / \\     / \\\n"
          "4   5   6   7\n"),
    shows("full_tree_cut_below_level_1", "Tree1.tre", FULL, {"--depth", "1"},
          "Tree1.tre: kind 1277 (numbers), 7 nodes, height 2\n"
          "      ____1____\n"
          "     /         \\\n"
          "   _2_         _3_\n"
          "  /   \\       /   \\\n"
          "...   ...   ...   ...\n"),
    shows("full_tree_cut_below_the_root_sideways", "Tree1.tre", FULL, {"--depth=0", "--sideways"},
          "Tree1.tre: kind 1277 (numbers), 7 nodes, height 2\n"
          "1\n"
          "|-L ...\n"
          "`-R ...\n"),
    // Control bytes escaped, texts quoted where they hold blanks; bytes above 127 as they are or escaped.
    shows("string_tree_with_escapes", "Tree2.tre", ESCAPES, {},
          "Tree2.tre: kind 2277 (strings), 6 nodes, height 3\n"
          "           __+____\n"
          "          /       \\\n"
          "      _\"a b\"   \"\\x1b[31m\"___\n"
          "     /                      \\\n"
          "   _\"\"                    \"t\\tab\"\n"
          "  /\n"
          "\xe9t\xe9\n"),
    shows("string_tree_with_escapes_ascii", "Tree2.tre", ESCAPES, {"--ascii", "--sideways"},
          "Tree2.tre: kind 2277 (strings), 6 nodes, height 3\n"
          "+\n"
          "|-L \"a b\"\n"
          "| `-L \"\"\n"
          "|   `-L \"\\xe9t\\xe9\"\n"
          "`-R \"\\x1b[31m\"\n"
          "  `-R \"t\\tab\"\n"),
    // A deep chain in a narrow window: bands of levels, each line led by its level.
    shows("deep_chain_in_bands", "Tree1.tre",
          "KX-3150-t1277LLLLLLFFFFFF#00000001000000020000000300000004000000050000000600000007",
          {"--sideways", "--width", "24"},
          "Tree1.tre: kind 1277 (numbers), 7 nodes, height 6\n"
          "0 1\n"
          "1 `-L 2\n"
          "2   `-L 3\n"
          "3 `-L 4\n"
          "4   `-L 5\n"
          "5 `-L 6\n"
          "6   `-L 7\n"),
    {"from_standard_input", "TreeShow", {}, FULL,
     "standard input: kind 1277 (numbers), 7 nodes, height 2\n"
     "    __1__\n"
     "   /     \\\n"
     "  2       3\n"
     " / \\     / \\\n"
     "4   5   6   7\n",
     0, {}, {"-"}},

    // The other views.
    shows("list", "Tree1.tre", LEETCODE, {"--list"}, "[5,3,4,10,null,null,7]\n"),
    shows("list_cut_short", "Tree1.tre", LEETCODE, {"--li"}, "[5,3,4,10,null,null,7]\n"),
    shows("list_of_texts", "Tree2.tre", ESCAPES, {"--list"}, "[+,\"a b\",\"\\x1b[31m\",\"\",null,null,\"t\\tab\",\xe9t\xe9]\n"),
    shows("list_of_texts_ascii", "Tree2.tre", ESCAPES, {"--list", "--ascii"},
          "[+,\"a b\",\"\\x1b[31m\",\"\",null,null,\"t\\tab\",\"\\xe9t\\xe9\"]\n"),
    shows("paths", "Tree1.tre", LEETCODE, {"--paths"}, "(root) 5\nL 3\nLL 10\nR 4\nRR 7\n"),
    // The four orders, one payload a line.
    shows("order_pre", "Tree1.tre", LEETCODE, {"--order", "pre"}, "5\n3\n10\n4\n7\n"),
    shows("order_in", "Tree1.tre", LEETCODE, {"--order=in"}, "10\n3\n5\n4\n7\n"),
    shows("order_post", "Tree1.tre", LEETCODE, {"--order", "post"}, "10\n3\n7\n4\n5\n"),
    shows("order_level", "Tree1.tre", LEETCODE, {"--order", "level"}, "5\n3\n4\n10\n7\n"),
    shows("stats", "Tree1.tre", FULL, {"--stats"},
          "Tree1.tre: kind 1277 (numbers)\n"
          "nodes: 7\n"
          "leaves: 4\n"
          "height: 2 (edges from the root down to the deepest node)\n"
          "width: 4 (nodes on the widest level, level 2)\n"
          "smallest: 1\n"
          "largest: 7\n"
          "search tree: no (the inorder sequence falls from 4 to 2)\n"
          "height-balanced: yes (at every node the two subtrees' heights differ by at most 1)\n"
          "complete: yes (every level full but the last, filled from the left)\n"
          "perfect: yes (every level full)\n"
          "full: yes (every node has two children or none)\n"),
    // Windows-1251 texts, as the Russian editions write them: bytes by default, converted when asked.
    shows("texts_in_windows_1251_converted", "Tree1.tre", CP1251, {"--encoding", "cp1251"},
          KOT_DRAWING),
    shows("texts_in_windows_1251_stats", "Tree1.tre", CP1251, {"--stats", "--encoding=cp1251"},
          "Tree1.tre: kind 2277 (strings)\n"
          "nodes: 4\n"
          "leaves: 2\n"
          "height: 2 (edges from the root down to the deepest node)\n"
          "width: 2 (nodes on the widest level, level 1)\n"
          "smallest: \xd1\x91\xd0\xb6\n"
          "largest: \xd0\xbf\xd1\x91\xd1\x81\n"
          "search tree: no (the inorder sequence falls from \xd0\xbf\xd1\x91\xd1\x81 to \xd0\xba\xd0\xbe\xd1\x82)\n"
          "height-balanced: yes (at every node the two subtrees' heights differ by at most 1)\n"
          "complete: yes (every level full but the last, filled from the left)\n"
          "perfect: no (level 2 is not full)\n"
          "full: no (\xd0\xbf\xd1\x91\xd1\x81 has one child)\n"),
    // UTF-8 texts are taken as UTF-8 without a word and measured in columns.
    shows("texts_in_utf_8", "Tree1.tre", UTF8, {},
          KOT_DRAWING),

    // DOT: an invisible middle child under every parent, between its two.
    shows("dot_keeps_a_lone_right_child_on_the_right", "Tree1.tre", LONE_RIGHT, {"--dot"},
          "digraph tree {\n"
          "  graph [ordering=out];\n"
          "  n1 [label=\"1\"];\n"
          "  m1 [label=\"\", width=0.1, style=invis];\n"
          "  n1 -> m1 [style=invis, weight=100];\n"
          "  n2 [label=\"2\"];\n"
          "  n1 -> n2 [label=\"R\"];\n"
          "}\n"),
    shows("dot_keeps_a_lone_left_child_on_the_left", "Tree1.tre", LONE_LEFT, {"--dot"},
          "digraph tree {\n"
          "  graph [ordering=out];\n"
          "  n1 [label=\"1\"];\n"
          "  n2 [label=\"2\"];\n"
          "  n1 -> n2 [label=\"L\"];\n"
          "  m1 [label=\"\", width=0.1, style=invis];\n"
          "  n1 -> m1 [style=invis, weight=100];\n"
          "}\n"),
    shows("dot_puts_the_middle_between_two_children", "Tree1.tre", "KX-3150-t1277LFRF#000000010000000200000003", {"--dot"},
          "digraph tree {\n"
          "  graph [ordering=out];\n"
          "  n1 [label=\"1\"];\n"
          "  n2 [label=\"2\"];\n"
          "  n1 -> n2 [label=\"L\"];\n"
          "  n3 [label=\"3\"];\n"
          "  m1 [label=\"\", width=0.1, style=invis];\n"
          "  n1 -> m1 [style=invis, weight=100];\n"
          "  n1 -> n3 [label=\"R\"];\n"
          "}\n"),

    // dot decodes entities in labels: an ampersand is written as one.
    shows("dot_keeps_entities_as_written", "Tree1.tre", "KX-3150-t2277#00000005&amp;", {"--dot"},
          "digraph tree {\n"
          "  graph [ordering=out];\n"
          "  n1 [label=\"&amp;amp;\"];\n"
          "}\n"),

    // The heap-indexed list: a missing node keeps its slot, and its children's.
    shows("heap_list", "Tree1.tre", CHAIN, {"--list", "--heap"}, "[1,2,null,3,null,null,null,4]\n"),
    shows("heap_list_of_texts", "Tree2.tre", ESCAPES, {"--heap", "--list"},
          "[+,\"a b\",\"\\x1b[31m\",\"\",null,null,\"t\\tab\",\xe9t\xe9]\n"),
    {"heap_list_of_a_deep_tree_with_a_word", "TreeShow", {file("Tree1.tre", rightChain(11))}, "", sparseHeapList(11), 0,
     {file("Tree1.tre", rightChain(11))}, {"--list", "--heap"},
     "TreeShow: the heap list of Tree1.tre has 2047 slots for its 11 nodes: most of them null (an index doubles with "
     "every level)\n"},

    // The picture, to standard output or a file.
    shows("svg", "Tree1.tre", LONE_RIGHT, {"--svg"}, LONE_RIGHT_SVG),
    {"svg_to_a_file", "TreeShow", {file("Tree1.tre", LONE_RIGHT)}, "", "", 0,
     {file("Tree1.tre", LONE_RIGHT), report("tree.svg", LONE_RIGHT_SVG)}, {"--svg", "-o", "tree.svg"}},
    {"list_to_a_file", "TreeShow", {file("Tree1.tre", LEETCODE), file("list.txt", "old")}, "", "", 0,
     {file("Tree1.tre", LEETCODE), report("list.txt", "[5,3,4,10,null,null,7]\n")}, {"--list", "-olist.txt"}},
    {"svg_cut_below_the_root", "TreeShow", {file("Tree1.tre", LONE_RIGHT)}, "", LONE_RIGHT_CUT_SVG, 0,
     {file("Tree1.tre", LONE_RIGHT)}, {"--svg", "--depth", "0", "-o", "-"}},

    // A malformed file is shown as the programs read it, with a word on standard error.
    {"malformed_file_is_shown_as_read", "TreeShow", {file("Tree1.tre", "KX-3150-t1277LFRF000000010000000200000003")}, "",
     "Tree1.tre: kind 1277 (numbers), 3 nodes, height 1\n"
     "  _16\n"
     " /   \\\n"
     "32    3\n",
     0, {file("Tree1.tre", "KX-3150-t1277LFRF000000010000000200000003")}, {},
     "TreeShow: Tree1.tre departs from the tree file format in 2 places; TreeShow --check Tree1.tre lists them\n"},

    // --check: well-formed, then one row per kind of fault.
    checks("check_well_formed", ESCAPES, READ_AS + "kind 2277 (strings), 6 nodes, height 3\nwell-formed\n", 0),
    {"check_well_formed_named", "TreeShow", {file("Tree2.tre", FULL)}, "",
     "Tree2.tre as the programs read it: kind 1277 (numbers), 7 nodes, height 2\nwell-formed\n", 0,
     {file("Tree2.tre", FULL)}, {"--check", "Tree2.tre"}},
    checks("check_signature", "KX-3150-x1277#00000001",
           "offset 8: the signature is \"KX-3150-x\", not \"KX-3150-t\"\n"
           "  the programs read: any nine bytes as the signature: nothing changes\n" +
               READ_AS + "kind 1277 (numbers), 1 node, height 0\n1 fault\n"),
    checks("check_not_a_tree_file", "hello",
           "offset 5: the file ends inside the signature, after \"hello\"\n"
           "  the programs read: kind 0000 (numbers) and a lone root with value 0\n" +
               READ_AS + "kind 0000 (numbers), 1 node, height 0\n1 fault\n"),
    checks("check_kind_digits", "KX-3150-t12#00000001",
           "offset 9: the kind \"12#\" is not four upper-case hexadecimal digits: only 2 digits\n"
           "  the programs read: kind 0012 (numbers), and goes on reading at offset 11\n" +
               READ_AS + "kind 0012 (numbers), 1 node, height 0\n1 fault\n"),
    checks("check_shape_where_a_child_could_open", "KX-3150-t1277LxRF#000000010000000200000003",
           "offset 14: \"x\" where node 2 opens a child or closes: L, R or F belongs there\n"
           "  the programs read: it closes node 2, which has no children\n" +
               READ_AS + "kind 1277 (numbers), 3 nodes, height 1\n1 fault\n"),
    // The missing # takes the first digit of the records as the root's closing byte.
    checks("check_shape_where_a_node_closes", "KX-3150-t1277LFRF000000010000000200000003",
           "offset 17: \"0\" after the right subtree of the root (node 1): # belongs there\n"
           "  the programs read: it closes the root (node 1); the payload records begin after it\n"
           "offset 34: the number of node 3, \"0000003\", is not eight upper-case hexadecimal digits: only 7 digits "
           "before the end of the file\n"
           "  the programs read: 00000003 (3)\n" +
               READ_AS + "kind 1277 (numbers), 3 nodes, height 1\n2 faults\n"),
    checks("check_second_left_child", "KX-3150-t1277LFLF#000000010000000200000003",
           "offset 15: \"L\" after the left subtree of the root (node 1): R or # belongs there (a node has one left "
           "child)\n"
           "  the programs read: it closes the root (node 1), which has no right child; the payload records begin after "
           "it\n"
           "offset 16: the number of the root (node 1), \"F#\", is not eight upper-case hexadecimal digits: only 1 digit\n"
           "  the programs read: 0000000F (15), and goes on reading at offset 17\n"
           "offset 17: the number of node 2, \"#\", is not eight upper-case hexadecimal digits: no hexadecimal digit\n"
           "  the programs read: 00000000 (0), and goes on reading at offset 17\n"
           "offset 17: 25 bytes after the last record: \"#00000001000000020000000...\"\n"
           "  the programs read: nothing of them: reading stops after the last record\n" +
               READ_AS + "kind 1277 (numbers), 2 nodes, height 1\n4 faults\n"),
    checks("check_early_end_in_the_shape", "KX-3150-t1277LLR",
           "offset 16: the file ends inside the shape code, with 4 nodes open\n"
           "  the programs read: they all close there; every payload of the 4 nodes reads 0\n" +
               READ_AS + "kind 1277 (numbers), 4 nodes, height 3\n1 fault\n"),
    checks("check_missing_records", "KX-3150-t2277LFRF#00000001+",
           "offset 27: the file ends before the record of node 2 (of 3)\n"
           "  the programs read: 0 and an empty text for nodes 2 to 3\n" +
               READ_AS + "kind 2277 (strings), 3 nodes, height 1\n1 fault\n"),
    checks("check_bytes_after_the_last_record", "KX-3150-t1277#00000001\n",
           "offset 22: 1 byte after the last record: \"\\n\"\n"
           "  the programs read: nothing of them: reading stops after the last record\n" +
               READ_AS + "kind 1277 (numbers), 1 node, height 0\n1 fault\n"),
    checks("check_number_not_eight_digits", "KX-3150-t1277#0000abcd",
           "offset 14: the number of the root (node 1), \"0000abcd\", is not eight upper-case hexadecimal digits: "
           "lower-case digits\n"
           "  the programs read: 0000ABCD (43981)\n" +
               READ_AS + "kind 1277 (numbers), 1 node, height 0\n1 fault\n"),
    checks("check_negative_text_length", "KX-3150-t2277LF#FFFFFFFD00000001x",
           "offset 16: the text length of the root (node 1), FFFFFFFD, is negative (-3)\n"
           "  the programs read: an empty text, and the next record right after the number\n" +
               READ_AS + "kind 2277 (strings), 2 nodes, height 1\n1 fault\n"),
    checks("check_text_length_past_the_end", "KX-3150-t2277#00000010abc",
           "offset 14: the text length of the root (node 1), 16, runs past the end of the file: 3 bytes follow\n"
           "  the programs read: those 3 characters as its text, \"abc\"\n" +
               READ_AS + "kind 2277 (strings), 1 node, height 0\n1 fault\n"),
    checks("check_line_feed_in_a_text", "KX-3150-t2277#00000003a\nb",
           "offset 23: a line feed inside the text of the root (node 1), after 1 of its 3 characters\n"
           "  the programs read: the text up to the line feed, \"a\\n\", and the next record from offset 24 on\n"
           "offset 24: 1 byte after the last record: \"b\"\n"
           "  the programs read: nothing of them: reading stops after the last record\n" +
               READ_AS + "kind 2277 (strings), 1 node, height 0\n2 faults\n"),
    checks("check_nul_in_a_text", std::string("KX-3150-t2277#00000003a\0b", 25),
           "offset 23: a NUL byte inside the text of the root (node 1)\n"
           "  the programs read: the text only up to it, \"a\"\n" +
               READ_AS + "kind 2277 (strings), 1 node, height 0\n1 fault\n"),
    {"check_standard_input", "TreeShow", {}, "KX-3150-t1277#1",
     "offset 14: the number of the root (node 1), \"1\", is not eight upper-case hexadecimal digits: only 1 digit "
     "before the end of the file\n"
     "  the programs read: 00000001 (1)\n"
     "standard input as the programs read it: kind 1277 (numbers), 1 node, height 0\n1 fault\n",
     1, {}, {"--check", "-"}},

    // What stops TreeShow: status 2, nothing on standard output.
    refused("missing_tree1", {}, {}, "cannot read Tree1.tre: no such file (TreeMake makes one: TreeMake 5 3 4 10 null null 7)"),
    refused("missing_named_file", {}, {"--check", "Tree2.tre"}, "cannot read Tree2.tre: no such file"),
    refused("directory", {directory("Tree1.tre")}, {}, "cannot read Tree1.tre: it is a directory"),
    refused("unknown_option", {file("Tree1.tre", FULL)}, {"--wide"}, "unknown option \"--wide\"" + SEE_HELP),
    refused("option_near_a_known_one", {file("Tree1.tre", FULL)}, {"--sidways"},
            "unknown option \"--sidways\"; did you mean --sideways?" + SEE_HELP),
    refused("option_cut_short_ambiguously", {file("Tree1.tre", FULL)}, {"--s"},
            "option \"--s\" is ambiguous: --sideways, --svg or --stats" + SEE_HELP),
    refused("help_cut_short_ambiguously", {file("Tree1.tre", FULL)}, {"--he"},
            "option \"--he\" is ambiguous: --heap or --help" + SEE_HELP),
    refused("two_files", {file("Tree1.tre", FULL)}, {"Tree1.tre", "Tree2.tre"},
            "one file at a time: \"Tree2.tre\" is a second" + SEE_HELP),
    refused("width_zero", {file("Tree1.tre", FULL)}, {"--width", "0"}, "--width \"0\" is not a number of 1 or more" + SEE_HELP),
    refused("width_missing", {file("Tree1.tre", FULL)}, {"--width"}, "--width wants a number" + SEE_HELP),
    refused("depth_not_a_number", {file("Tree1.tre", FULL)}, {"--depth=-1"},
            "--depth \"-1\" is not a number of 0 or more" + SEE_HELP),
    refused("two_views", {file("Tree1.tre", FULL)}, {"--list", "--dot"}, "--list and --dot exclude each other" + SEE_HELP),
    refused("order_unknown", {file("Tree1.tre", FULL)}, {"--order", "sideways"},
            "--order \"sideways\" is not pre, in, post or level" + SEE_HELP),
    refused("order_with_a_view", {file("Tree1.tre", FULL)}, {"--stats", "--order", "in"},
            "--stats and --order exclude each other" + SEE_HELP),
    refused("encoding_unknown", {file("Tree1.tre", FULL)}, {"--encoding", "koi8"},
            "--encoding \"koi8\" is not utf-8, cp1251, cp1255 or bytes" + SEE_HELP),
    refused("encoding_with_the_list", {file("Tree1.tre", FULL)}, {"--list", "--encoding", "cp1251"},
            "--encoding shows texts in UTF-8; --list keeps their bytes, so that TreeMake makes the same file again" +
                SEE_HELP),
    refused("drawing_options_with_a_view", {file("Tree1.tre", FULL)}, {"--check", "--depth", "2"},
            "--width, --depth and --sideways shape the drawing, not --check" + SEE_HELP),
    refused("width_with_the_picture", {file("Tree1.tre", FULL)}, {"--svg", "--width", "20"},
            "--width, --depth and --sideways shape the drawing, not --svg (which takes --depth only)" + SEE_HELP),
    refused("heap_without_list", {file("Tree1.tre", FULL)}, {"--heap", "--svg"},
            "--heap goes with --list: the heap-indexed list is a listing" + SEE_HELP),
    refused("output_twice", {file("Tree1.tre", FULL)}, {"-o", "a", "-o", "b"}, "-o is given twice" + SEE_HELP),
    refused("heap_list_past_its_limit", {file("Tree1.tre", rightChain(21))}, {"--list", "--heap", "-o", "list.txt"},
            "the heap list of Tree1.tre would be longer than 1048576 slots for its 21 nodes (an index doubles with "
            "every level); TreeShow writes at most 1048576 slots or 8 a node; --list without --heap lists any tree"),
    refused("output_into_a_directory", {file("Tree1.tre", FULL), directory("out")}, {"--svg", "-o", "out"},
            "cannot write out: Is a directory"),
};

// ---- Programs in a row ----

class Chained : public ::testing::Test {
protected:
    void SetUp() override
    {
        where_ = scratch_.path() / "run";
        std::filesystem::create_directory(where_);
    }

    // Runs `program` in the directory; it must end with status 0 and say nothing on standard error.
    std::string run(const std::string& program, const std::vector<std::string>& arguments, const std::string& input = "")
    {
        const trees::testing::ChildRun done = runBuiltProgram(program, arguments, where_, input);
        EXPECT_EQ(done.end.failure, "") << program;
        EXPECT_EQ(done.end.signal, 0) << program;
        EXPECT_EQ(done.end.status, 0) << program << ": " << done.errors;
        EXPECT_EQ(done.errors, "") << program;
        return done.output;
    }

    ScratchDirectory scratch_;
    std::filesystem::path where_;
};

// A random tree's file, listed by TreeShow and made again by TreeMake from
// that list, is the same file byte for byte: numbers to both ends of 32 bits,
// texts of every byte a tree file can hold. Ctrl-Z is left out of the texts:
// it ends a file that Windows reads in text mode, as the programs read it.
TEST_F(Chained, ListThroughTreeMakeGivesTheSameFile)
{
    std::mt19937 random(20261222);
    for (int round = 0; round < 24; ++round) {
        const bool strings = round % 2 == 1;
        const trees::TreeKind kind = strings ? trees::KIND_SORTED_STRINGS : trees::KIND_SORTED_NUMBERS;
        std::string original;
        do {
            const std::size_t nodes = 1 + random() % (round < 12 ? 10 : 200);
            const auto tree = trees::testing::randomTree(random, nodes, round % 3 == 0 ? 1.0 : 0.0, kind);
            original = trees::testing::saveTreeText(tree, kind);
        } while (original.find('\x1a') != std::string::npos);
        writeFileBytes(where_ / "Tree2.tre", original);
        std::filesystem::remove(where_ / "copy.tre");

        std::vector<std::string> show = {"--list", "Tree2.tre"};
        if (round % 4 >= 2) show.insert(show.begin(), "--ascii");
        const std::string list = run("TreeShow", show);
        std::vector<std::string> make = {"--kind", strings ? "1A77" : "0A77", "-o", "copy.tre"};
        if (strings) make.push_back("--strings");
        run("TreeMake", make, list);
        ASSERT_EQ(readFileBytes(where_ / "copy.tre"), original) << "listed as " << list;
    }
}

// Every program that reads Tree1.tre reads what TreeMake writes (TreeGen
// reads nothing): the notation, the program's input, and what it writes.
struct Reader {
    std::string program;
    std::vector<std::string> notation;  // TreeMake's arguments
    std::string input;                  // the program's standard input
    std::string written;                // Result.txt or Tree2.tre
    std::string bytes;                  // what it holds (a report: line feeds as the platform's line ends)
};

// Root 5; left 3 with a left leaf 10; right leaf 4.
const std::vector<std::string> WORKED = {"5", "3", "4", "10"};
// 5 down the left: an x-chain for x = 5.
const std::vector<std::string> FIVES = {"5 5 null 5"};

const std::string COUNTED_EN =
    "left daughter nodes number - 2,\nright daughter nodes number - 1.\nMenashe tree.\n\n"
    "Nodes number - 4, terminal nodes number - 2.\nFlat tree.";
// "Левых дочерних узлов - 2, правых дочерних узлов - 1.\nДерево Менаше.\n\nВсего узлов - 4, конечных узлов - 2.\nПлоское дерево."
const std::string COUNTED_RU =
    "\xcb\xe5\xe2\xfb\xf5 \xe4\xee\xf7\xe5\xf0\xed\xe8\xf5 \xf3\xe7\xeb\xee\xe2 - 2, \xef\xf0\xe0\xe2\xfb\xf5 "
    "\xe4\xee\xf7\xe5\xf0\xed\xe8\xf5 \xf3\xe7\xeb\xee\xe2 - 1.\n\xc4\xe5\xf0\xe5\xe2\xee \xcc\xe5\xed\xe0\xf8\xe5.\n\n"
    "\xc2\xf1\xe5\xe3\xee \xf3\xe7\xeb\xee\xe2 - 4, \xea\xee\xed\xe5\xf7\xed\xfb\xf5 \xf3\xe7\xeb\xee\xe2 - 2.\n"
    "\xcf\xeb\xee\xf1\xea\xee\xe5 \xe4\xe5\xf0\xe5\xe2\xee.";
// Logical order: ".4 - מספר צמתים", ".2 - מספר עלים", ... ".עץ מנשה.עץ שתוח"
const std::string COUNTED_HE =
    ".4 - \xee\xf1\xf4\xf8 \xf6\xee\xfa\xe9\xed\n.2 - \xee\xf1\xf4\xf8 \xf2\xec\xe9\xed\n"
    ".2 - \xee\xf1\xf4\xf8 \xe4\xe1\xf0\xe9\xed \xe4\xf9\xee\xe0\xec\xe9\xed\n"
    ".1 - \xee\xf1\xf4\xf8 \xe4\xe1\xf0\xe9\xed \xe4\xe9\xee\xf0\xe9\xe9\xed\n"
    ".\xf2\xf5 \xee\xf0\xf9\xe4.\xf2\xf5 \xf9\xfa\xe5\xe7";
const std::string LEVELS_EN = "\nLevel 0:  sum 5.\nLevel 1:  sum 7.\nLevel 2:  sum 10.\n\nMaximum sum - 10.";
// "Уровень 0:  сумма 5." ... "Максимальная сумма - 10."
const std::string RU_LEVEL = "\xd3\xf0\xee\xe2\xe5\xed\xfc ";
const std::string RU_SUM = ":  \xf1\xf3\xec\xec\xe0 ";
const std::string LEVELS_RU = "\n" + RU_LEVEL + "0" + RU_SUM + "5.\n" + RU_LEVEL + "1" + RU_SUM + "7.\n" + RU_LEVEL + "2" +
                              RU_SUM + "10.\n\n\xcc\xe0\xea\xf1\xe8\xec\xe0\xeb\xfc\xed\xe0\xff \xf1\xf3\xec\xec\xe0 - 10.";
// "5 סכום - 0 רמה" ... "10 סכום הגדול ביותר", the sum first
const std::string HE_SUM = " \xf1\xeb\xe5\xed - ";
const std::string HE_LEVEL = " \xf8\xee\xe4";
const std::string LEVELS_HE = "\n5" + HE_SUM + "0" + HE_LEVEL + "\n7" + HE_SUM + "1" + HE_LEVEL + "\n10" + HE_SUM + "2" +
                              HE_LEVEL + "\n\n10 \xf1\xeb\xe5\xed \xe4\xe2\xe3\xe5\xec \xe1\xe9\xe5\xfa\xf8";
// "Дерево является 5-цепью"
const std::string CHAIN_RU = "\xc4\xe5\xf0\xe5\xe2\xee \xff\xe2\xeb\xff\xe5\xf2\xf1\xff 5-\xf6\xe5\xef\xfc\xfe";
// "5 העץ הוא בעל שרשרת"
const std::string CHAIN_HE = "5 \xe4\xf2\xf5 \xe4\xe5\xe0 \xe1\xf2\xec \xf9\xf8\xf9\xf8\xfa";

const Reader READERS[] = {
    {"NodeCountEn", WORKED, "", "Result.txt", COUNTED_EN},
    {"NodeCountRu", WORKED, "", "Result.txt", COUNTED_RU},
    {"NodeCountHe", WORKED, "", "Result.txt", COUNTED_HE},
    {"LevelSumEn", WORKED, "", "Result.txt", LEVELS_EN},
    {"LevelSumRu", WORKED, "", "Result.txt", LEVELS_RU},
    {"LevelSumHe", WORKED, "", "Result.txt", LEVELS_HE},
    {"PathWeight", WORKED, "", "Result.txt", "Max Weight=18 LL\nMin Weight=9 R\n"},
    {"TreeWalk", WORKED, "1", "Result.txt", "Preorder\n\n5\n3\n10\n4"},
    {"ChainTestEn", FIVES, "5\n", "Result.txt", "Tree is 5-chain"},
    {"ChainTestRu", FIVES, "5\n", "Result.txt", CHAIN_RU},
    {"ChainTestHe", FIVES, "5\n", "Result.txt", CHAIN_HE},
    {"TreeCalc", {"--expr", "(3+4)*2"}, "", "Result.txt", "14.000000"},
    {"TreeHeight", WORKED, "", "Tree2.tre", "KX-3150-t1277LLFFRF#00000002000000010000000000000000"},
    {"TreeSort", {"--strings", "pear", "apple", "fig"}, "", "Tree2.tre", "KX-3150-t1A77LFRF#00000003fig00000005apple00000004pear"},
};

TEST_F(Chained, EveryProgramReadsWhatTreeMakeWrites)
{
    for (const Reader& reader : READERS) {
        SCOPED_TRACE(reader.program);
        for (const auto& entry : std::filesystem::directory_iterator(where_)) std::filesystem::remove(entry.path());
        run("TreeMake", reader.notation);
        run(reader.program, {}, reader.input);
        const bool isReport = reader.written == "Result.txt";
        EXPECT_EQ(readFileBytes(where_ / reader.written), isReport ? withPlatformLineEnds(reader.bytes) : reader.bytes);
    }
    // What TreeSort wrote, shown: the sorted kind and the texts in order from left to right.
    EXPECT_EQ(run("TreeShow", {"Tree2.tre"}), withPlatformLineEnds("Tree2.tre: kind 1A77 (sorted strings), 3 nodes, height 1\n"
                                                                  "    __fig_\n"
                                                                  "   /      \\\n"
                                                                  "apple     pear\n"));
}

}  // namespace

CASE_TABLE(TreeShow, TREE_SHOW_CASES);
