#include <GfxState.h>
#include <PDFDoc.h>
#include <XRef.h>
#include <gmock/gmock.h>

#include <string>

#include "pdfext/woxPDFDocInfo.h"
#include "pdfext/woxShadingBox.h"
#include "pdfext/woxXPDFParams.h"
#include "tests/pdfext/PdfDocs.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace {

class Document : public ::testing::Test {
protected:
    Document() { woxXPDFParams::create(nullptr, "/"); }
    ~Document() override { woxXPDFParams::destroy(); }
};

/// A document with one page, an information dictionary of `info` (none when empty) and the catalog entries given.
std::string documentWith(const std::string& info, const std::string& catalogEntries = "") {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    int infoObject = 0;
    if (!info.empty()) infoObject = pdf.add(info);
    if (catalogEntries.find("/Metadata") != std::string::npos) {
        pdf.addStream("/Type /Metadata /Subtype /XML", "<x:xmpmeta>caf\xC3\xA9</x:xmpmeta>");
    }
    return pdf.text(infoObject);
}

TEST_F(Document, CollectsInformationEntriesInTheTextEncoding) {
    const std::string text = documentWith(
        "<< /TITLE (Annual Report) /Author () /Company (Tarn) /Trapped /True /Subject <FEFF00E903A90041> "
        "/Keywords (\\244 caf\\351) /CreationDate (D:20240102) >>",
        "/Metadata 5 0 R");
    const std::unique_ptr<PDFDoc> doc = test::openPdf(text);
    woxPDFDocInfo info;
    info.processInfo(*doc);
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::Title), "Annual Report");
    EXPECT_EQ(info.getInfoProperty(woxPDFDocInfo::Author), nullptr);
    // Omega has no Latin-1 byte and is dropped.
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::Subject),
                 "\xE9"
                 "A");
    // PDFDocEncoding's 0xA4 is the currency sign, which Latin-1 has at 0xA4 too.
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::Keywords), "\xA4 caf\xE9");
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::CreationDate), "D:20240102");
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::Trapped), "True");
    EXPECT_EQ(info.getInfoProperty(9), nullptr);
    EXPECT_EQ(info.getInfoProperty(-1), nullptr);
    ASSERT_NE(info.getInfoProperties(), nullptr);
    EXPECT_EQ((*info.getInfoProperties())[woxPDFDocInfo::ModDate], nullptr);

    const test::TempDir dir;
    const std::string path = dir.write("info.pdf", text);
    const std::string shown = test::outputOf({"pdfinfo", "-enc", "Latin1", path});
    EXPECT_THAT(shown, ::testing::HasSubstr("Subject:         \xE9"
                                            "A\n"));
    EXPECT_THAT(shown, ::testing::HasSubstr("Keywords:        \xA4 caf\xE9\n"));

    EXPECT_STREQ(info.processMetaDataStream(*doc), "<x:xmpmeta>caf\xC3\xA9</x:xmpmeta>");
    EXPECT_EQ(test::outputOf({"pdfinfo", "-meta", path}), std::string(info.getMetaDataStream()) + "\n");
}

// The text encoding drops what it lacks; the outputs that carry every character take the UTF-8 text, whose Omega, euro
// sign and characters beyond 16 bits the input wrote as UTF-16 or PDFDocEncoding.
TEST_F(Document, KeepsEachTextWholeInUTF8) {
    const std::unique_ptr<PDFDoc> doc = test::openPdf(
        documentWith("<< /Title <FEFFD834DD1E0041D8340042DD1E> /Subject <FEFF00E903A90041> /Keywords (\\240 caf\\351) "
                     "/Author <FEFF03A9> /Trapped /True >>"));
    woxPDFDocInfo info;
    info.processInfo(*doc);
    // A surrogate without its other half is no character.
    EXPECT_STREQ(info.getUnicodeInfoProperty(woxPDFDocInfo::Title),
                 "\xF0\x9D\x84\x9E"
                 "AB");
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::Title), "AB");
    EXPECT_STREQ(info.getUnicodeInfoProperty(woxPDFDocInfo::Subject),
                 "\xC3\xA9\xCE\xA9"
                 "A");
    EXPECT_STREQ(info.getUnicodeInfoProperty(woxPDFDocInfo::Keywords), "\xE2\x82\xAC caf\xC3\xA9");
    // A text that the text encoding loses whole is still stated.
    EXPECT_EQ(info.getInfoProperty(woxPDFDocInfo::Author), nullptr);
    EXPECT_STREQ(info.getUnicodeInfoProperty(woxPDFDocInfo::Author), "\xCE\xA9");
    EXPECT_EQ(info.getUnicodeInfoProperty(woxPDFDocInfo::Trapped), nullptr);
    EXPECT_EQ(info.getUnicodeInfoProperty(woxPDFDocInfo::kPropertyCount), nullptr);
}

