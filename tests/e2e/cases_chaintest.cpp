// ChainTestEn, ChainTestRu and ChainTestHe as whole programs: the prompt, x as "%d" reads
// it, each edition's verdict as the whole of Result.txt, and the failure paths.

#include <string>

#include "tests/e2e/harness.h"

namespace {

// Root 7 with a left leaf 7 and a right leaf 3: a 7-chain, no 3-chain.
const std::string SEVENS = "KX-3150-t1277LFRF#000000070000000700000003";
const std::string STRINGS = "KX-3150-t1A77LF#00000001a00000001b";
const std::string MINUS_ONE = "KX-3150-t1277#FFFFFFFF";
const std::string PROMPT = "Insert please a number x=";
const std::string NOT_A_NUMBER = PROMPT + "\nError: not a number.\n";
const std::string GATE = "Error: tree of strings.";
const std::string OLDER = "older report\nkept";

const std::string RU_IS = "\xc4\xe5\xf0\xe5\xe2\xee\x20\xff\xe2\xeb\xff\xe5\xf2\xf1\xff\x20";              // "Дерево является "
const std::string RU_IS_NOT = "\xc4\xe5\xf0\xe5\xe2\xee\x20\xed\xe5\x20\xff\xe2\xeb\xff\xe5\xf2\xf1\xff\x20";  // "Дерево не является "
const std::string RU_CHAIN = "\x2d\xf6\xe5\xef\xfc\xfe";                                                  // "-цепью"
// Logical order, x first.
const std::string HE_IS = "\x20\xe4\xf2\xf5\x20\xe4\xe5\xe0\x20\xe1\xf2\xec\x20\xf9\xf8\xf9\xf8\xfa";          // " העץ הוא בעל שרשרת"
const std::string HE_IS_NOT = "\x20\xe4\xf2\xf5\x20\xe0\xe9\xf0\xe5\x20\xe1\xf2\xec\x20\xf9\xf8\xf9\xf8\xfa";  // " העץ אינו בעל שרשרת"

ProgramCase verdict(std::string name, std::string program, const std::string& tree, std::string input, std::string result)
{
    return {std::move(name), std::move(program), {file("Tree1.tre", tree)}, std::move(input), PROMPT, 0,
            {file("Tree1.tre", tree), report("Result.txt", std::move(result))}};
}

const ProgramCase CHAIN_TEST_CASES[] = {
    verdict("english_yes", "ChainTestEn", SEVENS, "7\n", "Tree is 7-chain"),
    verdict("english_no", "ChainTestEn", SEVENS, "3\n", "Tree is not 3-chain"),
    verdict("english_minus_one_matches_FFFFFFFF", "ChainTestEn", MINUS_ONE, "-1\n", "Tree is -1-chain"),
    verdict("english_smallest_value_no", "ChainTestEn", SEVENS, "-2147483648", "Tree is not -2147483648-chain"),
    verdict("russian_yes", "ChainTestRu", SEVENS, "7\n", RU_IS + "7" + RU_CHAIN),
    verdict("russian_no", "ChainTestRu", SEVENS, "3\n", RU_IS_NOT + "3" + RU_CHAIN),
    verdict("hebrew_yes", "ChainTestHe", SEVENS, "7\n", "7" + HE_IS),
    verdict("hebrew_no", "ChainTestHe", SEVENS, "3\n", "3" + HE_IS_NOT),
    verdict("minus_one_matches_FFFFFFFF", "ChainTestHe", MINUS_ONE, "-1\n", "-1" + HE_IS),
    verdict("largest_value_no", "ChainTestRu", SEVENS, "2147483647\n", RU_IS_NOT + "2147483647" + RU_CHAIN),
    verdict("smallest_value_no", "ChainTestHe", SEVENS, "-2147483648", "-2147483648" + HE_IS_NOT),
    verdict("blank_lines_and_plus_sign_before_x", "ChainTestRu", SEVENS, "\n \n\t+7 and more\nnext line", RU_IS + "7" + RU_CHAIN),
    verdict("sorted_kind_is_tested", "ChainTestRu", "KX-3150-t0A77#00000004", "4\n", RU_IS + "4" + RU_CHAIN),
    {"older_report_is_replaced", "ChainTestRu", {file("Tree1.tre", SEVENS), report("Result.txt", OLDER)}, "7\n", PROMPT, 0,
     {file("Tree1.tre", SEVENS), report("Result.txt", RU_IS + "7" + RU_CHAIN)}},

    // No number for x: the error with line print after the prompt, a key wait, status 1.
    {"letter_for_x", "ChainTestRu", {file("Tree1.tre", SEVENS), report("Result.txt", OLDER)}, "abc\n", NOT_A_NUMBER, 1,
     {file("Tree1.tre", SEVENS), report("Result.txt", OLDER)}},
    {"end_of_input_for_x", "ChainTestHe", {file("Tree1.tre", SEVENS), report("Result.txt", OLDER)}, "", NOT_A_NUMBER, 1,
     {file("Tree1.tre", SEVENS), report("Result.txt", OLDER)}},
    {"x_too_large", "ChainTestHe", {file("Tree1.tre", SEVENS)}, "2147483648\n", NOT_A_NUMBER, 1, {file("Tree1.tre", SEVENS)}},
    {"x_too_small", "ChainTestRu", {file("Tree1.tre", SEVENS)}, "-2147483649\n", NOT_A_NUMBER, 1, {file("Tree1.tre", SEVENS)}},
    {"sign_without_digits", "ChainTestRu", {file("Tree1.tre", SEVENS)}, "- 7\n", NOT_A_NUMBER, 1, {file("Tree1.tre", SEVENS)}},

    // A string tree: refused before the prompt, no line feed, a key wait, status 1.
    {"string_tree_refused_before_prompt", "ChainTestRu", {file("Tree1.tre", STRINGS), report("Result.txt", OLDER)}, "7\n",
     GATE, 1, {file("Tree1.tre", STRINGS), report("Result.txt", OLDER)}},
    {"string_tree_refused_in_hebrew_edition", "ChainTestHe", {file("Tree1.tre", STRINGS)}, "k", GATE, 1,
     {file("Tree1.tre", STRINGS)}},
    {"string_tree_refused_in_english_edition", "ChainTestEn", {file("Tree1.tre", STRINGS)}, "k", GATE, 1,
     {file("Tree1.tre", STRINGS)}},
    {"string_tree_at_end_of_input", "ChainTestHe", {file("Tree1.tre", STRINGS)}, "", GATE, 1, {file("Tree1.tre", STRINGS)}},

    // Missing input: the text, a key wait, the key's code as status (1 at end of input).
    {"missing_input_ends_with_key_code", "ChainTestRu", {report("Result.txt", OLDER)}, "q7", MISSING, 'q',
     {report("Result.txt", OLDER)}},
    {"missing_input_in_hebrew_edition", "ChainTestHe", {}, "z", MISSING, 'z', {}},
    {"missing_input_at_end_of_input", "ChainTestHe", {}, "", MISSING, 1, {}},
    {"missing_input_in_english_edition", "ChainTestEn", {}, "e", MISSING, 'e', {}},
    {"letter_for_x_in_english_edition", "ChainTestEn", {file("Tree1.tre", SEVENS)}, "x\n", NOT_A_NUMBER, 1,
     {file("Tree1.tre", SEVENS)}},
    {"input_that_is_a_directory_counts_as_missing", "ChainTestRu", {directory("Tree1.tre")}, "k", MISSING, 'k',
     {directory("Tree1.tre")}},

    {"report_that_cannot_be_written", "ChainTestHe", {file("Tree1.tre", SEVENS), directory("Result.txt")}, "7\nk",
     PROMPT + "\nError: cannot write Result.txt.\n", 1, {file("Tree1.tre", SEVENS), directory("Result.txt")}},
};

}  // namespace

CASE_TABLE(ChainTest, CHAIN_TEST_CASES);
