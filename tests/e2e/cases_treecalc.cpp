// TreeCalc as a whole program: the report, the evaluation messages (no key
// wait, status 1, a node's controls escaped), the number-tree gate, missing
// input and the older report that a failed run leaves alone.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/e2e/harness.h"

namespace {

// A tree file: signature, kind and shape code as given, then one record per
// text in preorder.
std::string treeFile(std::string_view kindAndShape, std::initializer_list<std::string_view> texts)
{
    std::string out = "KX-3150-t";
    out += kindAndShape;
    for (std::string_view text : texts) {
        char length[9];
        std::snprintf(length, sizeof length, "%08X", static_cast<unsigned>(text.size()));
        out += length;
        out += text;
    }
    return out;
}

const std::string SUM = treeFile("1A77LFRF#", {"+", "1", "2.5"});
const std::string BAD_DIVISION = treeFile("1A77LFRF#", {"/", "x", "2"});
// (10 ^ 400) - (10 ^ 400): infinity minus infinity
const std::string NOT_A_NUMBER = treeFile("1A77LLFRFFRLFRFF#", {"-", "^", "10", "400", "^", "10", "400"});
const std::string NUMBERS = "KX-3150-t1277LFRF#000000010000000200000003";

const std::string GATE = "Error: the numbers tree.\nPress any key ...";
const std::string BAD_DIVISION_MESSAGES = "\n\tError in number: x\n\n\tError: division by zero in node /\n";
const std::string OLDER = "older report\n";

// An expression with a fault: its messages on standard output, status 1, nothing written.
ProgramCase fault(std::string name, const std::string& tree, std::string messages)
{
    return {std::move(name), "TreeCalc", {file("Tree1.tre", tree)}, "", std::move(messages), 1, {file("Tree1.tre", tree)}};
}

const ProgramCase TREE_CALC_CASES[] = {
    {"sum_is_written", "TreeCalc", {file("Tree1.tre", SUM)}, "", "", 0,
     {file("Tree1.tre", SUM), report("Result.txt", "3.500000")}},
    {"older_report_is_replaced", "TreeCalc", {file("Tree1.tre", SUM), report("Result.txt", OLDER)}, "", "", 0,
     {file("Tree1.tre", SUM), report("Result.txt", "3.500000")}},
    {"not_a_number_is_nan", "TreeCalc", {file("Tree1.tre", NOT_A_NUMBER)}, "", "", 0,
     {file("Tree1.tre", NOT_A_NUMBER), report("Result.txt", "nan")}},
    {"kind_1800_is_a_string_tree", "TreeCalc", {file("Tree1.tre", treeFile("1800#", {"7"}))}, "", "", 0,
     {file("Tree1.tre", treeFile("1800#", {"7"})), report("Result.txt", "7.000000")}},

    // Evaluation messages: printed, no key wait, status 1, nothing written.
    {"messages_leave_older_report", "TreeCalc", {file("Tree1.tre", BAD_DIVISION), report("Result.txt", OLDER)}, "k",
     BAD_DIVISION_MESSAGES, 1, {file("Tree1.tre", BAD_DIVISION), report("Result.txt", OLDER)}},
    {"messages_write_no_report", "TreeCalc", {file("Tree1.tre", BAD_DIVISION)}, "", BAD_DIVISION_MESSAGES, 1,
     {file("Tree1.tre", BAD_DIVISION)}},
    {"messages_ignore_unwritable_report", "TreeCalc", {file("Tree1.tre", BAD_DIVISION), directory("Result.txt")}, "",
     BAD_DIVISION_MESSAGES, 1, {file("Tree1.tre", BAD_DIVISION), directory("Result.txt")}},
    fault("division_by_zero", treeFile("1A77LFRF#", {"/", "1", "0"}), "\n\tError: division by zero in node /\n"),
    fault("zero_to_the_zero", treeFile("1A77LFRF#", {"^", "0", "0"}), "\n\tError: negative degree of 0 in node ^\n"),
    fault("negative_base_fraction_exponent", treeFile("1A77LLFRFFRF#", {"^", "-", "0", "2", ".5"}),
          "\n\tError: negative number in non-integral degree in node ^\n"),
    fault("operator_with_one_child", treeFile("1A77LF#", {"+", "1"}), "\n\tError in node +\n"),
    fault("unknown_operator", treeFile("1A77LFRF#", {"++", "1", "2"}), "\n\tError in node ++\n"),

    // A node's text in a message shows its controls as \xHH, byte by byte:
    // an escape sequence setting the terminal's title and clearing its
    // screen, C1 controls in UTF-8, DEL, tab and line feed; a code page's
    // bytes (0x9B alone, 0xE9) and a bidirectional control pass as they are.
    fault("escape_sequence_in_a_number", treeFile("1A77LFRF#", {"+", "\x1b]0;owned\x07\x1b[2J", "2"}),
          "\n\tError in number: \\x1b]0;owned\\x07\\x1b[2J\n"),
    fault("c1_controls_del_tab_line_feed_in_a_number", treeFile("1A77LFRF#", {"+", "\xc2\x9b" "2J\x7f\t\n", "2"}),
          "\n\tError in number: \\xc2\\x9b2J\\x7f\\x09\\x0a\n"),
    fault("code_page_bytes_in_a_number", treeFile("1A77LFRF#", {"+", "\x9b\xe9\xe2\x80\xae", "2"}),
          "\n\tError in number: \x9b\xe9\xe2\x80\xae\n"),
    fault("escape_sequence_in_a_node", treeFile("1A77LF#", {"\x1b[2J", "1"}), "\n\tError in node \\x1b[2J\n"),
    fault("escape_sequence_in_an_operator", treeFile("1A77LFRF#", {"+\x1b", "1", "2"}), "\n\tError in node +\\x1b\n"),

    // A number tree is refused, even one whose values would make an expression.
    {"number_tree_is_refused", "TreeCalc", {file("Tree1.tre", NUMBERS), report("Result.txt", OLDER)}, "k", GATE, 1,
     {file("Tree1.tre", NUMBERS), report("Result.txt", OLDER)}},
    {"number_tree_at_end_of_input", "TreeCalc", {file("Tree1.tre", NUMBERS)}, "", GATE, 1, {file("Tree1.tre", NUMBERS)}},
    {"kind_17FF_is_a_number_tree", "TreeCalc", {file("Tree1.tre", "KX-3150-t17FF#00000007")}, "\r", GATE, 1,
     {file("Tree1.tre", "KX-3150-t17FF#00000007")}},
    {"negative_kind_is_a_number_tree", "TreeCalc", {file("Tree1.tre", "KX-3150-tFFFF#00000001")}, "q", GATE, 1,
     {file("Tree1.tre", "KX-3150-tFFFF#00000001")}},

    // Missing input: status 1 whatever the key.
    {"missing_input", "TreeCalc", {}, "x", MISSING, 1, {}},
    {"missing_input_at_end_of_input", "TreeCalc", {}, "", MISSING, 1, {}},
    {"missing_input_leaves_older_report", "TreeCalc", {report("Result.txt", OLDER)}, "\n", MISSING, 1,
     {report("Result.txt", OLDER)}},
    {"input_that_is_a_directory_counts_as_missing", "TreeCalc", {directory("Tree1.tre")}, "k", MISSING, 1,
     {directory("Tree1.tre")}},

    {"report_that_cannot_be_written", "TreeCalc", {file("Tree1.tre", SUM), directory("Result.txt")}, "k",
     "\nError: cannot write Result.txt.\n", 1, {file("Tree1.tre", SUM), directory("Result.txt")}},
};

}  // namespace

CASE_TABLE(TreeCalc, TREE_CALC_CASES);