TEST_F(Document, DropsBytesWithoutACharacterInsteadOfEndingTheTextThere) {
    const test::TempDir dir;
    const std::string config = dir.write("utf8.cfg", "textEncoding UTF-8\n");
    woxXPDFParams::create(config.c_str(), "/");
    // A zero byte or unit is no character, and UTF-8 would keep it.
    const std::unique_ptr<PDFDoc> doc =
        test::openPdf(documentWith("<< /Title (Annual\\000 Report) /Author <FEFF0041000000420043> >>"));
    woxPDFDocInfo info;
    info.processInfo(*doc);
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::Title), "Annual Report");
    EXPECT_STREQ(info.getInfoProperty(woxPDFDocInfo::Author), "ABC");
}

TEST_F(Document, HasNoPropertiesWithoutAnInformationEntry) {
    for (const std::string& entries : {std::string(), std::string("<< /Trapped (True) /Author () >>")}) {
        const std::unique_ptr<PDFDoc> doc = test::openPdf(documentWith(entries));
        woxPDFDocInfo info;
        info.processInfo(*doc);
        EXPECT_EQ(info.getInfoProperties(), nullptr);
        EXPECT_EQ(info.getInfoProperty(woxPDFDocInfo::Trapped), nullptr);
        EXPECT_EQ(info.processMetaDataStream(*doc), nullptr);
        EXPECT_EQ(info.getMetaDataStream(), nullptr);
    }
}

TEST_F(Document, BoxesEveryKindOfShading) {
    struct Case {
        const char* name;
        std::string dict;
        std::string data;  ///< Of a mesh.
        woxShadingBox expected;
    };
    const std::string function = "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>";
    // Flag, x, y and three colour bytes per vertex, coordinates decoded from 0..255 to 0..510.
    const std::string triangle("\x00\x00\x00\x10\x20\x30\x00\x32\x00\x10\x20\x30\x00\x32\x32\x10\x20\x30", 18);
    const std::string mesh =
        "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [0 510 0 510 0 1 0 1 0 1]";
    const Case cases[] = {
        {"axial", "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 50 300 50] " + function, "", {50, 100, 50, 300}},
        {"axial with box",
         "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 50 300 50] /BBox [0 0 400 200] " + function,
         "",
         {0, 0, 200, 400}},
        {"function",
         "/ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Matrix [200 0 0 100 10 20] "
         "/Function 2 0 R",
         "",
         {20, 10, 120, 210}},
        {"radial",
         "/ShadingType 3 /ColorSpace /DeviceRGB /Coords [50 50 0 50 50 40] " + function,
         "",
         {50, 50, 50, 50}},
        {"triangles", "/ShadingType 4 " + mesh, triangle, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog >>");
        pdf.addStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop }");
        const int number = c.data.empty() ? pdf.add("<< " + c.dict + " >>") : pdf.addStream(c.dict, c.data);
        const std::unique_ptr<PDFDoc> doc = test::openPdf(pdf.text());
        Object object = doc->getXRef()->fetch(number, 0);
        const PDFRectangle page(0, 0, 612, 792);
        GfxState state(72, 72, &page, 0, false);
        const std::unique_ptr<GfxShading> shading(GfxShading::parse(nullptr, &object, nullptr, &state));
        ASSERT_NE(shading, nullptr);
        const woxShadingBox box = getEvaluatedBBox(shading.get());
        EXPECT_DOUBLE_EQ(box.yMin, c.expected.yMin);
        EXPECT_DOUBLE_EQ(box.xMin, c.expected.xMin);
        EXPECT_DOUBLE_EQ(box.yMax, c.expected.yMax);
        EXPECT_DOUBLE_EQ(box.xMax, c.expected.xMax);
        // A copy, as a saved graphics state makes, answers the same.
        const std::unique_ptr<GfxShading> copy(shading->copy());
        EXPECT_DOUBLE_EQ(getEvaluatedBBox(copy.get()).xMax, c.expected.xMax);
    }
}

}  // namespace
