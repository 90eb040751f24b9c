// The strict XML reader that the picture tests rely on: it must take what
// is well-formed, with its entities and character references decoded, and
// refuse each way of not being so that a writer could slip into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/xml_reader.h"

namespace {

using trees::testing::readXml;
using trees::testing::XmlElement;
using trees::testing::XmlError;

// Gathers the handed-over elements in the order of their end tags. An XmlError passes straight
// through to the caller, and what was read before it is lost.
std::vector<XmlElement> elements(const std::string& document)
{
    std::vector<XmlElement> read;
    // Each element is copied, so the tests can look at it after the read has ended.
    readXml(document, [&](const XmlElement& element) { read.push_back(element); });
    return read;
}

TEST(XmlReader, ReadsWhatIsWellFormed)
{
    const auto read = elements(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
        " \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<!-- a picture -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" a='1' b = \"x&amp;y&lt;&#65;&#x42;\">"
        "<g xml:space=\"preserve\"><text x=\"5\">a &amp;amp; b&gt; \xc3\xa9<![CDATA[<&>]]></text><e/></g></svg>\n");
    // Fatal on a mismatch, since the checks below index up to read[3].
    ASSERT_EQ(read.size(), 4u);  // at their end tags: children first
    EXPECT_EQ(read[0].name, "text");
    // References are decoded once only: &amp;amp; becomes &amp; and not a bare &. The CDATA
    // characters join the same text undecoded.
    EXPECT_EQ(read[0].text, "a &amp; b> \xc3\xa9<&>");
    EXPECT_EQ(read[0].depth, 2u);
    EXPECT_EQ(read[1].name, "e");
    // Start tags number svg 0, g 1, text 2 and e 3, while e is the second to end.
    EXPECT_EQ(read[1].index, 3u);
    EXPECT_EQ(read[3].name, "svg");
    // &#65; is decimal for A, &#x42; hexadecimal for B.
    EXPECT_EQ(*read[3].attribute("b"), "x&y<AB");
    EXPECT_EQ(*read[3].attribute("a"), "1");
    EXPECT_EQ(read[3].attribute("c"), nullptr);
}

TEST(XmlReader, RefusesWhatIsNot)
{
    // The raw bytes fail in different ways: e9 lacks its continuation bytes, c0 af is an overlong
    // form, ed a0 80 encodes a surrogate, and ef bf bf is U+FFFF, valid UTF-8 but no XML
    // character.
    const std::string refused[] = {
        "",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a/><b/>",
        "<a>&</a>",
        "<a>&nbsp;</a>",
        "<a>a < b</a>",
        "<a x=\"<\"/>",
        "<a x=1/>",
        "<a x=\"1\"x=\"2\"/>",
        "<a x=\"1\" x=\"2\"/>",
        "<a>]]></a>",
        "<a>\x1b</a>",
        "<a>&#27;</a>",
        "<a>&#xFFFE;</a>",
        "<a>\xe9</a>",
        "<a>\xc0\xaf</a>",
        "<a>\xed\xa0\x80</a>",
        "<a>\xef\xbf\xbf</a>",
        "<a><!-- a -- b --></a>",
        "<p:a/>",
        "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
        "<!DOCTYPE a><!DOCTYPE a><a/>",
        "<a/><!DOCTYPE a>",
        "<a/><?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
        "<a>text",
        "text<a/>",
    };
    for (const std::string& document : refused) EXPECT_THROW(elements(document), XmlError) << document;
}

}  // namespace
