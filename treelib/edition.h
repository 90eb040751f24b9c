#pragma once
// A program's editions: each a table of texts under a code, the program's
// name suffix ("En", "Ru", "He"). The build names the edition it builds.

#include <span>
#include <stdexcept>
#include <string_view>

namespace trees {

template <class Texts>
struct Edition {
    std::string_view code;
    const Texts& texts;
};

// The texts of the edition named `code`; an unknown code is a build mistake.
template <class Texts>
const Texts& editionTexts(std::span<const Edition<Texts>> editions, std::string_view code)
{
    for (const Edition<Texts>& edition : editions)
        if (edition.code == code) return edition.texts;
    throw std::logic_error("no such edition");
}

}  // namespace trees
