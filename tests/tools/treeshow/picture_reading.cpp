/*
 * Reads a drawn tree back out of its SVG text and holds it against the tree it was drawn from.
 * readPicture collects shapes, fills, lines and labels as the elements arrive, then joins them by
 * their centres into picture nodes once the document has ended. shownNodes works out from the tree
 * alone, in inorder, what the picture should hold, and expectPictureShows pairs the two lists
 * through rowOrder and checks labels, places, lines and size. Inside the reading a broken rule is
 * thrown as an XmlError, and readPicture turns it into a test failure.
 */
#include "tests/tools/treeshow/picture_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "tests/support/random_tree.h"
#include "treelib/notation/tree_notation.h"

namespace trees::testing {

namespace {

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12px" leaves its end short of the text's end and throws, as does an empty text.
double number(std::string_view text, std::string_view what)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw XmlError{0, std::string(what) + " \"" + std::string(text) + "\" is not a number"};
    return value;
}

// An attribute that is absent throws instead of counting as 0, which would pass for a real
// coordinate.
double number(const XmlElement& element, std::string_view name)
{
    const std::string* text = element.attribute(name);
    if (text == nullptr) throw XmlError{0, "<" + element.name + "> without " + std::string(name)};
    return number(*text, "<" + element.name + "> " + std::string(name));
}

// An absent attribute and an empty one give the same empty string, so a caller cannot tell them
// apart.
std::string attributeOr(const XmlElement& element, std::string_view name)
{
    const std::string* text = element.attribute(name);
    return text != nullptr ? *text : std::string();
}

// The pieces of a path's data: each drawn step from where the pen was to
// where it went (a move draws nothing). Takes M, m, L, l, H, h, V and v,
// numbers parted by blanks or by their signs.
struct Step {
    // Both ends are absolute, also for steps written with relative commands.
    double fromX, fromY, toX, toY;
    bool draws;
};

// "M10 20h5" gives two steps: (0,0) to (10,20) that does not draw, then (10,20) to (15,20) that
// does. A step of no length, as in "h0", is kept, because a circle is written that way.
std::vector<Step> pathSteps(std::string_view d)
{
    std::vector<Step> steps;
    double penX = 0, penY = 0;
    std::size_t at = 0;
    auto skip = [&] { while (at < d.size() && (d[at] == ' ' || d[at] == ',')) ++at; };
    auto value = [&] {
        skip();
        std::size_t end = at;
        // A sign is taken only at the start of a number, so "5-3" is read as 5 and then -3 with no
        // blank between them.
        if (end < d.size() && (d[end] == '-' || d[end] == '+')) ++end;
        while (end < d.size() && ((d[end] >= '0' && d[end] <= '9') || d[end] == '.')) ++end;
        // If no digit was found the text is empty and number throws. This also keeps the loop
        // below from standing still on a character it does not know.
        const double read = number(d.substr(at, end - at), "a number in a path");
        at = end;
        return read;
    };
    char command = 0;
    while (true) {
        skip();
        if (at == d.size()) break;
        // A command stays in force until another letter replaces it, so "l1 2 3 4" is two steps.
        if (std::string_view("MmLlHhVv").find(d[at]) != std::string_view::npos) {
            command = d[at++];
        } else if (command == 0) {
            throw XmlError{0, "a path that does not start with a move: " + std::string(d)};
        }
        // In ASCII the small letters come after the capitals, so this holds for exactly m, l, h
        // and v.
        const bool relative = command >= 'a';
        double toX = penX, toY = penY;
        switch (command) {
        case 'M': case 'm': case 'L': case 'l':
            // x and y are read in two statements because each call moves `at` forward; their order
            // is the order in the text.
            toX = value();
            toY = value();
            if (relative) toX += penX, toY += penY;
            break;
        case 'H': case 'h': toX = value() + (relative ? penX : 0); break;
        // Only V and v get here, since the command is one of the eight letters looked up above.
        // The other coordinate keeps the pen's value.
        default: toY = value() + (relative ? penY : 0); break;
        }
        const bool move = command == 'M' || command == 'm';
        steps.push_back({penX, penY, toX, toY, !move});
        penX = toX;
        penY = toY;
    }
    return steps;
}

// "<name>{...width:<w>...}" in the style: a stroke's width.
double strokeWidth(const std::string& style, std::string_view rule)
{
    const std::size_t start = style.find(rule);
    if (start == std::string::npos) throw XmlError{0, "no " + std::string(rule) + " in the style"};
    const std::size_t width = style.find("stroke-width:", start);
    // When no "stroke-width:" was found this search starts at npos and finds nothing either, so
    // the one test below covers both.
    const std::size_t end = style.find_first_of(";}", width);
    if (width == std::string::npos || end == std::string::npos) throw XmlError{0, "no stroke width for " + std::string(rule)};
    // 13 is the length of "stroke-width:", so the number runs from behind the colon to the
    // semicolon or brace.
    return number(std::string_view(style).substr(width + 13, end - width - 13), "a stroke width");
}

bool hasClass(const std::string& classes, std::string_view name)
{
    std::size_t at = 0;
    while (at < classes.size()) {
        std::size_t end = classes.find(' ', at);
        if (end == std::string::npos) end = classes.size();
        // Whole words are compared, so "o" is not found in a class such as "note".
        if (std::string_view(classes).substr(at, end - at) == name) return true;
        at = end + 1;
    }
    return false;
}

// The other class than `layer` of a marked shape ("o heavy": "heavy").
std::string markOf(const std::string& classes, std::string_view layer)
{
    // A shape whose only class is the layer gives an empty string, which readPicture takes to mean
    // that the shape is unmarked.
    std::string rest;
    std::size_t at = 0;
    while (at < classes.size()) {
        std::size_t end = classes.find(' ', at);
        if (end == std::string::npos) end = classes.size();
        const std::string_view word = std::string_view(classes).substr(at, end - at);
        if (word != layer) rest += word;
        at = end + 1;
    }
    return rest;
}

}  // namespace

