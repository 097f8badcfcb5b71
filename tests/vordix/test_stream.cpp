/*
 * Tests XML serialization of stream objects through a small probe type, and the xml helpers those
 * objects rely on. A probe is written to compact text with streamToXml and read back with
 * streamFromXml, whose result codes tell unparsable text apart from a reader that found nothing or
 * failed. The helper tests cover integer parsing, element text that must survive printing and
 * reparsing, attributes on missing elements, and path attributes that keep their bytes. A final
 * test checks that nesting beyond the parser's depth limit is refused before any reader sees it.
 */
#include "vordix/Stream.h"
#include "vordix/Utf8.h"
#include "vordix/XmlHelpers.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <stdexcept>

using namespace vordix;

namespace {

// A minimal stream whose write and read mirror each other over a NAME attribute, a P attribute and
// a KIND child. Two flags steer read's failure paths: throwOnRead makes it throw, and sawNull
// records that it was handed no element.
struct Probe : VORDIX_STREAM {
    std::wstring name;
    int points = 0;
    bool hasChild = false;
    bool throwOnRead = false;
    bool sawNull = false;

    // The tag streamToXml gives the element; the bare "<PROBE/>" expectation depends on it.
    const char* elementName() const override { return "PROBE"; }
    void write(tinyxml2::XMLElement& e, tinyxml2::XMLDocument&) const override
    {
        // Each field is written only when it differs from its default, so Probe{} produces no
        // attributes and no children.
        if (!name.empty())
            xml::setTextAttribute(e, "NAME", name);
        if (points)
            xml::setIntAttribute(e, "P", points);
        if (hasChild)
            xml::setElementText(*xml::appendChild(e, "KIND"), L"Grüße");
    }
    bool read(const tinyxml2::XMLElement* e, const tinyxml2::XMLDocument&) override
    {
        if (throwOnRead)
            throw std::runtime_error("bad");
        // A null element means the parsed document held no element at all; returning false here is
        // what streamFromXml reports as STREAM_READ_FAILED.
        if (!e) {
            sawNull = true;
            return false;
        }
        // Missing attributes fall back to the defaults: value_or gives an empty name and the third
        // argument of intAttribute gives 0. Reading "<PROBE/>" therefore yields a probe equal to
        // Probe{}.
        name = xml::textAttribute(e, "NAME").value_or(L"");
        points = xml::intAttribute(e, "P", 0);
        hasChild = xml::firstChild(e, "KIND") != nullptr;
        return true;
    }
};

} // namespace

TEST(StreamXml, EmptyWriteGivesTheBareElement) { EXPECT_EQ(streamToXml(Probe{}), "<PROBE/>"); }

TEST(StreamXml, RoundTripIsCompactAndKeepsText)
{
    Probe p;
    // The name mixes a non-ASCII sign with a quote, angle brackets and an ampersand. These must be
    // escaped inside an attribute and still come back unchanged.
    p.name = L"Herz-Dame € \"<&>\"";
    p.points = -120;
    p.hasChild = true;
    const std::string text = streamToXml(p);
    // The written text must be a single line with no XML declaration.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    Probe back;
    ASSERT_EQ(streamFromXml(text, back), STREAM_READ_OK);
    EXPECT_EQ(back.name, p.name);
    EXPECT_EQ(back.points, -120);
    EXPECT_TRUE(back.hasChild);
}

TEST(StreamXml, FromXmlResultCodes)
{
    // Text that does not parse (empty, unclosed, mismatched tags, bare text) gives
    // STREAM_NOT_WELL_FORMED. A document that parses but holds only a comment reaches read with no
    // element and gives STREAM_READ_FAILED instead.
    const struct {
        const char* text;
        int code;
    } cases[] = {{"", STREAM_NOT_WELL_FORMED},
                 {"<PROBE", STREAM_NOT_WELL_FORMED},
                 {"<A><B></A>", STREAM_NOT_WELL_FORMED},
                 {"just text", STREAM_NOT_WELL_FORMED},
                 {"<!-- only a comment -->", STREAM_READ_FAILED},
                 {"<PROBE P=\"3\"/>", STREAM_READ_OK}};
    for (const auto& c : cases) {
        Probe p;
        EXPECT_EQ(streamFromXml(c.text, p), c.code) << c.text;
    }
    Probe p;
    EXPECT_EQ(streamFromXml("<!-- x -->", p), STREAM_READ_FAILED);
    EXPECT_TRUE(p.sawNull) << "read gets a null element when the XML holds none";
    // An exception thrown from read must be caught inside streamFromXml and reported as
    // STREAM_READ_FAILED, not let out of the call.
    p.throwOnRead = true;
    EXPECT_EQ(streamFromXml("<PROBE/>", p), STREAM_READ_FAILED);
}

