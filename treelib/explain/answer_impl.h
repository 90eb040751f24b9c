/*
 * Compares a report with a file's text while it is written, numbers tree nodes in preorder, and
 * loads tree files. Numbering takes one of two forms at construction, a span or address-sorted
 * arrays, and lookups choose by whether the span is empty. Both hold node addresses, so the nodes
 * must stay in place while lookups go on.
 */
#pragma once
// The templates of answer.h.

#include <algorithm>
#include <cstdio>
#include <utility>

namespace trees::explain {

template <class Write>
std::optional<std::string> reportDifference(std::string_view actual, std::string_view fileName,
                                            std::string_view program, TextEncoding encoding, Write write)
{
    // The file's text plays the expected side here, so written() later yields the program's
    // version from the difference on.
    ComparingOutput compare(actual);
    write(static_cast<OutputBuffer&>(compare));
    if (compare.same()) return std::nullopt;
    return describeDifference(actual, compare.differsAt(), compare.written(), fileName, program, encoding);
}

template <NodeRecord Record>
PreorderPlaces<Record>::PreorderPlaces(const Tree<Record>& tree) : nodes_(tree.nodesInPreorder())
{
    if (!nodes_.empty() || tree.empty()) return;
    // A tree not read in one piece: its nodes numbered by one walk.
    std::vector<std::pair<const Record*, std::uint64_t>> numbered;
    std::vector<const Record*> pending{tree.root()};
    while (!pending.empty()) {
        const Record* node = pending.back();
        pending.pop_back();
        numbered.emplace_back(node, numbered.size());
        // Right goes on the stack first so that left is popped first: a root with two leaves
        // numbers root 0, left 1, right 2.
        if (node->rightChild != nullptr) pending.push_back(node->rightChild);
        if (node->leftChild != nullptr) pending.push_back(node->leftChild);
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [node, place] : numbered) {
        sorted_.push_back(node);
        places_.push_back(place);
    }
}

template <NodeRecord Record>
std::uint64_t PreorderPlaces<Record>::of(const Record* node) const
{
    if (!nodes_.empty()) return static_cast<std::uint64_t>(node - nodes_.data());
    // The node must belong to this tree; a foreign address is not detected.
    const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), node);
    return places_[static_cast<std::size_t>(at - sorted_.begin())];
}

template <NodeRecord Record>
std::optional<Tree<Record>> readTreeAs(const std::string& file)
{
    std::FILE* stream = openInputTree(file.c_str());
    if (stream == nullptr) return std::nullopt;
    std::optional<Tree<Record>> tree;
    try {
        tree.emplace(loadTreeFile<Record>(stream));
    } catch (...) {
        closeInput(stream);
        throw;
    }
    // Asked before closing, which ends the stream and its error flag.
    const bool failed = std::ferror(stream) != 0;
    closeInput(stream);
    if (failed) return std::nullopt;
    return tree;
}

}  // namespace trees::explain