// The handler depends on elements being handed over as they end, children before parents: a group
// finds its paths in `held`, a <text> its labels in `spans`, a tspan its title in `titles`. Each
// of these is emptied by the element that uses it, so nothing passes on to the next one.
Picture readPicture(std::string_view svg)
{
    Picture picture;
    std::vector<XmlElement> held;  // paths and uses, until their group ends
    struct Span {
        std::string text, title;
        double x, dy;
        bool cut;
        std::string classes;
    };
    std::vector<Span> spans;  // a row's tspans, until its <text> ends
    std::vector<std::pair<std::size_t, std::string>> titles;  // depth and text, until their tspan ends
    struct Shape {
        double x, y, straight;
        std::string markClass;
        bool filled = false;
        // Set once a label has claimed the shape, so that labels and shapes can be matched one to
        // one.
        bool taken = false;
    };
    struct CentreHash {
        std::size_t operator()(const std::pair<double, double>& centre) const
        {
            return std::hash<double>()(centre.first) * 31 + std::hash<double>()(centre.second);
        }
    };
    // Centres are looked up by exact equality of doubles. Whole numbers and halves are exact in
    // binary, so a centre worked out from an outline and one worked out from a label's baseline
    // meet in the same key.
    std::unordered_map<std::pair<double, double>, Shape, CentreHash> shapes;  // by centre
    std::map<std::string, std::vector<std::pair<double, double>>> outlines;  // id: its shapes' centres
    // How often each outline id is named by a fill, counted here and judged at the end.
    std::map<std::string, int> filledIds;
    // How many marked fills are drawn at each centre; marked shapes carry no id, so the centre is
    // what joins fill and outline.
    std::unordered_map<std::pair<double, double>, int, CentreHash> markedFill;
    struct Label {
        std::string text, title;
        double x, y;
        bool cut;
        std::string markClass;  // its tspan's
    };
    std::vector<Label> labels;
    // Both come from the style and are used only after the whole document is read, so it does not
    // matter where the style stands.
    double outlineRadius = 0, fillRadius = 0;
    auto addShapes = [&](const std::string& d, const std::string& markClass, std::vector<std::pair<double, double>>* into) {
        // A shape: a move, then one step across (h0 for a circle).
        const std::vector<Step> steps = pathSteps(d);
        // Steps are taken in pairs. "M10 20h30" has a straight half of 15 and its centre at
        // (25,20); "M10 20h0" is a circle centred at (10,20).
        for (std::size_t i = 0; i < steps.size(); i += 2) {
            // The test for a missing second step stands before the uses of steps[i + 1], which
            // would otherwise read past the end for an odd number of steps.
            if (steps[i].draws || i + 1 == steps.size() || !steps[i + 1].draws || steps[i + 1].fromY != steps[i + 1].toY ||
                steps[i + 1].toX < steps[i + 1].fromX)
                throw XmlError{0, "an outline that is not a move and a step across: " + d};
            const double straight = (steps[i + 1].toX - steps[i + 1].fromX) / 2;
            const std::pair<double, double> centre{steps[i + 1].fromX + straight, steps[i + 1].fromY};
            // Marked shapes pass null here, as they belong to no outline id.
            if (into != nullptr) into->push_back(centre);
            if (shapes.contains(centre)) throw XmlError{0, "two shapes at one centre"};
            shapes[centre] = {centre.first, centre.second, straight, markClass};
        }
    };
    try {
        readXml(svg, [&](const XmlElement& element) {
            if (element.name == "svg") {
                const std::string* xmlns = element.attribute("xmlns");
                if (xmlns == nullptr || *xmlns != "http://www.w3.org/2000/svg")
                    throw XmlError{0, "the root is no SVG element"};
                picture.width = number(element, "width");
                picture.height = number(element, "height");
                const std::string* box = element.attribute("viewBox");
                // For "0 0 400 300" the prefix takes four characters, the next blank is at 7, and
                // the parts are "400" and "300".
                if (box == nullptr || !box->starts_with("0 0 ")) throw XmlError{0, "no viewBox from 0 0"};
                const std::size_t blank = box->find(' ', 4);
                if (blank == std::string::npos) throw XmlError{0, "a viewBox without its height"};
                picture.viewWidth = number(std::string_view(*box).substr(4, blank - 4), "the viewBox's width");
                picture.viewHeight = number(std::string_view(*box).substr(blank + 1), "the viewBox's height");
            } else if (element.name == "title") {
                // A title directly below the root names the picture; a deeper one waits for the
                // tspan around it.
                if (element.depth == 1)
                    picture.title = element.text;
                else
                    titles.emplace_back(element.depth, element.text);
            } else if (element.name == "style") {
                picture.style = element.text;
                // A shape is a stroke with round ends along its straight piece, so half the
                // stroke's width is its radius.
                outlineRadius = strokeWidth(picture.style, ".o{") / 2;
                fillRadius = strokeWidth(picture.style, ".f{") / 2;
            } else if (element.name == "script") {
                picture.script = element.text;
            } else if (element.name == "path" || element.name == "use") {
                const std::string type = attributeOr(element, "class");
                if (element.depth == 1 && element.name == "path" && (hasClass(type, "o") || hasClass(type, "f"))) {
                    // A marked shape, drawn as an outline path and a fill path.
                    const bool outline = hasClass(type, "o");
                    const std::string mark = markOf(type, outline ? "o" : "f");
                    if (outline) {
                        addShapes(attributeOr(element, "d"), mark, nullptr);
                    } else {
                        // The middle of the drawn step is the same centre that addShapes finds for
                        // an outline: from 10 to 40 at height 20 it is (25,20).
                        for (const Step& step : pathSteps(attributeOr(element, "d")))
                            if (step.draws) ++markedFill[{(step.fromX + step.toX) / 2, step.fromY}];
                    }
                } else if (element.depth == 1 && element.name == "use" && type == "f") {
                    const std::string href = attributeOr(element, "href");
                    if (!href.starts_with("#")) throw XmlError{0, "a fill that names no outline"};
                    // The id is kept without its "#", in the form the outlines use. Whether such
                    // an outline exists is asked only after the reading.
                    ++filledIds[href.substr(1)];
                } else {
                    // What a path means depends on the class of the group around it, which is
                    // known only when that group ends.
                    held.push_back(element);
                }
            } else if (element.name == "g") {
                const std::string type = attributeOr(element, "class");
                for (const XmlElement& inside : held) {
                    if (type == "e" && inside.name == "path") {
                        const std::string lineClass = attributeOr(inside, "class");
                        // The class "c" marks a line to a cut mark; another class on the line is
                        // kept as the line's mark.
                        const bool cut = lineClass == "c";
                        for (const Step& step : pathSteps(attributeOr(inside, "d")))
                            if (step.draws)
                                picture.lines.push_back({step.fromX, step.fromY, step.toX, step.toY, cut,
                                                         cut ? std::string() : lineClass});
                    } else if (type == "o" && inside.name == "path") {
                        const std::string id = attributeOr(inside, "id");
                        if (id.empty() || outlines.contains(id)) throw XmlError{0, "an outline without an id of its own"};
                        addShapes(attributeOr(inside, "d"), "", &outlines[id]);
                    } else if (type == "legend" && inside.name == "path") {
                        const std::string classes = attributeOr(inside, "class");
                        // A legend sample counts once, by its outline; its other paths add
                        // nothing.
                        if (hasClass(classes, "o")) picture.legend.push_back(markOf(classes, "o"));
                    } else {
                        throw XmlError{0, "<" + inside.name + "> in <g class=\"" + type + "\">"};
                    }
                }
                held.clear();
            } else if (element.name == "tspan") {
                std::string title;
                // A title that belongs to this tspan is its direct child, one level deeper.
                for (const auto& [depth, text] : titles)
                    if (depth == element.depth + 1) title = text;
                titles.clear();
                spans.push_back({element.text, std::move(title), number(element, "x"),
                                 element.attribute("dy") != nullptr ? number(element, "dy") : 0.0,
                                 attributeOr(element, "class") == "c", attributeOr(element, "class")});
            } else if (element.name == "text") {
                const std::string type = attributeOr(element, "class");
                if (type == "note" || type == "legend") {
                    if (!spans.empty()) throw XmlError{0, "a note with parts"};
                    picture.notes.push_back({element.text, type, number(element, "x"), number(element, "y")});
                } else {
                    // Each label on the text's line, or moved down from the
                    // one before by its dy.
                    double y = number(element, "y");
                    if (spans.empty()) throw XmlError{0, "a row's text without a label"};
                    for (Span& span : spans) {
                        // Each dy adds to the ones before it: with y at 34.5 and dy of 0, 3 and
                        // -3, the labels lie at 34.5, 37.5 and 34.5.
                        y += span.dy;
                        // The baseline lies 4.5 below the centre of the shape, so a label written
                        // at 34.5 looks for its shape at 30.
                        labels.push_back({std::move(span.text), std::move(span.title), span.x, y - 4.5, span.cut,
                                          span.cut ? std::string() : std::move(span.classes)});
                    }
                    spans.clear();
                }
            }
        });
        if (!held.empty()) throw XmlError{0, "a path or a use outside every group"};
        // Looking up an id that was never filled adds it with a count of 0, so an unfilled outline
        // fails here as surely as one filled twice. The ids added this way are outlines, so the
        // next loop is not misled by them.
        for (const auto& [id, centres] : outlines)
            if (filledIds[id] != 1) throw XmlError{0, "outline " + id + " is filled " + std::to_string(filledIds[id]) + " times"};
        for (const auto& [id, times] : filledIds)
            if (!outlines.contains(id)) throw XmlError{0, "a fill of " + id + ", which is no outline"};
        // This direction finds a marked fill with no outline, over an unmarked shape, or drawn
        // twice; the loop after it finds marked outlines left unfilled.
        for (const auto& [centre, times] : markedFill) {
            const auto shape = shapes.find(centre);
            if (shape == shapes.end() || shape->second.markClass.empty() || times != 1)
                throw XmlError{0, "a marked fill without its one marked outline"};
        }
        for (const auto& [centre, shape] : shapes)
            if (!shape.markClass.empty() && !markedFill.contains(centre))
                throw XmlError{0, "a marked outline that is not filled"};
        for (const Label& label : labels) {
            PictureNode node;
            node.label = label.text;
            node.title = label.title;
            node.cut = label.cut;
            node.x = label.x;
            node.y = label.y;
            // A cut mark has no shape, so its box stays a single point.
            node.left = node.right = node.x;
            node.top = node.bottom = node.y;
            if (!label.cut) {
                const auto shape = shapes.find({label.x, label.y});
                // A shape that is already taken is refused as well, so two labels cannot share
                // one.
                if (shape == shapes.end() || shape->second.taken)
                    throw XmlError{0, "the label \"" + label.text + "\" has no shape of its own"};
                shape->second.taken = true;
                node.straight = shape->second.straight;
                node.markClass = shape->second.markClass;
                if (label.markClass != node.markClass)
                    throw XmlError{0, "the label \"" + label.text + "\" is marked " + label.markClass + ", its shape " +
                                          node.markClass};
                // The straight piece leaves out the round ends: centred at 50 with a straight half
                // of 10 and a radius of 20, the shape spans 30 each way, from 20 to 80.
                node.left = node.x - node.straight - outlineRadius;
                node.right = node.x + node.straight + outlineRadius;
                node.top = node.y - outlineRadius;
                node.bottom = node.y + outlineRadius;
                node.innerRadius = fillRadius;
            }
            picture.nodes.push_back(std::move(node));
        }
        for (const auto& [centre, shape] : shapes)
            if (!shape.taken) throw XmlError{0, "a shape without a label"};
    } catch (const XmlError& error) {
        // This does not stop the test. The caller gets what was read so far, and as nodes are
        // added only after the last element, an error during the reading leaves the picture
        // without nodes.
        ADD_FAILURE() << "the picture does not read: offset " << error.offset << ": " << error.what;
    }
    return picture;
}

