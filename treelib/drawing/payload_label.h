#pragma once
// A node's payload as the companions show it to people: the token of the
// notation (texts quoted and escaped where needed, so that control bytes
// never reach a terminal raw), in UTF-8 where the texts' encoding is known,
// with the columns it takes.

#include <cstddef>
#include <string>

#include "treelib/output/output_buffer.h"
#include "treelib/tree/binary_node.h"
#include "treelib/text/text_encoding.h"

namespace trees {

struct LabelStyle {
    bool strings = false;                          // the payloads are texts
    bool ascii = false;                            // bytes above 127 escaped too
    TextEncoding encoding = TextEncoding::Bytes;   // what the texts' bytes mean
};

// Appends the label of `node`.
void appendLabel(std::string& out, const BinaryNode& node, const LabelStyle& style);

std::string label(const BinaryNode& node, const LabelStyle& style);

// The label written to `out`: a number's digits straight into its buffer,
// a text through `scratch`, which the caller keeps from node to node.
void writeLabel(OutputBuffer& out, const BinaryNode& node, const LabelStyle& style, std::string& scratch);

// Columns a label made by appendLabel takes.
std::size_t labelWidth(std::string_view label, const LabelStyle& style);

// The encoding to read texts in where none is asked for: UTF-8 where every
// text of the tree is valid UTF-8 (as every ASCII text is), else bytes as
// they are. Walks the tree once, with no recursion.
TextEncoding guessTextEncoding(const BinaryNode* root, bool strings);

}  // namespace trees
