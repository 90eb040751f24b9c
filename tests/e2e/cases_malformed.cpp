// Tree files that depart from the layout, through whole programs: every
// program goes on with whatever the reader built and none of them crashes,
// refuses on its own or reports a failure. TreeWalk's preorder listing shows
// the values and texts the reader took, the node counter the shape, TreeSort
// and TreeHeight what a loaded tree saves back as.

#include <string>

#include "tests/e2e/harness.h"

namespace {

using namespace std::string_literals;

const std::string LINE_GATE = "\nError: tree of strings.\n";
const std::string CHAIN_GATE = "Error: tree of strings.";
const std::string CALC_GATE = "Error: the numbers tree.\nPress any key ...";
const std::string UNKNOWN_KIND = "\nError: unknown kind of tree.\n";
const std::string WALK_MENU =
    "\nProgram working:\n\nPreorder - 1\nInorder - 2\nPostorder - 3\n\nPlease, enter number:\n\n";
const std::string PROMPT = "Insert please a number x=";
const std::string HE_IS = "\x20\xe4\xf2\xf5\x20\xe4\xe5\xe0\x20\xe1\xf2\xec\x20\xf9\xf8\xf9\xf8\xfa";  // " העץ הוא בעל שרשרת"

// Node counter reports for the shapes that turn up below.
const std::string ONE_NODE =
    "left daughter nodes number - 0,\nright daughter nodes number - 0.\n\nNodes number - 1, terminal nodes number - 1.\nFlat tree.";
const std::string ROOT_AND_TWO_LEAVES =
    "left daughter nodes number - 1,\nright daughter nodes number - 1.\n\nNodes number - 3, terminal nodes number - 2.\nFlat tree.";

// TreeWalk, key 1: the preorder listing of what was loaded.
ProgramCase listed(std::string name, const std::string& tree, const std::string& lines)
{
    return {std::move(name), "TreeWalk", {file("Tree1.tre", tree)}, "1", WALK_MENU + "1", 0,
            {file("Tree1.tre", tree), report("Result.txt", "Preorder\n\n" + lines)}};
}

// A program that reads the tree and writes `output` (Result.txt or Tree2.tre).
ProgramCase writes(std::string name, std::string program, const std::string& tree, DirEntry output)
{
    return {std::move(name), std::move(program), {file("Tree1.tre", tree)}, "", "", 0, {file("Tree1.tre", tree), std::move(output)}};
}

// A program that refuses the tree: its text, a key wait, status 1, nothing written.
ProgramCase refuses(std::string name, std::string program, const std::string& tree, std::string text)
{
    return {std::move(name), std::move(program), {file("Tree1.tre", tree)}, "k", std::move(text), 1, {file("Tree1.tre", tree)}};
}

const std::string LEVEL_ZERO_ONLY_3 = "\nLevel 0:  sum 3.\n\nMaximum sum - 3.";

const ProgramCase MALFORMED_CASES[] = {
    // Signature: any nine characters; a line feed ends it early and what follows is the kind field.
    writes("wrong_signature_loads_like_any_other", "NodeCountEn", "ABCDEFGHI1277LFRF#000000010000000200000003",
           report("Result.txt", ROOT_AND_TWO_LEAVES)),
    writes("wrong_signature_is_written_back_right", "TreeSort", "kx_3150_T1277LFRF#000000050000000300000001",
           file("Tree2.tre", "KX-3150-t0A77LFRF#000000030000000100000005")),
    listed("line_feed_shortens_the_signature", "KX\n1277LF#0000000100000002", "1\n2"),
    // Kind 150 stops at '-', which closes the root; 't' is no digit, so the root's value is 0.
    listed("rest_of_a_broken_signature_is_read_as_the_kind", "KX-3\n150-t1277LF#0000000100000002", "0"),

    // Kinds: only the signed 16-bit comparison with 17FF decides whether texts are read.
    listed("kind_17FE_is_numbers", "KX-3150-t17FE#00000003abc", "3"),
    listed("kind_17FF_is_numbers", "KX-3150-t17FF#00000003abc", "3"),
    listed("kind_1800_is_strings", "KX-3150-t1800#00000003abc", "abc"),
    listed("kind_1801_is_strings", "KX-3150-t1801#00000003abc", "abc"),
    listed("kind_7FFF_is_strings", "KX-3150-t7FFF#00000003abc", "abc"),
    listed("kind_8000_is_negative_numbers", "KX-3150-t8000#00000003abc", "3"),
    listed("kind_8001_is_negative_numbers", "KX-3150-t8001#00000003abc", "3"),
    listed("kind_FFFF_is_negative_numbers", "KX-3150-tFFFF#00000003abc", "3"),
    listed("lower_case_kind_17ff_is_numbers", "KX-3150-t17ff#00000003abc", "3"),
    listed("lower_case_kind_1a00_is_strings", "KX-3150-t1a00#00000003abc", "abc"),
    listed("lower_case_kind_ffff_is_numbers", "KX-3150-tffff#00000003abc", "3"),
    listed("lower_case_payload_digits", "KX-3150-t1277LF#0000000affffffff", "10\n-1"),
    // The kind gates see the same kinds.
    writes("level_summer_takes_kind_8000", "LevelSumEn", "KX-3150-t8000#00000003abc", report("Result.txt", LEVEL_ZERO_ONLY_3)),
    writes("level_summer_takes_kind_17ff", "LevelSumEn", "KX-3150-t17ff#00000003abc", report("Result.txt", LEVEL_ZERO_ONLY_3)),
    refuses("level_summer_refuses_kind_1801", "LevelSumEn", "KX-3150-t1801#00000003abc", LINE_GATE),
    writes("path_weigher_takes_kind_FFFF", "PathWeight", "KX-3150-tFFFF#00000003abc", report("Result.txt", "Max Weight=3 \nMin Weight=3 \n")),
    refuses("path_weigher_refuses_kind_7FFF", "PathWeight", "KX-3150-t7FFF#00000003abc", LINE_GATE),
    refuses("height_annotator_refuses_kind_1a00", "TreeHeight", "KX-3150-t1a00#00000003abc", LINE_GATE),
    writes("height_annotator_takes_kind_17ff", "TreeHeight", "KX-3150-t17ffLF#0000000300000004",
           file("Tree2.tre", "KX-3150-t1277LF#0000000100000000")),
    refuses("chain_tester_refuses_kind_1800", "ChainTestHe", "KX-3150-t1800#00000003abc", CHAIN_GATE),
    {"chain_tester_takes_kind_8000", "ChainTestHe", {file("Tree1.tre", "KX-3150-t8000#00000003abc")}, "3\n", PROMPT, 0,
     {file("Tree1.tre", "KX-3150-t8000#00000003abc"), report("Result.txt", "3" + HE_IS)}},
    refuses("evaluator_refuses_kind_17FF", "TreeCalc", "KX-3150-t17FF#000000017", CALC_GATE),
    refuses("evaluator_refuses_kind_8000", "TreeCalc", "KX-3150-t8000#000000017", CALC_GATE),
    writes("evaluator_takes_kind_7FFF", "TreeCalc", "KX-3150-t7FFF#000000017", report("Result.txt", "7.000000")),
    // A lower-case sorted kind is still the sorted kind; the writer writes upper case.
    {"lower_case_sorted_kind_left_alone", "TreeSort", {file("Tree1.tre", "KX-3150-t1a77LF#00000001b00000001a")}, "", "", 0,
     {file("Tree1.tre", "KX-3150-t1a77LF#00000001b00000001a")}},
    writes("lower_case_kind_written_in_upper_case", "TreeSort", "KX-3150-t2a7fLF#00000001b00000001a",
           file("Tree2.tre", "KX-3150-t227FLF#00000001b00000001a")),

    // Shape code: the end of the file closes every open node; a small l or r closes the node.
    writes("shape_cut_off_closes_every_node", "NodeCountEn", "KX-3150-t1277LLR",
           report("Result.txt", "left daughter nodes number - 2,\nright daughter nodes number - 1.\nMenashe tree.\n"
                                "\nNodes number - 4, terminal nodes number - 1.")),
    writes("shape_cut_off_saves_as_closed", "TreeHeight", "KX-3150-t1277LLR",
           file("Tree2.tre", "KX-3150-t1277LLRFFF#00000003000000020000000100000000")),
    writes("lower_case_shape_letters_close_the_node", "NodeCountEn", "KX-3150-t1277lFrF#00000001", report("Result.txt", ONE_NODE)),
    writes("file_cut_off_in_the_kind", "TreeHeight", "KX-3150-t12", file("Tree2.tre", "KX-3150-t1277#00000000")),
    writes("characters_after_the_last_record_are_ignored", "TreeHeight", "KX-3150-t1277LF#0000000100000002LRF#junk",
           file("Tree2.tre", "KX-3150-t1277LF#0000000100000000")),

    // Payload records missing or cut short: a field at the end of the file reads the digits there, or 0.
    listed("missing_number_records_read_as_0", "KX-3150-t1277LFRF#00000005", "5\n0\n0"),
    writes("missing_records_weigh_0", "PathWeight", "KX-3150-t1277LFRF#00000005", report("Result.txt", "Max Weight=5 L\nMin Weight=5 L\n")),
    listed("number_field_cut_off_reads_its_digits", "KX-3150-t1277LF#0000000112", "1\n18"),
    listed("text_cut_off_holds_what_is_there", "KX-3150-t1A77LF#00000005ab", "ab\n"),
    // Empty texts sort first; each value travels with its text.
    writes("missing_text_records_are_empty_texts", "TreeSort", "KX-3150-t2277LFRF#00000004beta",
           file("Tree2.tre", "KX-3150-t1A77LFRF#000000000000000000000004beta")),

    // White space: skipped before the kind and before every number, never before the shape code or in a text.
    listed("white_space_before_numbers_is_skipped", "KX-3150-t \t\n1277LFRF# 00000001\n00000002\r\n00000003", "1\n2\n3"),
    listed("white_space_before_the_shape_closes_the_root", "KX-3150-t1277 LF#00000001", "0"),
    listed("white_space_inside_a_number_ends_it", "KX-3150-t1277LF#0000 001", "0\n1"),
    listed("white_space_before_a_text_belongs_to_it", "KX-3150-t1A77LF#\n00000002 x\t00000001y", " x\ny"),
    listed("sign_is_no_digit", "KX-3150-t1277LF#+0000001-0000002", "0\n0"),
    writes("white_space_between_records_level_sums", "LevelSumEn", "KX-3150-t1277LF# 00000005\t00000003",
           report("Result.txt", "\nLevel 0:  sum 5.\nLevel 1:  sum 3.\n\nMaximum sum - 5.")),

    // A text ends right after a line feed; the rest of it is misread as the next record (CD000000).
    listed("text_ends_after_a_line_feed", "KX-3150-t1A77LF#00000005ab\ncd00000001z", "ab\n\n"),
    // Saved back under the length of what was read, so that it reads back the same. The tree
    // file is written in text mode, so its line feed is the platform's line end.
    writes("text_with_a_line_feed_is_saved_back", "TreeSort", "KX-3150-t2277LF#00000005ab\ncd00000001z",
           report("Tree2.tre", "KX-3150-t1A77LF#00000003ab\n00000000")),

    // Text lengths: a negative one reads nothing, a huge one what the file holds; either is
    // written back as the length of the text read.
    listed("negative_text_length_reads_nothing", "KX-3150-t1A77LF#FFFFFFFF00000002ab", "\nab"),
    listed("most_negative_text_length", "KX-3150-t1A77#80000000abc", ""),
    listed("huge_text_length_takes_the_rest_of_the_file", "KX-3150-t1A77LF#7FFFFFFFabc00000001z", "abc00000001z\n"),
    writes("negative_text_length_sorts_as_empty", "TreeSort", "KX-3150-t2277LF#FFFFFFFF00000002ab",
           file("Tree2.tre", "KX-3150-t1A77LF#00000002ab00000000")),
    writes("huge_text_length_is_written_as_read", "TreeSort", "KX-3150-t2277#7FFFFFFFabc", file("Tree2.tre", "KX-3150-t1A77#00000003abc")),

    // A NUL byte ends a text in listing, comparing, writing and messages; value stays in
    // memory, and the text is written under the length of what precedes the NUL.
    listed("nul_ends_a_listed_text", "KX-3150-t1A77LF#00000003a\0b00000001z"s, "a\nz"),
    writes("nul_ends_a_sorted_and_written_text", "TreeSort", "KX-3150-t2277LF#00000003a\0b00000001z"s,
           file("Tree2.tre", "KX-3150-t1A77LF#00000001z00000001a")),
    writes("nul_ends_a_number_text", "TreeCalc", "KX-3150-t1A77LFRF#00000001+000000051\0xyz000000032.5"s,
           report("Result.txt", "3.500000")),
    {"nul_ends_a_text_in_a_message", "TreeCalc", {file("Tree1.tre", "KX-3150-t1A77LFRF#00000001/00000004x\0yz000000012"s)}, "",
     "\n\tError in number: x\n\n\tError: division by zero in node /\n", 1,
     {file("Tree1.tre", "KX-3150-t1A77LFRF#00000001/00000004x\0yz000000012"s)}},

    // An empty file is one node of value 0 under kind 0, a number tree.
    writes("empty_file_counts_one_node", "NodeCountEn", "", report("Result.txt", ONE_NODE)),
    writes("empty_file_height", "TreeHeight", "", file("Tree2.tre", "KX-3150-t1277#00000000")),
    listed("empty_file_lists_0", "", "0"),
    writes("empty_file_level_sum", "LevelSumEn", "", report("Result.txt", "\nLevel 0:  sum 0.\n\nMaximum sum - 0.")),
    writes("empty_file_path_weight", "PathWeight", "", report("Result.txt", "Max Weight=0 \nMin Weight=0 \n")),
    {"empty_file_is_a_0_chain", "ChainTestHe", {file("Tree1.tre", "")}, "0\n", PROMPT, 0,
     {file("Tree1.tre", ""), report("Result.txt", "0" + HE_IS)}},
    refuses("empty_file_has_no_sorted_kind", "TreeSort", "", UNKNOWN_KIND),
    refuses("empty_file_is_no_expression", "TreeCalc", "", CALC_GATE),

    // A Tree1.tre that is a directory counts as missing.
    {"input_directory_walk", "TreeWalk", {directory("Tree1.tre")}, "k", MISSING, 'k', {directory("Tree1.tre")}},
    {"input_directory_level_sum", "LevelSumEn", {directory("Tree1.tre")}, "k", MISSING, 1, {directory("Tree1.tre")}},
    {"input_directory_chain_test", "ChainTestHe", {directory("Tree1.tre")}, "k", MISSING, 'k', {directory("Tree1.tre")}},
    {"input_directory_counter", "NodeCountRu", {directory("Tree1.tre")}, "k", MISSING, 'k', {directory("Tree1.tre")}},
};

}  // namespace

CASE_TABLE(Malformed, MALFORMED_CASES);