// Needs a root. With a depth, the children of nodes on that level become cut marks with nothing
// below them: at depth 1 the root and its children keep their labels, and each grandchild is one
// "..." on level 2.
std::vector<ShownNode> shownNodes(const BinaryNode* root, std::optional<std::size_t> depth,
                                  std::string (*label)(const BinaryNode&))
{
    // Preorder first, with each node's parent and side, then sorted into
    // inorder by a key that needs no walk of the writer's kind: the inorder
    // of a node is fixed by how many nodes precede it, counted here from
    // subtree sizes.
    struct Entry {
        const BinaryNode* node;  // null for a cut mark
        std::uint64_t level;
        std::optional<std::size_t> parent;  // preorder place
        bool left;
    };
    std::vector<Entry> preorder;
    std::vector<std::size_t> pending{};
    preorder.push_back({root, 0, std::nullopt, false});
    pending.push_back(0);
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        // A copy, because the push_back below can move the vector's storage.
        const Entry entry = preorder[at];
        if (entry.node == nullptr) continue;
        const bool cut = depth && entry.level == *depth;
        std::size_t children[2];
        std::size_t count = 0;
        for (const bool left : {true, false}) {
            const BinaryNode* child = left ? entry.node->leftChild : entry.node->rightChild;
            if (child == nullptr) continue;
            // Both children are appended together, so what holds for this list is that a parent
            // stands before its children; the passes below need no more than that.
            preorder.push_back({cut ? nullptr : child, entry.level + 1, at, left});
            children[count++] = preorder.size() - 1;
        }
        // Pushed in reverse, so the left child is popped and expanded first.
        for (std::size_t i = count; i-- > 0;) pending.push_back(children[i]);
    }
    // Subtree sizes (children come after their parents in preorder), then
    // each node's inorder place: its parent's, less its right subtree and
    // itself for a left child; for a right child, its parent's plus one
    // plus its own left subtree.
    const std::size_t n = preorder.size();
    std::vector<std::size_t> size(n, 1), leftSize(n, 0);
    // Walked backwards, so a node's size is complete before it is added to its parent's. The loop
    // ends at 1 because the root has no parent.
    for (std::size_t i = n; i-- > 1;) {
        const std::size_t parent = *preorder[i].parent;
        size[parent] += size[i];
        if (preorder[i].left) leftSize[parent] = size[i];
    }
    std::vector<std::size_t> inorder(n);
    inorder[0] = leftSize[0];
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t parent = *preorder[i].parent;
        // Take a root whose left child has only a right child. The sizes are 3, 2 and 1, so the
        // root is at 2, its child at 2 - (2 - 0) = 0, and the grandchild at 0 + 1 + 0 = 1.
        inorder[i] = preorder[i].left ? inorder[parent] - (size[i] - leftSize[i]) : inorder[parent] + 1 + leftSize[i];
    }
    std::vector<ShownNode> shown(n);
    for (std::size_t i = 0; i < n; ++i) {
        ShownNode& node = shown[inorder[i]];
        node.cut = preorder[i].node == nullptr;
        node.label = node.cut ? "..." : label(*preorder[i].node);
        node.level = preorder[i].level;
        // Parents are stored above as places in the walk's list and must be turned into inorder
        // places, since that is how `shown` is indexed.
        if (preorder[i].parent) node.parent = inorder[*preorder[i].parent];
        node.left = preorder[i].left;
    }
    // Paths, from the parent's (shown in inorder: the parent's is set first
    // when walked from the root down, so in preorder), only as deep as a
    // test reads them.
    for (std::size_t i = 1; i < n; ++i) {
        // Paths of every node in a long chain would take space quadratic in its length. A skipped
        // node's descendants are deeper still and skipped too, so no path is built on a missing
        // one.
        if (preorder[i].level > SHOWN_PATH_LIMIT) continue;
        ShownNode& node = shown[inorder[i]];
        node.path = shown[inorder[*preorder[i].parent]].path + (preorder[i].left ? 'L' : 'R');
    }
    return shown;
}

