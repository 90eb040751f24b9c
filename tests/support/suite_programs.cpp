/*
 * Splits the build's comma-separated program list into names and sorts those names into companions
 * and editions of a family.
 */
#include "tests/support/suite_programs.h"

#ifndef TREES_PROGRAMS
#error "the build lists its programs in TREES_PROGRAMS"
#endif

namespace trees::testing {

std::vector<std::string> suitePrograms()
{
    std::vector<std::string> programs;
    std::string_view rest = TREES_PROGRAMS;
    // With "A,B" the first pass takes A and leaves B; the second finds no comma, takes B whole and
    // empties `rest`. A comma at the end adds no empty name.
    while (!rest.empty()) {
        const std::size_t end = rest.find(',');
        programs.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return programs;
}

bool isCompanion(std::string_view program)
{
    return program == "TreeMake" || program == "TreeShow" || program == "Trees";
}

bool isOfFamily(std::string_view program, std::string_view family)
{
    if (program.substr(0, family.size()) != family) return false;
    const std::string_view code = program.substr(family.size());
    return code.empty() || (code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'a' && code[1] <= 'z');
}

}  // namespace trees::testing
