#pragma once
// A strict reader of XML 1.0 documents, for tests of what the suite writes
// as XML (TreeShow's pictures). It accepts only well-formed documents:
// valid UTF-8 of XML characters throughout; one root element; matched tags;
// quoted, unique attributes; the five predefined entities and character
// references only (a document type may name an external one, as renderers
// write, but declares nothing here); comments, processing instructions
// and CDATA sections where XML allows them; namespace prefixes declared
// (xml: needs none). Anything else throws XmlError with its byte offset.
//
// It keeps no tree: every element is handed over at its end tag with its
// attributes and its character data decoded, so that a picture of a million
// nodes is read in one pass with little memory. Nesting is kept on a stack
// of its own, so no depth is a limit.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trees::testing {

struct XmlError {
    std::size_t offset;
    std::string what;
};

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in the order written, values decoded
    std::string text;        // the character data directly inside it, decoded, children's left out
    std::size_t depth = 0;   // 0 for the root
    std::size_t index = 0;   // its start tag's place among all elements: 0 for the root

    // The attribute's value, or null where it has none.
    const std::string* attribute(std::string_view attributeName) const;
};

// Reads the document, calling `element` at every end tag (so children come
// before their parents). Throws XmlError.
void readXml(std::string_view document, const std::function<void(const XmlElement&)>& element);

}  // namespace trees::testing
