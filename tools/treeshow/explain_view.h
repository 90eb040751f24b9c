#pragma once
// TreeShow --explain: the answer a program left beside a tree, found by the
// programs' own explainers, drawn on the tree; a stale answer said with the
// first place where it differs, a missing one with the programs that could
// give one.

#include <functional>
#include <optional>
#include <string>

#include "treelib/drawing/tree_drawing.h"
#include "treelib/output/output_buffer.h"
#include "treelib/output/standard_output.h"
#include "treelib/text/text_encoding.h"

namespace trees::treeshow {

enum class ColourUse { Auto, Always, Never };

std::optional<ColourUse> parseColourUse(std::string_view name);

// Whether standard output is a terminal that takes colour escapes: not one
// that calls itself dumb, nor a Windows console that refused `escapes`
// (an older one, which would show them raw).
bool colourTerminal(const ConsoleEscapes& escapes);

struct ExplainRequest {
    std::string file;       // the tree, as named
    bool fileGiven = false;
    enum class View { Drawing, Listing, Picture } view = View::Drawing;
    DrawingOptions drawing;  // width, sideways, depth, ascii
    std::optional<TextEncoding> encoding;
    bool colour = false;     // as decided: escapes for a terminal
};

// What --explain ends with: 0 for an answer drawn, 1 for a stale or missing
// one, 2 for a tree that cannot be read (said through `complain`).
inline constexpr int EXPLAIN_DRAWN = 0;
inline constexpr int EXPLAIN_NO_ANSWER = 1;
inline constexpr int EXPLAIN_TROUBLE = 2;

int explainAnswer(OutputBuffer& out, const ExplainRequest& request,
                  const std::function<void(const std::string&)>& complain);

}  // namespace trees::treeshow
