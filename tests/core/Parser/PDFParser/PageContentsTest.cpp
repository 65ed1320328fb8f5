#include <PDFDoc.h>
#include <Stream.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/Parser/PDFParser/woxIPSPageContents.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/PdfText.h"

namespace {

constexpr std::string_view kFirstHalf = "0 0 1 rg 10 10 50 20 re f ";
constexpr std::string_view kSecondHalf = "5 w 20 100 m 180 100 l S 1 0 0 rg 100 150 30 30 re f";

std::string flate(std::string_view data) {
    return test::pdfStream("/Filter /FlateDecode", test::deflated(data));
}

std::string plain(std::string_view data) {
    return test::pdfStream("", data);
}

/// Flate data whose checksum is wrong, which the library still reads whole.
std::string flateWithBadChecksum(std::string_view data) {
    std::string deflated = test::deflated(data);
    deflated.back() = static_cast<char>(deflated.back() ^ 0x55);
    return test::pdfStream("/Filter /FlateDecode", deflated);
}

/// How the content of a page of 200 x 200 points is stored: its /Contents entry and the objects from 4 on.
struct Stored {
    const char* name;
    std::string contents;
    std::vector<std::string> objects;
    bool inflatedAtOnce;
};

std::vector<Stored> storedWays() {
    const std::string whole = std::string(kFirstHalf) + std::string(kSecondHalf);
    return {
        {"flate", "4 0 R", {flate(whole)}, true},
        {"flate streams in an array", "[4 0 R 5 0 R]", {flate(kFirstHalf), flate(kSecondHalf)}, true},
        {"flate beside plain", "[4 0 R 5 0 R]", {flate(kFirstHalf), plain(kSecondHalf)}, false},
        {"plain", "4 0 R", {plain(whole)}, false},
        {"flate with a bad checksum", "4 0 R", {flateWithBadChecksum(whole)}, false},
        {"flate with decode parameters",
         "4 0 R",
         {test::pdfStream("/Filter /FlateDecode /DecodeParms << /Predictor 1 >>", test::deflated(whole))},
         false},
    };
}

std::string pageFile(const Stored& stored, std::string_view pageEntries = "") {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> /Contents " + stored.contents + " " +
            std::string(pageEntries) + " >>");
    for (const std::string& object : stored.objects) pdf.add(object);
    return pdf.text();
}

/// Opens the text as a document from memory; the text must outlive it.
std::unique_ptr<PDFDoc> openInMemory(const std::string& text) {
    return std::make_unique<PDFDoc>(new MemStream(text.data(), 0, static_cast<Goffset>(text.size()), Object(objNull)));
}

std::string bytesOf(Stream& stream) {
    stream.reset();
    const std::vector<unsigned char> bytes = stream.toUnsignedChars();
    stream.close();
    return {bytes.begin(), bytes.end()};
}

/// The text that the library reads from the content, the streams of an array one after the other.
std::string textOf(Object& contents) {
    if (contents.isStream()) return bytesOf(*contents.getStream());
    std::string text;
    for (int i = 0; contents.isArray() && i < contents.arrayGetLength(); ++i) {
        Object piece = contents.arrayGet(i);
        if (piece.isStream()) text += bytesOf(*piece.getStream());
    }
    return text;
}

TEST(PageContents, InflatesOnlyFlateStreamsThatInflateWhole) {
    woxIPSPageContents contents;
    for (const Stored& stored : storedWays()) {
        SCOPED_TRACE(stored.name);
        const std::string text = pageFile(stored);
        const std::unique_ptr<PDFDoc> document = openInMemory(text);
        ASSERT_TRUE(document->isOk());
        ASSERT_EQ(contents.inflate(*document->getPage(1), document->getXRef()), stored.inflatedAtOnce);
        if (!stored.inflatedAtOnce) continue;
        EXPECT_EQ(textOf(contents.object()), std::string(kFirstHalf) + std::string(kSecondHalf));
    }
}

TEST(PageContents, LeavesContentThatInflatesBeyondTheBoundToTheLibrary) {
    const std::string huge(woxIPSPageContents::kLargestInflated + 1, ' ');
    const Stored stored{"huge", "4 0 R", {flate(huge)}, false};
    const std::string text = pageFile(stored);
    const std::unique_ptr<PDFDoc> document = openInMemory(text);
    woxIPSPageContents contents;
    EXPECT_FALSE(contents.inflate(*document->getPage(1), document->getXRef()));
}

class PageContentsDrawn : public test::PdfPageTest {
protected:
    /// Each object of the page by its kind and place.
    std::vector<std::string> drawn() const {
        std::vector<std::string> described;
        for (woxGraphicObject* object : objects()) {
            const _woxFloatPoint at = object->getAbsolutePos();
            described.push_back(std::to_string(static_cast<int>(object->getType())) + " at " + std::to_string(at.x) +
                                ", " + std::to_string(at.y));
        }
        return described;
    }
};

TEST_F(PageContentsDrawn, AreTheSameWhicheverWayTheContentIsStored) {
    const std::vector<Stored> ways = storedWays();
    // Annotations are drawn after the content, by the same steps whichever way it is read.
    const std::string annotation = "/Annots [<< /Type /Annot /Subtype /Square /Rect [60 60 90 90] /C [1 0 0] >>]";
    ASSERT_TRUE(parse("plain.pdf", pageFile(ways[3], annotation)));
    const std::vector<std::string> expected = drawn();
    ASSERT_GE(expected.size(), 3U);
    EXPECT_EQ(unsupported(), 1);
    for (const Stored& stored : ways) {
        SCOPED_TRACE(stored.name);
        ASSERT_TRUE(parse("stored.pdf", pageFile(stored, annotation)));
        EXPECT_EQ(drawn(), expected);
        EXPECT_EQ(unsupported(), 1);
    }
}

// ASCII output writes no graphics: a page of a million strokes held a gigabyte of them for it. The text and the
// clips stay.
TEST_F(PageContentsDrawn, HoldNoStrokesOrFillsForASCIIOutput) {
    const std::string content =
        "10 10 m 150 120 l S 20 20 60 5 re f 30 30 m 90 40 l 50 90 l h B q 0 0 100 100 re W n "
        "BT /F1 12 Tf 20 150 Td (Kept) Tj ET Q";
    const std::string resources = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
    const auto kinds = [this] {
        std::vector<GraphObjectType> found;
        for (woxGraphicObject* object : objects()) found.push_back(object->getType());
        return found;
    };
    using ::testing::Contains;
    using ::testing::Not;
    ASSERT_TRUE(parse("pdf.pdf", test::PdfPageFile().text(resources, content)));
    EXPECT_THAT(kinds(), Contains(GraphObjectType::Area));
    EXPECT_THAT(kinds(), Contains(GraphObjectType::Line));

    theIni().setOutputFormat(OutputFormat::ASCII);
    ASSERT_TRUE(parse("ascii.pdf", test::PdfPageFile().text(resources, content)));
    EXPECT_THAT(kinds(), Not(Contains(GraphObjectType::Area)));
    EXPECT_THAT(kinds(), Not(Contains(GraphObjectType::Line)));
    EXPECT_THAT(kinds(), Contains(GraphObjectType::Text));
    EXPECT_THAT(kinds(), Contains(GraphObjectType::BeginControl));
}

}  // namespace
