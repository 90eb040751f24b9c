/*
 * Parses an XML document in one forward pass and throws XmlError, with a byte offset, at the first
 * fault. readXml hands the text to a Reader, which checks the characters of the whole document,
 * then moves pos_ through the prolog, the root element and what follows it. Open elements wait on
 * stack_ while their text gathers, and each goes to the caller's function when it closes, so
 * children arrive before their parent. Namespace prefixes stay in prefixes_ only while the element
 * that declares them is open.
 */
#include "tests/support/xml_reader.h"

#include <cstdint>

namespace trees::testing {

namespace {

[[noreturn]] void fail(std::size_t offset, std::string what) { throw XmlError{offset, std::move(what)}; }

constexpr bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes from 0x80 up all count, so a multi-byte character in a name is taken whole without
// decoding it; checkCharacters has already found its bytes well formed.
constexpr bool isNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

constexpr bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Leaves out the control characters below 0x20 other than tab, line feed and carriage return, the
// surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF. Raw characters and numeric references are
// both held to this, so &#0; is refused just as a NUL byte is.
constexpr bool isXmlChar(std::uint32_t point)
{
    return point == 0x9 || point == 0xA || point == 0xD || (point >= 0x20 && point <= 0xD7FF) ||
           (point >= 0xE000 && point <= 0xFFFD) || (point >= 0x10000 && point <= 0x10FFFF);
}

// Expects a point that passed isXmlChar. For 0x20AC the third branch gives 0xE0 | 0x2, 0x80 | 0x02
// and 0x80 | 0x2C, the bytes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The whole document as UTF-8 of XML characters, checked once up front.
void checkCharacters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t point = lead;
        if (lead >= 0x80) {
            // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upward only points past
            // 0x10FFFF, so these leads are refused with the stray continuation bytes.
            if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2;
                point = lead & 0x1Fu;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                point = lead & 0x0Fu;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                point = lead & 0x07u;
            } else {
                fail(i, "a byte that begins no UTF-8 sequence");
            }
            if (text.size() - i < length) fail(i, "a UTF-8 sequence cut off by the end");
            for (std::size_t k = 1; k < length; ++k) {
                const auto c = static_cast<unsigned char>(text[i + k]);
                if ((c & 0xC0u) != 0x80u) fail(i, "a UTF-8 sequence broken off");
                point = point << 6 | (c & 0x3Fu);
            }
            // Two-byte sequences need no such test, since their lead starts at 0xC2. E0 80 AF, for
            // one, decodes to 0x2F, which fits in one byte, and is refused.
            if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000))
                fail(i, "a UTF-8 sequence longer than it needs to be");
        }
        // This also stops what the lead byte alone lets through: ED A0 80 decodes to the surrogate
        // 0xD800, and F4 90 80 80 to 0x110000.
        if (!isXmlChar(point)) fail(i, "a character that XML cannot carry: " + std::to_string(point));
        i += length;
    }
}

// Serves for one read(), as nothing is reset afterwards. The text and the function belong to the
// caller and must outlive the Reader. The methods that read a construct start with pos_ on its
// first character and leave it just past the last.
class Reader {
public:
    Reader(std::string_view text, const std::function<void(const XmlElement&)>& element)
        : text_(text), element_(element)
    {
    }

    void read()
    {
        checkCharacters(text_);
        // The blank tells the declaration from an instruction whose target merely begins the same
        // way, such as <?xml-stylesheet, which readMisc takes.
        if (text_.starts_with("<?xml") && text_.size() > 5 && isXmlBlank(text_[5])) readDeclaration();
        readMisc();
        // An end tag gets past this test too, but readStartTag then refuses it, because '/' starts
        // no name.
        if (pos_ == text_.size() || text_[pos_] != '<') fail(pos_, "no root element");
        readContent();
        // Must be set before the second readMisc, which would otherwise accept a document type
        // after the root.
        rootSeen_ = true;
        readMisc();
        if (pos_ != text_.size()) fail(pos_, "something after the root element");
    }

private:
    bool at(std::string_view s) const { return text_.substr(pos_).starts_with(s); }

    void expect(std::string_view s)
    {
        if (!at(s)) {
            std::string what(s);
            what += " expected";
            fail(pos_, std::move(what));
        }
        pos_ += s.size();
    }