Tree<BinaryNode> randomPictureTree(std::mt19937& random, std::size_t nodes, bool strings, bool chainy)
{
    if (!strings) return randomTree(random, nodes, chainy ? 1.0 : 0.0, KIND_NUMBERS);
    // The pieces include characters that XML reserves and texts that already look like escapes:
    // "&amp;" written without escaping would read back as "&" and no longer match its label.
    static const std::string pieces[] = {"&", "<", ">", "\"", "'", "&amp;", "&#65;", "<b>", "]]>", " ", "  ", "x", "42",
                                         "null", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8c\xb3", "a long label"};
    return randomTree<BinaryNode>(random, nodes, chainy ? 1.0 : 0.0, KIND_PLAIN_STRINGS,
                                  [&random](Tree<BinaryNode>& tree, BinaryNode* node) {
                                      std::string text;
                                      // A count of 0 gives an empty label. Shape and texts draw on
                                      // the same generator, so one more draw here changes every
                                      // tree that follows from the same seed.
                                      const int count = std::uniform_int_distribution<int>(0, 4)(random);
                                      for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
                                      node->text = tree.copyText(text);
                                      // For string nodes the value holds the text's length in
                                      // bytes, not in characters.
                                      node->value = static_cast<std::int32_t>(text.size());
                                  });
}

std::string numberLabel(const BinaryNode& node) { return std::to_string(node.value); }
// A node without text gets an empty label; making a std::string from a null pointer is undefined.
std::string textLabel(const BinaryNode& node) { return node.text != nullptr ? node.text : ""; }

std::vector<std::size_t> rowOrder(const std::vector<ShownNode>& shown)
{
    std::vector<std::size_t> order(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) order[i] = i;
    // The sort has to be stable: within a level the nodes then stay in inorder, which is left to
    // right. A root with two children has levels 1, 0, 1 in inorder and gives the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&shown](std::size_t a, std::size_t b) { return shown[a].level < shown[b].level; });
    return order;
}

// `shown` must be in inorder, as shownNodes gives it. The result points into picture.nodes, so the
// picture must outlive it unchanged. If the counts differ, all its pointers are null, and callers
// have to test for that before using them.
std::vector<const PictureNode*> expectPictureShows(const Picture& picture, const std::vector<ShownNode>& shown)
{
    std::vector<const PictureNode*> inorder(shown.size(), nullptr);
    EXPECT_EQ(picture.nodes.size(), shown.size()) << "one label per node";
    if (picture.nodes.size() != shown.size()) return inorder;
    const std::vector<std::size_t> order = rowOrder(shown);
    for (std::size_t i = 0; i < order.size(); ++i) inorder[order[i]] = &picture.nodes[i];
    // The counters run on past five, but only the first five of each kind are reported singly, so
    // that a badly drawn large tree does not flood the log.
    std::size_t wrongLabels = 0, wrongSides = 0, wrongRows = 0, overlaps = 0, outside = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PictureNode& node = *inorder[i];
        if (node.label != shown[i].label || node.cut != shown[i].cut) {
            if (++wrongLabels <= 5)
                ADD_FAILURE() << "node " << i << " in inorder reads \"" << node.label << "\", not \"" << shown[i].label << "\"";
        }
        if (shown[i].parent) {
            const PictureNode& parent = *inorder[*shown[i].parent];
            // Strict on both sides: a child straight below its parent counts as wrong.
            const bool onItsSide = shown[i].left ? node.x < parent.x : node.x > parent.x;
            if (!onItsSide && ++wrongSides <= 5)
                ADD_FAILURE() << "node " << i << " is not on its side of its parent (" << node.x << " vs " << parent.x << ")";
        }
        // The centre of the top row lies a margin and a radius below the edge, and each level adds
        // one level height.
        const double row = treeshow::PICTURE_MARGIN + treeshow::PICTURE_NODE_RADIUS + static_cast<double>(shown[i].level * treeshow::PICTURE_LEVEL_HEIGHT);
        if (node.y != row && ++wrongRows <= 5) ADD_FAILURE() << "node " << i << " is off its level's row";
        if ((node.left < 0 || node.top < 0 || node.right > picture.viewWidth || node.bottom > picture.viewHeight) &&
            ++outside <= 5)
            ADD_FAILURE() << "node " << i << " lies outside the view";
    }
    // Neighbours in a row: apart by the gap at least, the cut marks' labels
    // reckoned as wide as the writer makes room for.
    for (std::size_t i = 1; i < picture.nodes.size(); ++i) {
        const PictureNode& before = picture.nodes[i - 1];
        const PictureNode& node = picture.nodes[i];
        // The picture's nodes are written row by row, so a change of y means that a new row has
        // begun.
        if (before.y != node.y) continue;
        // A cut mark's box is only a point, so half its text's width stands in for its edge.
        const auto reach = [](const PictureNode& n) {
            return n.cut ? static_cast<double>(trees::treeshow::pictureTextWidth(treeshow::PICTURE_CUT_MARK)) / 2 : n.right - n.x;
        };
        // The free space between two edges: centres at 30 and 80 that reach 20 each leave 10. Half
        // a unit less than the gap is still accepted.
        if (node.x - reach(node) - (before.x + reach(before)) < static_cast<double>(treeshow::PICTURE_NODE_GAP) - 0.5 &&
            ++overlaps <= 5)
            ADD_FAILURE() << "nodes \"" << before.label << "\" at " << before.x << " and \"" << node.label << "\" at "
                          << node.x << " come too close";
    }
    EXPECT_EQ(wrongLabels + wrongSides + wrongRows + overlaps + outside, 0u);

    // The lines: exactly one from each parent's centre to each child's
    // centre (to above the mark for a cut one).
    using Line = std::tuple<double, double, double, double, bool>;
    // Multisets, so the order of drawing does not matter but a line drawn twice does. The
    // coordinates are compared exactly.
    std::multiset<Line> expected, drawn;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i].parent) continue;
        const PictureNode& parent = *inorder[*shown[i].parent];
        const PictureNode& child = *inorder[i];
        expected.insert({parent.x, parent.y, child.x, child.cut ? child.y - 4 : child.y, child.cut});
    }
    for (const PictureLine& l : picture.lines) drawn.insert({l.fromX, l.fromY, l.toX, l.toY, l.cut});
    // When the two counts in the message are equal, the lines differ in where they run or in being
    // cut.
    EXPECT_TRUE(expected == drawn) << expected.size() << " lines expected, " << drawn.size() << " drawn";

    // Shown at full size, or scaled down as a whole to the largest side a
    // browser lays out.
    const double side = std::max(picture.viewWidth, picture.viewHeight);
    if (side <= static_cast<double>(treeshow::PICTURE_MAX_SIDE)) {
        EXPECT_EQ(picture.width, picture.viewWidth);
        EXPECT_EQ(picture.height, picture.viewHeight);
    } else {
        EXPECT_EQ(std::max(picture.width, picture.height), static_cast<double>(treeshow::PICTURE_MAX_SIDE));
        const double scale = static_cast<double>(treeshow::PICTURE_MAX_SIDE) / side;
        // A narrow side is not scaled below 1: a view 50 wide at a scale of 0.01 would come to 0.5
        // and is expected to be 1. The tolerance of 1 leaves room for rounding to whole units.
        EXPECT_NEAR(picture.width, std::max(1.0, picture.viewWidth * scale), 1.0);
        EXPECT_NEAR(picture.height, std::max(1.0, picture.viewHeight * scale), 1.0);
    }
    return inorder;
}

}  // namespace trees::testing
