// TreeMake as a whole program: the notation from the arguments or from
// standard input, the file it writes (Tree1.tre, another, or standard
// output), --help and --version, and the errors, which name the token and
// where it stands, end with status 2 and leave every file as it was.

#include <string>

#include "tests/e2e/harness.h"

namespace {

// Root 5; left 3 with a left leaf 10; right 4 with a right leaf 7.
const std::string LEETCODE = "KX-3150-t1277LLFFRRFF#00000005000000030000000A0000000400000007";
const std::string OLDER = "KX-3150-t1277#00000063";

// The usage line --help begins with; the rest of the help is the option table's.
const std::string USAGE_LINE = "Usage: TreeMake [-o FILE] [--kind HEX] [--strings | --expr] [NOTATION...]\n";

// A run in an empty directory that leaves `tree` there as Tree1.tre.
ProgramCase makes(std::string name, std::vector<std::string> arguments, std::string input, const std::string& tree)
{
    return {std::move(name), "TreeMake", {}, std::move(input), "", 0, {file("Tree1.tre", tree)}, std::move(arguments)};
}

// A run refused with `error` on standard error: status 2, the older Tree1.tre kept.
ProgramCase refused(std::string name, std::vector<std::string> arguments, std::string input, const std::string& error)
{
    return {std::move(name), "TreeMake", {file("Tree1.tre", OLDER)}, std::move(input), "", 2,
            {file("Tree1.tre", OLDER)}, std::move(arguments), "TreeMake: " + error + "\n"};
}

const std::string SEE_HELP = " (TreeMake --help lists the options)";
const std::string KIND_RULE = "a kind is read as a signed 16-bit number: ";
const std::string TEXT_KINDS = "1800 to 7FFF hold texts, such as 2277 or 1A77; 0000 to 17FF and 8000 to FFFF numbers";

const ProgramCase TREE_MAKE_CASES[] = {
    helpBegins({"help", "TreeMake", {file("Tree1.tre", OLDER)}, "1 2", USAGE_LINE, 0, {file("Tree1.tre", OLDER)}, {"--help"}}),
    helpBegins({"help_among_other_arguments", "TreeMake", {}, "", USAGE_LINE, 0, {}, {"--strings", "a", "--help"}}),
    helpBegins({"help_short", "TreeMake", {file("Tree1.tre", OLDER)}, "1 2", USAGE_LINE, 0, {file("Tree1.tre", OLDER)}, {"-h"}}),
    {"version", "TreeMake", {file("Tree1.tre", OLDER)}, "1 2", "TreeMake " TREES_TEST_VERSION "\n", 0,
     {file("Tree1.tre", OLDER)}, {"--version"}},
    {"version_cut_short", "TreeMake", {file("Tree1.tre", OLDER)}, "1 2", "TreeMake " TREES_TEST_VERSION "\n", 0,
     {file("Tree1.tre", OLDER)}, {"--vers"}},

    // Level order from the arguments, one token each or all in one, and pasted with brackets.
    makes("level_order_arguments", {"5", "3", "4", "10", "null", "null", "7"}, "", LEETCODE),
    makes("level_order_in_one_argument", {"5 3 4 10 null null 7"}, "", LEETCODE),
    makes("level_order_pasted", {"[5,3,4,10,null,null,7]"}, "", LEETCODE),
    makes("level_order_commas_and_blanks", {"5,", "3", ",4,10", "null,null", "7"}, "", LEETCODE),
    // Trailing nulls may be written or left out.
    makes("trailing_nulls", {"5 3 4 10 null null 7 null null null"}, "", LEETCODE),
    // Standard input when there are no arguments: lines, blanks, commas, brackets.
    makes("level_order_from_input", {}, "[5, 3, 4,\n 10, null,\r\n null, 7]\n", LEETCODE),
    // Arguments win over standard input.
    makes("arguments_before_input", {"5 3 4 10 null null 7"}, "1 2 3", LEETCODE),
    // A negative number is a value; the extremes of 32 bits are values too.
    makes("negative_number_is_a_value", {"5", "-3", "4"}, "", "KX-3150-t1277LFRF#00000005FFFFFFFD00000004"),
    makes("extremes_of_32_bits", {"-2147483648", "2147483647"}, "", "KX-3150-t1277LF#800000007FFFFFFF"),
    // A lone right child: null holds the left place.
    makes("lone_right_child", {"1 null 2"}, "", "KX-3150-t1277RF#0000000100000002"),
    makes("lone_root", {"[7]"}, "", "KX-3150-t1277#00000007"),
    makes("kind_given", {"--kind", "0A77", "1", "2", "3"}, "", "KX-3150-t0A77LFRF#000000010000000200000003"),
    makes("kind_in_lower_case_and_joined", {"--kind=1a77", "--strings", "b", "a", "c"}, "",
          "KX-3150-t1A77LFRF#00000001b00000001a00000001c"),
    makes("after_double_dash_everything_is_notation", {"--", "-5", "-7"}, "", "KX-3150-t1277LF#FFFFFFFBFFFFFFF9"),

    // Texts: bare tokens, quoted ones with blanks, commas and escapes, the text null.
    makes("strings", {"--strings", "apple", "\"a b\"", "null", "kiwi", "\"null\""}, "",
          "KX-3150-t2277LLFRFF#00000005apple00000003a b00000004kiwi00000004null"),
    makes("strings_from_input", {"--strings"}, "[\"x, y\",\"\",\"q\\\"\\\\\",\"\\t\\x1b\"]\n",
          "KX-3150-t2277LLFFRF#00000004x, y0000000000000002\t\x1b"
          "00000003q\"\\"),
    // Bytes above 127 as they are (from standard input, which no platform converts).
    makes("bytes_above_127_as_they_are", {"--strings"}, "\xe0\xe1 \"\\xff\"",
          "KX-3150-t2277LF#00000002\xe0\xe1" "00000001\xff"),

    // Expressions: precedence, ^ to the right, the others to the left, parentheses.
    makes("expression", {"--expr", "(3+4)*2"}, "", "KX-3150-t2277LLFRFFRF#00000001*00000001+000000013000000014000000012"),
    makes("expression_precedence_and_association", {"--expr", "2^3^2-1-1"}, "",
          "KX-3150-t2277LLLFRLFRFFFRFFRF#00000001-00000001-00000001^00000001200000001^000000013000000012000000011000000011"),
    makes("expression_from_input", {"--expr"}, "1.5 /\n(2 - .5)\n", "KX-3150-t2277LFRLFRFF#00000001/000000031.500000001-00000001200000002.5"),

    // The heap-indexed list: a missing node keeps its slot, and its children's.
    makes("heap_list", {"--heap", "1 null 2 null null 3 4"}, "", "KX-3150-t1277RLFRFF#00000001000000020000000300000004"),
    makes("heap_list_from_input", {"--heap"}, "[1,2,null,3,null,null,null,4]\n",
          "KX-3150-t1277LLLFFF#00000001000000020000000300000004"),
    makes("heap_list_of_texts", {"--strings", "--heap", "b", "null", "\"c d\""}, "", "KX-3150-t2277RF#00000001b00000003c d"),

    // The file named, or standard output; an older file is replaced.
    {"other_file", "TreeMake", {file("Tree1.tre", OLDER)}, "", "", 0,
     {file("Tree1.tre", OLDER), file("copy.tre", "KX-3150-t1277#00000001")}, {"-o", "copy.tre", "1"}},
    {"other_file_joined", "TreeMake", {}, "", "", 0, {file("copy.tre", "KX-3150-t1277#00000001")}, {"-ocopy.tre", "1"}},
    {"older_tree1_is_replaced", "TreeMake", {file("Tree1.tre", OLDER)}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t1277#00000001")}, {"1"}},
    {"standard_output", "TreeMake", {file("Tree1.tre", OLDER)}, "1 2\n3 4", "KX-3150-t1277LLFFRF#00000001000000020000000400000003",
     0, {file("Tree1.tre", OLDER)}, {"-o", "-"}},
    {"cannot_write", "TreeMake", {directory("out.tre")}, "", "", 1, {directory("out.tre")}, {"-o", "out.tre", "1"},
     "TreeMake: cannot write out.tre: Is a directory\n"},

    // Bad notation: what and where (argument and column, or line and column of standard input).
    refused("heap_node_under_a_missing_one", {"--heap", "1", "null", "null", "4"}, "",
            "argument 5, column 1: index 3 has no parent: its parent's slot, index 1, is null (in a heap list the "
            "children of index i are at 2i+1 and 2i+2)"),
    refused("heap_with_an_expression", {"--heap", "--expr", "1+2"}, "", "--expr and --heap exclude each other" + SEE_HELP),
    refused("number_out_of_range", {"1", "2147483648"}, "",
            "argument 2, column 1: \"2147483648\" is outside the 32-bit range -2147483648 to 2147483647"),
    refused("negative_number_out_of_range", {"1 -2147483649"}, "",
            "argument 1, column 3: \"-2147483649\" is outside the 32-bit range -2147483648 to 2147483647"),
    // A long token is quoted short; a C1 control (here the one that opens an
    // escape sequence, in UTF-8 and as a raw byte) reaches no terminal.
    refused("long_token_quoted_short", {"5", std::string(100, 'x')}, "",
            "argument 2, column 1: \"" + std::string(40, 'x') +
                "...\" is not a number (null marks a missing child; texts want --strings)"),
    refused("c1_controls_escaped_in_a_message", {}, "5 \xc2\x9b" "2J\x9b",
            "line 1, column 3: \"\\xc2\\x9b" "2J\\x9b\" is not a number"),
    refused("not_a_number", {"1", "2,x"}, "",
            "argument 2, column 3: \"x\" is not a number (null marks a missing child; texts want --strings)"),
    refused("not_a_number_on_input", {}, "1 2\n3 x\n",
            "line 2, column 3: \"x\" is not a number (null marks a missing child; texts want --strings)"),
    refused("null_root", {"null", "1"}, "", "argument 1, column 1: the root cannot be null: a tree file holds at least one node"),
    refused("empty_input", {}, " \n", "at the end: the notation is empty: a tree file holds at least one node"),
    refused("one_child_too_many", {"1 null null 2"}, "",
            "argument 1, column 13: \"2\" is one child too many: every node before it has both children given"),
    refused("line_feed_in_a_text", {"--strings"}, "a \"b\nc\"",
            "line 1, column 5: a text cannot hold a line feed (a tree file cannot carry one)"),
    refused("line_feed_escape_in_a_text", {"--strings", "\"a\\nb\""}, "",
            "argument 2, column 3: a text cannot hold a line feed (a tree file cannot carry one)"),
    refused("unclosed_quote", {"--strings", "\"abc"}, "", "argument 2, column 1: this quoted text has no closing quote"),
    refused("quote_inside_a_bare_text", {"--strings", "a\"b"}, "",
            "argument 2, column 2: a quote inside an unquoted text: quote the whole text and write \\\" for the quote"),
    refused("unknown_escape", {"--strings", "\"a\\qb\""}, "",
            "argument 2, column 3: unknown escape \"\\q\": a quoted text knows \\\" \\\\ \\t \\r and \\xHH"),
    refused("unary_minus", {"--expr", "-3+4"}, "",
            "argument 2, column 1: a minus sign cannot begin an operand (TreeCalc's numbers have no sign): write (0-x)"),
    refused("unary_minus_inside", {"--expr", "2*(-3)"}, "",
            "argument 2, column 4: a minus sign cannot begin an operand (TreeCalc's numbers have no sign): write (0-x)"),
    refused("unclosed_parenthesis", {"--expr", "(3+4"}, "", "argument 2, column 1: this \"(\" is never closed"),
    refused("unopened_parenthesis", {"--expr", "3+4)"}, "", "argument 2, column 4: \")\" has no \"(\" before it"),
    refused("two_numbers_in_a_row", {"--expr", "3 4"}, "", "argument 2, column 3: \"4\" where an operator or \")\" is expected"),
    refused("expression_ends_early", {"--expr"}, "3*\n", "at the end: the expression ends where a number or \"(\" is expected"),

    // Usage errors.
    refused("unknown_option", {"--frobnicate", "1"}, "", "unknown option \"--frobnicate\"" + SEE_HELP),
    refused("option_near_a_known_one", {"--strngs", "a"}, "",
            "unknown option \"--strngs\"; did you mean --strings?" + SEE_HELP),
    makes("option_cut_short", {"--str", "a", "b"}, "", "KX-3150-t2277LF#00000001a00000001b"),
    refused("option_cut_short_ambiguously", {"--r", "3"}, "", "option \"--r\" is ambiguous: --random or --range" + SEE_HELP),
    refused("flag_with_a_value", {"--expr=1"}, "", "--expr takes no value" + SEE_HELP),
    refused("output_twice", {"-o", "a.tre", "-ob.tre", "1"}, "", "-o is given twice" + SEE_HELP),
    refused("strings_and_expr", {"--strings", "--expr", "1"}, "", "--strings and --expr exclude each other" + SEE_HELP),
    refused("output_without_a_name", {"1", "-o"}, "", "-o wants a file name" + SEE_HELP),
    refused("kind_not_four_digits", {"--kind", "12", "1"}, "", "--kind \"12\" is not four hexadecimal digits" + SEE_HELP),
    refused("kind_of_texts_for_numbers", {"--kind", "1A77", "1"}, "",
            "kind 1A77 holds texts, but the notation gives numbers (texts want --strings; " + KIND_RULE +
                "0000 to 17FF and 8000 to FFFF hold numbers, 1800 to 7FFF texts)" + SEE_HELP),
    refused("kind_of_numbers_for_texts", {"--strings", "--kind", "17FF", "a"}, "",
            "kind 17FF holds numbers, but the notation gives texts (" + KIND_RULE + TEXT_KINDS + ")" + SEE_HELP),
    // A kind above 7FFF is negative, so numbers, whatever its digits look like.
    refused("kind_negative_for_texts", {"--kind", "FFFF", "--strings", "a"}, "",
            "kind FFFF holds numbers, but the notation gives texts (" + KIND_RULE + TEXT_KINDS + ")" + SEE_HELP),
    refused("kind_of_numbers_for_an_expression", {"--expr", "--kind", "0A77", "1"}, "",
            "kind 0A77 holds numbers, but the notation gives texts (" + KIND_RULE + TEXT_KINDS + ")" + SEE_HELP),
    // A minus before anything but a letter is notation, never an option: the expression explains it.
    refused("minus_before_a_parenthesis", {"--expr", "-(3)"}, "",
            "argument 2, column 1: a minus sign cannot begin an operand (TreeCalc's numbers have no sign): write (0-x)"),
    // A word that names a file: the notation was meant to come from it.
    {"file_named_as_notation", "TreeMake", {file("list.txt", "1 2 3")}, "", "", 2, {file("list.txt", "1 2 3")},
     {"list.txt"},
     "TreeMake: argument 1, column 1: \"list.txt\" is not a number (null marks a missing child; texts want "
     "--strings); to read the notation from the file list.txt, write TreeMake < list.txt\n"},
    // A tree file where the notation belongs: its tree was meant, and TreeShow --list gives it.
    {"tree_file_named_as_notation", "TreeMake", {file("Tree1.tre", LEETCODE)}, "", "", 2, {file("Tree1.tre", LEETCODE)},
     {"Tree1.tre"},
     "TreeMake: argument 1, column 1: \"Tree1.tre\" is not a number; Tree1.tre is a tree file, not notation: "
     "TreeShow --list Tree1.tre | TreeMake -o FILE makes its tree\n"},
    {"tree_file_of_texts_named_as_notation", "TreeMake", {file("s.tre", "KX-3150-t1A77#00000001a")}, "", "", 2,
     {file("s.tre", "KX-3150-t1A77#00000001a")}, {"1", "s.tre"},
     "TreeMake: argument 2, column 1: \"s.tre\" is not a number (null marks a missing child; texts want "
     "--strings); s.tre is a tree file, not notation: TreeShow --list s.tre | TreeMake --strings --kind 1A77 -o FILE "
     "makes its tree\n"},
    refused("tree_file_on_standard_input", {}, LEETCODE,
            "standard input holds a tree file (kind 1277), not notation: TreeShow --list FILE writes a tree file's tree "
            "as notation"),
    refused("tree_file_of_texts_on_standard_input", {"--strings"}, "KX-3150-t2277#00000001a",
            "standard input holds a tree file (kind 2277), not notation: TreeShow --list FILE writes a tree file's tree "
            "as notation"),
    // As a text it would replace the very file: refused, the quoted name being the text.
    refused("tree_file_named_as_a_text", {"--strings", "Tree1.tre"}, "",
            "argument 2: Tree1.tre is a tree file, not notation: TreeShow --list Tree1.tre | TreeMake -o FILE makes its "
            "tree (for the text, quote it: '\"Tree1.tre\"')"),
    makes("quoted_tree_file_name_is_a_text", {"--strings", "\"Tree1.tre\""}, "", "KX-3150-t2277#00000009Tree1.tre"),
    // Texts an unquoted blank split: made as documented, with a note on how to quote.
    {"blank_splits_a_text", "TreeMake", {}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t2277LFRF#00000007passion00000005fruit00000004pear")},
     {"--strings", "passion fruit", "pear"},
     "TreeMake: note: argument 2 (\"passion fruit\") made 2 texts, split at its blanks; for one text, quote it "
     "inside: '\"passion fruit\"'\n"},
    makes("python_none_is_null", {"[5,3,4,10,None,None,7]"}, "", LEETCODE),
    makes("byte_order_mark_before_input", {}, "\xef\xbb\xbf" "5 3 4 10 null null 7", LEETCODE),
    // Search trees by insertion, equal values to the right; texts in byte order.
    makes("search_tree", {"--bst", "5", "3", "8", "1", "4", "9"}, "",
          "KX-3150-t1277LLFRFFRRFF#000000050000000300000001000000040000000800000009"),
    makes("search_tree_of_texts", {"--strings", "--bst", "pear,apple,fig,kiwi,apple"}, "",
          "KX-3150-t2277LRLFRFFF#00000004pear00000005apple00000003fig00000005apple00000004kiwi"),
    makes("search_tree_from_input", {"--bst"}, "[2, 1, 3]\n", "KX-3150-t1277LFRF#000000020000000100000003"),
    // Random trees: one seed, one tree, on every platform (these rows run under Wine too).
    makes("random_tree", {"--random", "6", "--seed", "42"}, "",
          "KX-3150-t1277LLFFRLRFFF#00000008000000190000003E00000007000000050000004A"),
    makes("random_tree_of_texts", {"--random", "6", "--seed", "42", "--strings"}, "",
          "KX-3150-t2277LLFFRLRFFF#00000006dkrddb00000008ievlhmwh00000007xmrgvcy00000002an00000004fgpo00000006txvuim"),
    makes("random_tree_in_a_range", {"--random", "10", "--seed", "5", "--range", "-5", "5"}, "",
          "KX-3150-t1277LRFFRLRFFRRLFRFFFF#0000000000000005FFFFFFFFFFFFFFFC00000000FFFFFFFDFFFFFFFB00000004FFFFFFFB"
          "00000001"),
    refused("random_too_many_nodes", {"--random", "4000000000"}, "",
            "--random \"4000000000\" is not a number of nodes from 1 to 100000000" + SEE_HELP),
    refused("random_range_reversed", {"--random", "3", "--range", "5", "1"}, "",
            "--range 5 1 is empty: LO comes first, then HI, at least as large" + SEE_HELP),
    refused("random_with_notation", {"--random", "3", "1", "2"}, "",
            "--random makes the whole tree; \"1\" has no place beside it" + SEE_HELP),
    refused("seed_without_random", {"--seed", "3", "1"}, "", "--seed shapes --random, which is not given" + SEE_HELP),
    refused("search_tree_of_an_expression", {"--bst", "--expr", "1"}, "", "--bst and --expr exclude each other" + SEE_HELP),
    // Nothing goes to standard output either when -o - meets bad notation.
    {"standard_output_nothing_on_error", "TreeMake", {}, "1 x", "", 2, {}, {"-o", "-"},
     "TreeMake: line 1, column 3: \"x\" is not a number (null marks a missing child; texts want --strings)\n"},
};

}  // namespace

CASE_TABLE(TreeMake, TREE_MAKE_CASES);