TEST(StreamXml, ChildStreamHelpers)
{
    tinyxml2::XMLDocument doc;
    auto* root = doc.NewElement("ROOT");
    doc.InsertEndChild(root);
    Probe p;
    p.points = 7;
    // appendStream adds p as a child of root, and readChildStream finds that child and reads it
    // into a second probe.
    xml::appendStream(*root, p);
    Probe back;
    EXPECT_TRUE(xml::readChildStream(root, back));
    EXPECT_EQ(back.points, 7);
    // readChildStream returns false both for a null parent and for an element that has no matching
    // child.
    EXPECT_FALSE(xml::readChildStream(nullptr, back));
    EXPECT_FALSE(xml::readChildStream(doc.NewElement("LEER"), back));
}

TEST(XmlHelpers, IntegersParseLikePercentD)
{
    // Leading blanks and a sign are accepted, and parsing stops at the first non-digit once at
    // least one digit was read. Values outside the int32 range give nullopt rather than wrapping,
    // and so does text with no digit at all.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {{"42", 42},
                 {"-1", -1},
                 {"  +7", 7},
                 {"12abc", 12},
                 {"0x10", 0}, // no hexadecimal: the digits before 'x' count
                 {"-2147483648", INT32_MIN},
                 {"2147483647", INT32_MAX},
                 {"2147483648", std::nullopt},
                 {"99999999999999999999", std::nullopt},
                 {"", std::nullopt},
                 {"-", std::nullopt},
                 {"abc", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(xml::parseInt(c.text), c.value) << c.text;
    // parseUInt accepts the full 32-bit unsigned range, refuses one past its top and refuses a
    // minus sign.
    EXPECT_EQ(xml::parseUInt("4294967295"), 4294967295u);
    EXPECT_EQ(xml::parseUInt("4294967296"), std::nullopt);
    EXPECT_EQ(xml::parseUInt("-1"), std::nullopt);
}

// Texts of white space alone were dropped by the parser (found by the XML
// layer's fuzzer with a chat line of empty lines).
TEST(XmlHelpers, ElementTextsReadBackAsWritten)
{
    // Each text goes through tinyxml2's printer and then a fresh parse, so it must survive both,
    // the empty string included.
    for (const std::wstring text : {L"", L" ", L"\n\n\n", L"\t \n", L"\n\f\v\n", L"a", L" a \n", L"Grüße"}) {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("CHAT_CONTENT");
        document.InsertEndChild(element);
        xml::setElementText(*element, text);
        tinyxml2::XMLPrinter printer;
        document.Print(&printer);
        tinyxml2::XMLDocument again;
        ASSERT_EQ(again.Parse(printer.CStr()), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(xml::elementText(again.FirstChildElement()), text) << printer.CStr();
    }
}

TEST(XmlHelpers, AttributesAndTextsOnMissingPieces)
{
    tinyxml2::XMLDocument doc;
    auto* e = doc.NewElement("E");
    doc.InsertEndChild(e);
    // The unsigned value must round-trip with every bit intact. The UTF-8 attribute reads back
    // both as wide text and as its raw bytes.
    xml::setUIntAttribute(*e, "MASK", 0x08080808u);
    xml::setUtf8Attribute(*e, "U", "\xC3\xA4");
    EXPECT_EQ(xml::uintAttribute(e, "MASK"), 0x08080808u);
    EXPECT_EQ(xml::textAttribute(e, "U"), std::wstring(L"ä"));
    EXPECT_EQ(xml::utf8Attribute(e, "U"), std::string("\xC3\xA4"));
    // On a missing attribute or a null element, a lookup without a default gives nullopt and one
    // with a default gives the default. elementText gives empty text both for an element without
    // text and for null.
    EXPECT_EQ(xml::intAttribute(e, "FEHLT"), std::nullopt);
    EXPECT_EQ(xml::intAttribute(nullptr, "P", 5), 5);
    EXPECT_EQ(xml::textAttribute(nullptr, "U"), std::nullopt);
    EXPECT_EQ(xml::elementText(e), L"");
    EXPECT_EQ(xml::elementText(nullptr), L"");
    EXPECT_EQ(xml::firstChild(nullptr, "X"), nullptr);
}

// A path keeps its bytes, and its attribute stays UTF-8: a name that is
// all UTF-8 is written as text alone; one that is not gets its bytes beside
// it. A file without them, or whose name was changed by hand since, is read
// as its text says.
TEST(XmlHelpers, PathAttributesKeepTheirBytes)
{
    // text is what the attribute itself holds, with any non-UTF-8 bytes shown as replacement
    // characters. hex says whether a LISTE_HEX attribute carrying the raw bytes is written beside
    // it.
    const struct {
        const char* name;
        std::string bytes;
        const char* text; // the attribute as written
        bool hex;
    } cases[] = {
        {"UTF-8", "/home/j\xc3\xbcrgen/Liste.skt", "/home/j\xc3\xbcrgen/Liste.skt", false},
        {"Latin-1", "/home/j\xfcrgen/Liste.skt", "/home/j\xef\xbf\xbdrgen/Liste.skt", true},
        {"cut short", "/tmp/Liste-\xc3", "/tmp/Liste-\xef\xbf\xbd", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tinyxml2::XMLDocument doc;
        auto* e = doc.NewElement("E");
        doc.InsertEndChild(e);
        // fromUtf8Bytes turns the raw bytes into the wide path. The final toUtf8Bytes check must
        // give those exact bytes back, which the lossy text alone could not.
        const std::wstring path = fromUtf8Bytes(c.bytes);
        xml::setPathAttribute(*e, "LISTE", path);
        EXPECT_EQ(xml::utf8Attribute(e, "LISTE"), std::string(c.text));
        EXPECT_EQ(e->Attribute("LISTE_HEX") != nullptr, c.hex);
        EXPECT_EQ(xml::pathAttribute(e, "LISTE"), path);
        EXPECT_EQ(toUtf8Bytes(*xml::pathAttribute(e, "LISTE")), c.bytes);
    }
    tinyxml2::XMLDocument doc;
    auto* e = doc.NewElement("E");
    doc.InsertEndChild(e);
    // With no hex attribute present, the text is taken as it stands.
    xml::setUtf8Attribute(*e, "LISTE", "/home/anna/Abend.skt"); // an older file
    EXPECT_EQ(xml::pathAttribute(e, "LISTE"), std::wstring(L"/home/anna/Abend.skt"));
    xml::setPathAttribute(*e, "LISTE", fromUtf8Bytes("/home/j\xfcrgen/Liste.skt"));
    // The LISTE_HEX attribute just written is still present, yet the replaced text must win over
    // it.
    xml::setUtf8Attribute(*e, "LISTE", "/home/anna/Abend.skt"); // changed by hand
    EXPECT_EQ(xml::pathAttribute(e, "LISTE"), std::wstring(L"/home/anna/Abend.skt"));
    EXPECT_EQ(xml::pathAttribute(e, "FEHLT"), std::nullopt);
    EXPECT_EQ(xml::pathAttribute(nullptr, "LISTE"), std::nullopt);
}

// Deeply nested input never reaches a reader: the parser refuses it at its
// depth limit, however deep it goes.
TEST(StreamFromXml, DeeplyNestedElementsAreRefusedByTheParser)
{
    // Both depths must fail as not well formed, so the parser's depth limit lies below 200.
    for (int depth : {200, 100000}) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        Probe p;
        EXPECT_EQ(streamFromXml(text, p), STREAM_NOT_WELL_FORMED) << depth;
    }
    // Fifty levels must parse. The read may succeed or fail, since only the parser's verdict is
    // tested here, which puts the limit between 50 and 200.
    std::string shallow;
    for (int i = 0; i < 50; ++i)
        shallow += "<PROBE>";
    for (int i = 0; i < 50; ++i)
        shallow += "</PROBE>";
    Probe p;
    EXPECT_NE(streamFromXml(shallow, p), STREAM_NOT_WELL_FORMED);
}
