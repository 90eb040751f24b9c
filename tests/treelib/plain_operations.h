#pragma once
// The library's operations in the plain one-call form the tests name them by:
// a whole report handed over as one text, a tree released by a call. The
// programs use the forms these stand on (a report writer streamed into the
// file, a tree released when it goes).

#include <string_view>

#include "treelib/output/output_buffer.h"
#include "treelib/frame/tool_frame.h"
#include "treelib/tree/tree.h"

namespace trees::testing {

// Replaces Result.txt with `text` exactly as given (line feeds become the
// platform's line ends); stops with ToolFailure if it cannot.
inline void writeResultFile(std::string_view text)
{
    trees::writeResultFile([text](OutputBuffer& out) { out.write(text); });
}

// Releases every node and every text of the tree at once; the tree is empty afterwards.
template <NodeRecord Record>
void releaseTree(Tree<Record>& tree) noexcept
{
    tree.release();
}

}  // namespace trees::testing
