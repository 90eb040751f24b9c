#pragma once
// A program's editions: each a table of texts under a code, the program's
// name suffix ("En", "Ru", "He"). A tool lists its editions once, in the
// table of its editions.h; the build makes one program per code it finds
// there (TREES_EDITION names the one being compiled, TREES_EDITIONS all of
// them, as the build read them), and each program takes its texts from the
// table while it is compiled, so that a code without texts stops the build.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trees {

template <class Texts>
struct Edition {
    std::string_view code;
    const Texts& texts;
};

// Where the edition named `code` stands in the table; N when it is not there.
// (An index, not a pointer: a pointer compared while compiling is no
// constant under the sanitizers.)
template <class Texts, std::size_t N>
constexpr std::size_t findEdition(const Edition<Texts> (&editions)[N], std::string_view code)
{
    std::size_t at = 0;
    while (at < N && editions[at].code != code) ++at;
    return at;
}

// The texts of the edition named `code`, found while compiling.
template <class Texts, std::size_t N>
consteval const Texts& editionTexts(const Edition<Texts> (&editions)[N], std::string_view code)
{
    const std::size_t at = findEdition(editions, code);
    if (at == N) throw "no texts for this edition in the tool's table";
    return editions[at].texts;
}

// Whether `codes` ("En,Ru,He") names the table's editions, in its order.
template <class Texts, std::size_t N>
constexpr bool listsEditions(const Edition<Texts> (&editions)[N], std::string_view codes)
{
    for (const Edition<Texts>& edition : editions) {
        const std::size_t end = codes.find(',');
        if (codes.substr(0, end) != edition.code) return false;
        codes = end == std::string_view::npos ? std::string_view() : codes.substr(end + 1);
    }
    return codes.empty();
}

// The program an edition is built as: its family's name and its code
// ("LevelSum" and "Ru": LevelSumRu).
inline std::string editionProgram(std::string_view family, std::string_view code)
{
    std::string name(family);
    name += code;
    return name;
}

// Every program of the family, in the table's order.
template <class Texts, std::size_t N>
std::vector<std::string> editionPrograms(std::string_view family, const Edition<Texts> (&editions)[N])
{
    std::vector<std::string> programs;
    for (const Edition<Texts>& edition : editions) programs.push_back(editionProgram(family, edition.code));
    return programs;
}

// The edition `program` is built as; none when it is no program of the family.
template <class Texts, std::size_t N>
const Edition<Texts>* editionOfProgram(std::string_view family, const Edition<Texts> (&editions)[N],
                                       std::string_view program)
{
    for (const Edition<Texts>& edition : editions)
        if (editionProgram(family, edition.code) == program) return &edition;
    return nullptr;
}

#ifdef TREES_EDITION
// The texts of the edition this program is built as. The build's list of
// editions, which it read from the same table, must be the table's.
template <class Texts, std::size_t N>
consteval const Texts& builtEdition(const Edition<Texts> (&editions)[N])
{
    if (!listsEditions(editions, TREES_EDITIONS)) throw "the build read another list of editions from the table";
    return editionTexts(editions, TREES_EDITION);
}
#endif

}  // namespace trees
