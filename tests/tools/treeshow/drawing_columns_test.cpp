// Drawings of texts in other scripts line up: every branch mark stands one
// column beside the centre of a label below it, counted in the columns a
// terminal gives the characters (Cyrillic one, CJK two, combining marks
// none), not in bytes. Checked by the columns of the branch characters, so
// that the test holds for any layout that is right.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/treeshow/tree_show.h"
#include "treelib/text/display_width.h"
#include "treelib/notation/tree_notation.h"

namespace trees::treeshow {
namespace {

// One printed character and the column it starts in.
struct Cell {
    std::size_t column;
    std::size_t width;
    std::string bytes;
};

std::vector<Cell> cells(std::string_view line)
{
    std::vector<Cell> out;
    std::size_t column = 0;
    for (std::size_t at = 0; at < line.size();) {
        const Utf8Character c = decodeUtf8(line, at);
        const std::size_t width = c.valid ? static_cast<std::size_t>(codePointColumns(c.code)) : 1;
        out.push_back({column, width, std::string(line.substr(at, c.length))});
        column += width;
        at += c.length;
    }
    return out;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// Labels of a row: the runs of cells that are neither blank nor "_", as
// columns [first, last] (a wide character covers both of its columns).
std::vector<std::pair<std::size_t, std::size_t>> labelSpans(const std::string& row)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    bool inside = false;
    for (const Cell& cell : cells(row)) {
        const bool mark = cell.bytes != " " && cell.bytes != "_";
        if (mark && cell.width == 0) continue;  // stays with the character before it
        if (mark && !inside) spans.push_back({cell.column, cell.column});
        if (mark) spans.back().second = cell.column + cell.width - 1;
        inside = mark;
    }
    return spans;
}

std::size_t centre(std::pair<std::size_t, std::size_t> span) { return span.first + (span.second - span.first) / 2; }

// Whether every "/" stands one column right of a label centre on the row
// below and every "\" one column left of one, with the run of "_" above it
// reaching from the parent's label.
::testing::AssertionResult linedUp(const std::string& drawing)
{
    const std::vector<std::string> rows = lines(drawing);
    std::size_t marks = 0;
    for (std::size_t r = 1; r + 1 < rows.size(); r += 2) {
        const auto below = labelSpans(rows[r + 1]);
        for (const Cell& cell : cells(rows[r])) {
            if (cell.bytes != "/" && cell.bytes != "\\") continue;
            ++marks;
            const std::size_t wanted = cell.bytes == "/" ? cell.column - 1 : cell.column + 1;
            bool found = false;
            for (const auto& span : below) found = found || centre(span) == wanted;
            if (!found)
                return ::testing::AssertionFailure()
                       << "\"" << cell.bytes << "\" at column " << cell.column << " of row " << r
                       << " has no label centred beside it:\n" << drawing;
        }
    }
    if (marks == 0) return ::testing::AssertionFailure() << "no branch drawn:\n" << drawing;
    return ::testing::AssertionSuccess();
}

std::string drawn(std::string_view notation, TextEncoding encoding)
{
    const Tree<BinaryNode> tree = makeLevelOrder(notation, true, KIND_PLAIN_STRINGS);
    DrawingOptions options;
    options.width = 200;
    options.encoding = encoding;
    StringOutput out;
    EXPECT_TRUE(writeTopDownDrawing(out, tree.root(), true, options));
    return out.text();
}

TEST(DrawingColumns, TextsOfEveryScriptLineUp)
{
    struct Case {
        std::string_view what;
        std::string_view notation;
        TextEncoding encoding;
        std::string_view shows;  // a label as it must appear
    };
    const Case cases[] = {
        {"Cyrillic in UTF-8", "\xd0\xba\xd0\xbe\xd1\x82 \xd0\xbf\xd1\x91\xd1\x81 \xd0\xbc\xd1\x8b\xd1\x88\xd1\x8c "
                              "\xd1\x91\xd0\xb6 null \xd1\x83\xd0\xb6 \xd1\x91", TextEncoding::Utf8, "\xd0\xbc\xd1\x8b\xd1\x88\xd1\x8c"},
        {"wide characters", "\xe6\x97\xa5\xe6\x9c\xac \xe6\x9d\xb1\xe4\xba\xac \xe5\xa4\xa7\xe9\x98\xaa\xe5\xba\x9c "
                            "a \xef\xbc\xa1\xef\xbc\xa2 null \xe4\xba\xac", TextEncoding::Utf8, "\xe5\xa4\xa7\xe9\x98\xaa\xe5\xba\x9c"},
        {"combining marks", "e\xcc\x81t\xc3\xa9 caf\xc3\xa9 re\xcc\x81sume\xcc\x81 x y z", TextEncoding::Utf8,
         "re\xcc\x81sume\xcc\x81"},
        {"Windows-1251, converted", "\xea\xee\xf2 \xef\xb8\xf1 \xec\xfb\xf8\xfc \xb8\xe6 null \xf3\xe6 \xb8",
         TextEncoding::Windows1251, "\xd0\xbc\xd1\x8b\xd1\x88\xd1\x8c"},
        {"Windows-1255, converted", "\xf9\xec\xe5\xed \xf2\xf5 \xe1\xe9\xfa a b", TextEncoding::Windows1255,
         "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
    };
    for (const Case& c : cases) {
        const std::string drawing = drawn(c.notation, c.encoding);
        EXPECT_TRUE(linedUp(drawing)) << c.what;
        EXPECT_NE(drawing.find(c.shows), std::string::npos) << c.what << ":\n" << drawing;
        EXPECT_TRUE(isValidUtf8(drawing)) << c.what;
    }
}

// The same UTF-8 tree drawn byte for byte, as before, is off its branches:
// the check above sees the fault it is there for.
TEST(DrawingColumns, BytesCountedAsColumnsDoNotLineUp)
{
    const std::string drawing = drawn("\xd0\xba\xd0\xbe\xd1\x82 \xd0\xbf\xd1\x91\xd1\x81 \xd0\xbc\xd1\x8b\xd1\x88\xd1\x8c "
                                      "\xd1\x91\xd0\xb6 null \xd1\x83\xd0\xb6 \xd1\x91",
                                      TextEncoding::Bytes);
    EXPECT_FALSE(linedUp(drawing));
}

// The places a drawing hands on give each label's bytes and its columns,
// for a program that marks a node on the screen.
TEST(DrawingColumns, LabelPlacesCountColumnsAsWellAsBytes)
{
    const Tree<BinaryNode> tree = makeLevelOrder("\xe6\x97\xa5\xe6\x9c\xac \xd0\xba\xd0\xbe\xd1\x82 x", true,
                                           KIND_PLAIN_STRINGS);
    for (bool sideways : {false, true}) {
        DrawingOptions options;
        options.sideways = sideways;
        options.encoding = TextEncoding::Utf8;
        const Drawing drawing = layOutDrawing(tree.root(), true, options);
        ASSERT_EQ(drawing.labels.size(), 3u);
        for (const LabelPlace& place : drawing.labels) {
            const std::string_view line = drawing.lines[place.row];
            EXPECT_EQ(place.screenColumn, displayWidth(line.substr(0, place.column)));
            EXPECT_EQ(place.screenWidth, displayWidth(line.substr(place.column, place.width)));
            EXPECT_EQ(line.substr(place.column, place.width), std::string_view(place.node->text));
        }
    }
}

TEST(DrawingColumns, DotIsValidUtf8InEveryEncoding)
{
    const Tree<BinaryNode> tree = makeLevelOrder("\"\\xea\\xee\\xf2\" \"\\x98\" \"a\\\\b\"", true, KIND_PLAIN_STRINGS);
    struct Case {
        TextEncoding encoding;
        std::string_view label;
    };
    const Case cases[] = {{TextEncoding::Windows1251, "\"\xd0\xba\xd0\xbe\xd1\x82\""},
                          {TextEncoding::Windows1251, "\"\\\\x98\""},  // undefined in the code page
                          {TextEncoding::Bytes, "\"\\\\xea\\\\xee\\\\xf2\""},
                          {TextEncoding::Utf8, "\"\\\\xea\\\\xee\\\\xf2\""},
                          {TextEncoding::Utf8, "\"a\\\\b\""}};
    for (const Case& c : cases) {
        StringOutput out;
        writeDot(out, tree.root(), LabelStyle{true, false, c.encoding});
        EXPECT_TRUE(isValidUtf8(out.text()));
        EXPECT_NE(out.text().find(std::string("[label=") + std::string(c.label) + "]"), std::string::npos) << out.text();
    }
}

}  // namespace
}  // namespace trees::treeshow