    // Tells whether there was any blank, for the places where one is required.
    bool skipBlanks()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isXmlBlank(text_[pos_])) ++pos_;
        return pos_ != start;
    }

    std::string_view readName()
    {
        const std::size_t start = pos_;
        if (pos_ == text_.size() || !isNameStart(static_cast<unsigned char>(text_[pos_]))) fail(pos_, "a name expected");
        while (pos_ < text_.size() && isNameChar(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // &name; or &#N; or &#xN;, at pos_ ('&'), decoded onto `out`.
    void readReference(std::string& out)
    {
        const std::size_t start = pos_;
        // A bare ampersand runs on to the next semicolon wherever that is, and the text between
        // them then matches no known entity.
        const std::size_t end = text_.find(';', pos_);
        if (end == std::string_view::npos) fail(start, "a reference without its ;");
        const std::string_view body = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        // Decoded characters go straight to `out` and are not scanned again, so an ampersand made
        // here begins no new reference.
        if (body == "amp") {
            out += '&';
        } else if (body == "lt") {
            out += '<';
        } else if (body == "gt") {
            out += '>';
        } else if (body == "quot") {
            out += '"';
        } else if (body == "apos") {
            out += '\'';
        } else if (body.starts_with('#')) {
            // Only a small x marks hexadecimal; with a capital X the digits are read as decimal
            // and the X fails as a bad digit.
            const bool hex = body.size() > 1 && body[1] == 'x';
            const std::string_view digits = body.substr(hex ? 2 : 1);
            // Eight digits, leading zeros included, keep `point` within 32 bits: at most
            // 0xFFFFFFFF in hexadecimal or 99999999 in decimal.
            if (digits.empty() || digits.size() > 8) fail(start, "a character reference without its number");
            std::uint32_t point = 0;
            for (char c : digits) {
                int digit = -1;
                if (c >= '0' && c <= '9') digit = c - '0';
                if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
                if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
                if (digit < 0) fail(start, "a character reference with a bad digit");
                point = point * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
            }
            if (!isXmlChar(point)) fail(start, "a character reference to a character XML cannot carry");
            appendUtf8(out, point);
        } else {
            fail(start, "an entity that is not declared: &" + std::string(body) + ";");
        }
    }

    // A declaration that names no encoding passes, since XML then takes UTF-8, which is what
    // checkCharacters has already demanded.
    void readDeclaration()
    {
        const std::size_t start = pos_;
        const std::size_t end = text_.find("?>", pos_);
        if (end == std::string_view::npos) fail(start, "the XML declaration is not closed");
        const std::string_view body = text_.substr(pos_ + 5, end - pos_ - 5);
        if (body.find("version=\"1.0\"") == std::string_view::npos && body.find("version='1.0'") == std::string_view::npos)
            fail(start, "the XML declaration does not say version 1.0");
        const std::size_t encoding = body.find("encoding=");
        if (encoding != std::string_view::npos) {
            const std::string_view value = body.substr(encoding + 10, 5);
            if (value != "UTF-8" && value != "utf-8") fail(start, "an encoding other than UTF-8");
        }
        pos_ = end + 2;
    }

    void readComment()
    {
        const std::size_t start = pos_;
        pos_ += 4;
        // The first double hyphen must be the one that closes the comment, so a comment ending in
        // three hyphens is refused as well.
        const std::size_t end = text_.find("--", pos_);
        if (end == std::string_view::npos) fail(start, "a comment that is not closed");
        if (end + 2 >= text_.size() || text_[end + 2] != '>') fail(end, "-- inside a comment");
        pos_ = end + 3;
    }

    void readInstruction()
    {
        const std::size_t start = pos_;
        pos_ += 2;
        const std::string_view target = readName();
        // OR with 0x20 folds the letters to lower case, so the target is refused in any mix of
        // cases. A declaration preceded by even one blank ends up here.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
            fail(start, "an XML declaration that is not at the start");
        const std::size_t end = text_.find("?>", pos_);
        if (end == std::string_view::npos) fail(start, "a processing instruction that is not closed");
        // An instruction may consist of its target alone; only when something follows must a blank
        // part the two.
        if (end != pos_ && !isXmlBlank(text_[pos_])) fail(pos_, "a blank after the instruction's target expected");
        pos_ = end + 2;
    }

    // A document type that names an external one only: an internal subset
    // could declare entities, which this reader does not read.
    void readDoctype()
    {
        const std::size_t start = pos_;
        pos_ += 9;
        if (!skipBlanks()) fail(pos_, "a blank after <!DOCTYPE expected");
        readName();
        for (;;) {
            if (pos_ == text_.size()) fail(start, "a document type that is not closed");
            const char c = text_[pos_];
            if (c == '>') break;
            if (c == '[') fail(pos_, "a document type with an internal subset (not read here)");
            // Quoted identifiers are skipped whole, so that a '>' or '[' within one neither ends
            // the document type nor looks like an internal subset.
            if (c == '"' || c == '\'') {
                const std::size_t end = text_.find(c, pos_ + 1);
                if (end == std::string_view::npos) fail(pos_, "a quoted identifier that is not closed");
                pos_ = end + 1;
                continue;
            }
            ++pos_;
        }
        ++pos_;
        doctypeSeen_ = true;
    }

    // Blanks, comments and processing instructions, outside the root.
    void readMisc()
    {
        for (;;) {
            skipBlanks();
            if (at("<!--")) {
                readComment();
            } else if (at("<?")) {
                readInstruction();
            } else if (at("<!DOCTYPE") && !doctypeSeen_ && !rootSeen_) {
                // Once a document type or the root has been read, this test fails and the next
                // branch reports the declaration.
                readDoctype();
            } else if (at("<!")) {
                fail(pos_, "a declaration out of place, or a second document type");
            } else {
                return;
            }
        }
    }

    // Accepts a name without a colon, or with one colon that has text on both sides and a prefix
    // in scope. The prefix xml needs no declaration, and neither does xmlns on an attribute.
    void checkPrefix(std::string_view name, std::size_t offset, bool attribute)
    {
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view prefix = name.substr(0, colon);
        if (prefix.empty() || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos)
            fail(offset, "a name with a misplaced colon: " + std::string(name));
        if (prefix == "xml" || (attribute && prefix == "xmlns")) return;
        for (const auto& declared : prefixes_)
            if (declared.first == prefix) return;
        fail(offset, "the namespace prefix " + std::string(prefix) + " is not declared");
    }

    // An element whose end tag is still to come. prefixesBefore is the size of prefixes_ before
    // its own declarations, to which the list shrinks when it closes; offset is where its start
    // tag began, for the report that it is never closed.
    struct Open {
        XmlElement element;
        std::size_t prefixesBefore;
        std::size_t offset;
    };

    // The start tag at pos_; true when it closed itself.
    bool readStartTag()
    {
        const std::size_t start = pos_;
        ++pos_;
        Open open{XmlElement{}, prefixes_.size(), start};
        open.element.name = readName();
        open.element.depth = stack_.size();
        // Numbers follow the order of start tags while reports follow the order of closing: a root
        // with one child has index 0 and depth 0, yet the child, with index 1 and depth 1, is
        // reported first.
        open.element.index = elements_++;
        for (;;) {
            // A blank may be absent before the closing bracket but not between attributes, so the
            // result is judged only after the test for the tag's end.
            const bool blank = skipBlanks();
            if (at("/>") || at(">")) break;
            if (!blank) fail(pos_, "a blank before an attribute expected");
            const std::size_t attributeStart = pos_;
            const std::string name(readName());
            skipBlanks();
            expect("=");
            skipBlanks();
            if (pos_ == text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) fail(pos_, "a quoted value expected");
            const char quote = text_[pos_++];
            std::string value;
            for (;;) {
                if (pos_ == text_.size()) fail(attributeStart, "an attribute value that is not closed");
                const char c = text_[pos_];
                if (c == quote) break;
                if (c == '<') fail(pos_, "< inside an attribute value");
                if (c == '&') {
                    readReference(value);
                    continue;
                }
                // XML turns a literal blank in an attribute value into a space. One written as a
                // character reference goes through readReference and stays what it is.
                value += isXmlBlank(c) ? ' ' : c;
                ++pos_;
            }
            ++pos_;
            for (const auto& attribute : open.element.attributes)
                if (attribute.first == name) fail(attributeStart, "the attribute " + name + " is given twice");
            if (name.starts_with("xmlns:")) prefixes_.emplace_back(name.substr(6), value);
            open.element.attributes.emplace_back(name, std::move(value));
        }
        // Prefixes are checked only once all attributes are read, because a declaration also
        // covers its own element's name and the attributes written before it.
        checkPrefix(open.element.name, start, false);
        for (const auto& attribute : open.element.attributes)
            if (!attribute.first.starts_with("xmlns")) checkPrefix(attribute.first, start, true);
        if (at("/>")) {
            pos_ += 2;
            prefixes_.resize(open.prefixesBefore);
            element_(open.element);
            return true;
        }
        ++pos_;
        // From here the element takes in text until readEndTag removes it.
        stack_.push_back(std::move(open));
        return false;
    }

    void readEndTag()
    {
        const std::size_t start = pos_;
        pos_ += 2;
        const std::string_view name = readName();
        skipBlanks();
        expect(">");
        if (stack_.empty() || stack_.back().element.name != name) {
            std::string what = "an end tag that closes no element open here: ";
            what.append(name);
            fail(start, std::move(what));
        }
        // Taken off the stack before it is reported, with its prefixes dropped, so the enclosing
        // element is on top again.
        Open open = std::move(stack_.back());
        stack_.pop_back();
        prefixes_.resize(open.prefixesBefore);
        element_(open.element);
    }

    // The root element and everything inside it.
    void readContent()
    {
        if (readStartTag()) return;
        while (!stack_.empty()) {
            if (pos_ == text_.size()) fail(stack_.back().offset, "<" + stack_.back().element.name + "> is never closed");
            // Fetched anew on each pass, since a start or end tag changes stack_ and would leave
            // an older reference dangling. Text belongs to the innermost open element: x and z
            // around a child add up to "xz" in the parent, without the child's own text.
            std::string& text = stack_.back().element.text;
            const char c = text_[pos_];
            if (c == '<') {
                // The bare "<!" test has to follow those for comments and CDATA, which begin with
                // the same two characters.
                if (at("</")) {
                    readEndTag();
                } else if (at("<!--")) {
                    readComment();
                } else if (at("<![CDATA[")) {
                    const std::size_t end = text_.find("]]>", pos_);
                    if (end == std::string_view::npos) fail(pos_, "a CDATA section that is not closed");
                    // Copied as it stands, so ampersands and angle brackets in the section are
                    // plain text.
                    text += text_.substr(pos_ + 9, end - pos_ - 9);
                    pos_ = end + 3;
                } else if (at("<?")) {
                    readInstruction();
                } else if (at("<!")) {
                    fail(pos_, "a declaration inside an element");
                } else {
                    // The result can be ignored here: an element that closed itself was never
                    // pushed, and the loop goes by stack_ alone.
                    readStartTag();
                }
            } else if (c == '&') {
                readReference(text);
            } else {
                if (at("]]>")) fail(pos_, "]]> in character data");
                // XML reads CR LF and a lone CR as one line feed. A carriage return given as a
                // reference does not pass here and is kept.
                if (c == '\r') {
                    text += '\n';
                    pos_ += at("\r\n") ? 2u : 1u;
                    continue;
                }
                text += c;
                ++pos_;
            }
        }
    }

    std::string_view text_;
    const std::function<void(const XmlElement&)>& element_;
    std::size_t pos_ = 0;
    std::size_t elements_ = 0;
    bool doctypeSeen_ = false;
    bool rootSeen_ = false;
    std::vector<Open> stack_;
    // Declarations in scope, outermost first; an inner element's are added at the end, so
    // shrinking the list removes exactly those.
    std::vector<std::pair<std::string, std::string>> prefixes_;
};

}  // namespace

// The pointer leads into this element's own attributes and lasts no longer than they do. Null
// means the attribute is absent, which differs from one given as empty.
const std::string* XmlElement::attribute(std::string_view attributeName) const
{
    for (const auto& attribute : attributes)
        if (attribute.first == attributeName) return &attribute.second;
    return nullptr;
}

// Elements are reported while reading goes on, so `element` may already have been called for parts
// of a document that a later fault makes this throw on.
void readXml(std::string_view document, const std::function<void(const XmlElement&)>& element)
{
    Reader(document, element).read();
}

}  // namespace trees::testing
