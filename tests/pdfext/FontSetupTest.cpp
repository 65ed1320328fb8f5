#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "tests/support/Converter.h"
#include "tests/support/LiveHeap.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// A 10 x 12 image mask whose first 8 columns paint, under the default decoding.
std::string maskRows() {
    std::string rows;
    for (int row = 0; row < 12; ++row) rows += std::string("\x00\x3F", 2);
    return rows;
}

/// A glyph drawn as an image mask.
std::string imageGlyph() {
    return "10 0 0 0 10 12 d1 q 10 0 0 12 0 0 cm BI /IM true /W 10 /H 12 /BPC 1 ID " + maskRows() + " EI Q";
}

std::string type3Font(const std::string& charProcs, const std::string& extra = "") {
    return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 12] /FontMatrix [0.1 0 0 0.1 0 0] /CharProcs << " +
           charProcs +
           " >> /Encoding << /Type /Encoding /Differences [65 /A /B] >> /FirstChar 65 /LastChar 66 /Widths [10 10] " +
           extra + " >>";
}

/// Objects 1 to 4: the catalog, the page tree, a page of 612 x 792 points with the resources, and its content.
test::PdfText onePage(const std::string& resources, const std::string& content) {
    return test::PdfText::letterPage(resources, content);
}

class FontSetup : public test::PoolTest {
protected:
    FontSetup() { theIni().setCodePagePath(codePages.c_str()); }

    woxPDFPage* parse(const test::PdfText& pdf) {
        const std::string path = dir / ("input" + std::to_string(++inputs) + ".pdf");
        std::ofstream(path, std::ios::binary) << pdf.text();
        parser = std::make_unique<woxPDFDocumentParser>();
        parser->setStreamType(woxStream::TYPE_FILE);
        parser->setFileName(path.c_str());
        parser->initialize();
        document = parser->parseFirst(nullptr);
        if (!document || !document->getPageList() || document->getPageList()->getCount() == 0) return nullptr;
        return dynamic_cast<woxPDFPage*>(*document->getPageList()->begin());
    }

    static std::vector<woxTextObject*> textsOf(woxPDFPage* page) {
        std::vector<woxTextObject*> texts;
        if (!page || !page->getObjectList()) return texts;
        for (woxGraphicObject* object : *page->getObjectList()) {
            if (object->getType() == GraphObjectType::Text) texts.push_back(static_cast<woxTextObject*>(object));
        }
        return texts;
    }

    static const woxType3FontRepresentation* type3Of(const woxTextObject* text) {
        const woxAFPFont* font = text ? text->getAfpFont() : nullptr;
        return font ? dynamic_cast<const woxType3FontRepresentation*>(font->getIPFontRepresentation()) : nullptr;
    }

    const std::string codePages = test::programPath("afpcp") + "/";
    std::unique_ptr<woxPDFDocumentParser> parser;
    std::unique_ptr<woxDocument> document;
    int inputs = 0;
};

TEST_F(FontSetup, CapturesType3GlyphsAsBitmapsMetricsAndNames) {
    test::PdfText pdf = onePage("/Font << /T3 5 0 R >>", "BT /T3 24 Tf 72 700 Td (ABBA) Tj ET");
    pdf.add(type3Font("/A 6 0 R /B 7 0 R"));
    pdf.addStream("", imageGlyph());
    pdf.addStream("", "10 0 0 0 8 8 d1 0 0 8 8 re f");

    const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_STREQ(texts[0]->getText(), "ABBA");
    const woxType3FontRepresentation* font = type3Of(texts[0]);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getFirstUsedChar(), 65);
    EXPECT_EQ(font->getLastUsedChar(), 66);
    // One procedure fills a path, which makes it a vector font.
    EXPECT_TRUE(font->hasVectorGlyph());
    // The identifier is the font's object number, right-aligned in five places.
    EXPECT_STREQ(font->getUniqueId(), "C0    5A");
    EXPECT_STREQ(texts[0]->getAfpFont()->getCodePageName(), "T1    5A");
    ASSERT_TRUE(texts[0]->getAfpFont()->getMappedCodePage());
    EXPECT_STREQ(texts[0]->getAfpFont()->getMappedCodePage()->getCharName(66), "B");

    const woxFontMetrics* metrics = font->getFontMetrics();
    ASSERT_TRUE(metrics);
    ASSERT_EQ(metrics->getCharMetricsCount(), 2);
    const auto* a = dynamic_cast<const woxType3CharMetrics*>(metrics->getCharMetricsArr()[0].get());
    ASSERT_TRUE(a);
    EXPECT_STREQ(a->getId(), "A");
    EXPECT_FLOAT_EQ(a->getWidth(), 10);
    EXPECT_FLOAT_EQ(a->getAscender(), 12);
    // The image's extent replaces the unit square of d1.
    EXPECT_FLOAT_EQ(a->getPresentationHeight(), 12);
    EXPECT_FLOAT_EQ(a->getPresentationWidth(), 10);

    const woxFontGlyph* glyph = metrics->getFontGlyph(0);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(a->getFontGlyph(), glyph);
    EXPECT_EQ(glyph->getWidth(), 10);
    EXPECT_EQ(glyph->getHeight(), 12);
    ASSERT_EQ(glyph->getDataLen(), 24);
    // Painted samples are ink, and the pad bits of each row are clear.
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(glyph->getData()[2 * row], 0xFF);
        EXPECT_EQ(glyph->getData()[2 * row + 1], 0xC0);
    }
    // The path glyph has metrics but no bitmap.
    EXPECT_FALSE(metrics->getFontGlyph(1));
    EXPECT_TRUE(metrics->getCharMetricsArr()[1]);
}

TEST_F(FontSetup, LogsTheLayoutOfEachGlyphImageAndKeepsOnlyThoseOfOneBit) {
    startLog("ALL");
    test::PdfText pdf = onePage("/Font << /T3 5 0 R >>", "BT /T3 24 Tf 72 700 Td (AB) Tj ET");
    pdf.add(type3Font("/A 6 0 R /B 7 0 R"));
    pdf.addStream("", imageGlyph());
    pdf.addStream("", std::string("10 0 0 0 10 12 d1 q 10 0 0 12 0 0 cm BI /W 2 /H 1 /BPC 8 /CS /G ID \x80\x80 EI Q"));

    const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("            Glyph: Width=10, Height=12, BPC=1, CPP=1 BPP=1, Mask\r\n"));
    EXPECT_THAT(log, HasSubstr("            Glyph: Width=2, Height=1, BPC=8, CPP=1 BPP=8\r\n"));
    EXPECT_THAT(log, HasSubstr("        Glyph Images with \"8\" Bits/pixel not yet supported"));
    ASSERT_EQ(texts.size(), 1U);
    const woxType3FontRepresentation* font = type3Of(texts[0]);
    ASSERT_TRUE(font && font->getFontMetrics());
    EXPECT_TRUE(font->getFontMetrics()->getFontGlyph(0));
    EXPECT_FALSE(font->getFontMetrics()->getFontGlyph(1));
}

TEST_F(FontSetup, GlyphsDrawTheImagesOfTheFontsOwnResources) {
    test::PdfText pdf = onePage("/Font << /T3 5 0 R >>", "BT /T3 24 Tf 72 700 Td (A) Tj ET");
    pdf.add(type3Font("/A 6 0 R", "/Resources << /XObject << /Im1 7 0 R >> >>"));
    pdf.addStream("", "10 0 0 0 10 12 d1 q 10 0 0 12 0 0 cm /Im1 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /ImageMask true /Width 10 /Height 12 /BitsPerComponent 1",
                  maskRows());

    const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
    ASSERT_EQ(texts.size(), 1U);
    const woxType3FontRepresentation* font = type3Of(texts[0]);
    ASSERT_TRUE(font && font->getFontMetrics());
    const woxFontGlyph* glyph = font->getFontMetrics()->getFontGlyph(0);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->getWidth(), 10);
    EXPECT_EQ(glyph->getData()[0], 0xFF);
    EXPECT_FALSE(font->hasVectorGlyph());
}

TEST_F(FontSetup, ConvertsAType3FontFirstMetInAFormWithoutResources) {
    // The form draws with the page's font under a key of its own, which the page set-up never saw.
    test::PdfText pdf = onePage("/Font << /T3 5 0 R >> /XObject << /Fm 7 0 R >>", "/Fm Do");
    pdf.add(type3Font("/A 6 0 R"));
    pdf.addStream("", imageGlyph());
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", "BT /T3 24 Tf 72 600 Td (A) Tj ET");

    const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_STREQ(texts[0]->getAfpFont()->getName(), "7.5");
    const woxType3FontRepresentation* font = type3Of(texts[0]);
    ASSERT_TRUE(font && font->getFontMetrics());
    EXPECT_TRUE(font->getFontMetrics()->getFontGlyph(0));
}

TEST_F(FontSetup, GivesType3FontsWhoseIdentifiersShareFiveCharactersNamesOfTheirOwn) {
    // "9.2345" and "9.2346" both begin with "9.234".
    test::PdfText pdf = onePage("/XObject << /Fm 9 0 R >>", "/Fm Do");
    pdf.addStream("", imageGlyph());
    while (pdf.next() < 9) pdf.add("null");
    pdf.addStream(
        "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 2345 0 R /F2 2346 0 R >> >>",
        "BT /F1 24 Tf 72 600 Td (A) Tj /F2 24 Tf (A) Tj ET");
    while (pdf.next() < 2345) pdf.add("null");
    pdf.add(type3Font("/A 5 0 R"));
    pdf.add(type3Font("/A 5 0 R"));

    const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
    ASSERT_EQ(texts.size(), 2U);
    const woxAFPFont* first = texts[0]->getAfpFont();
    const woxAFPFont* second = texts[1]->getAfpFont();
    ASSERT_TRUE(first && second && type3Of(texts[0]) && type3Of(texts[1]));
    EXPECT_STREQ(first->getCodePageName(), "T19.234A");
    EXPECT_STREQ(type3Of(texts[0])->getUniqueId(), "C09.234A");
    ASSERT_TRUE(second->getCodePageName());
    EXPECT_EQ(std::string(second->getCodePageName()).size(), 8U);
    EXPECT_STRNE(second->getCodePageName(), first->getCodePageName());
    EXPECT_STRNE(type3Of(texts[1])->getUniqueId(), type3Of(texts[0])->getUniqueId());
}

/// A page in a TrueType font embedded from a file, under a name from the PDF.
test::PdfText trueTypePage(const std::string& baseFont) {
    std::ifstream file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", std::ios::binary);
    std::ostringstream program;
    program << file.rdbuf();
    test::PdfText pdf = onePage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td (AB) Tj ET");
    pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /" + baseFont + " /FontDescriptor 6 0 R >>");
    pdf.add("<< /Type /FontDescriptor /FontName /" + baseFont +
            " /Flags 32 /FontBBox [-200 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 "
            "/StemV 80 /FontFile2 7 0 R >>");
    pdf.addStream("/Length1 " + std::to_string(program.str().size()), program.str());
    return pdf;
}

TEST_F(FontSetup, WritesAnEmbeddedProgramOnlyInsideTheTemporaryDirectory) {
    const fs::path temp = dir / "temp";
    fs::create_directory(temp);
    theIni().setTempPath(temp.c_str());
    // A name of "../../x" would lead outside; another run's file and a planted link stay untouched.
    std::ofstream(temp / ".._.._x_5.fnt") << "another run";
    fs::create_symlink(dir / "victim", temp / ".._.._x_5_1.fnt");

    const std::vector<woxTextObject*> texts = textsOf(parse(trueTypePage("..#2F..#2Fx")));
    ASSERT_EQ(texts.size(), 1U);
    const woxAFPFont* font = texts[0]->getAfpFont();
    ASSERT_TRUE(font && font->getFontProgramFile());
    const fs::path program = font->getFontProgramFile();
    EXPECT_EQ(program, temp / ".._.._x_5_2.fnt");
    EXPECT_GT(fs::file_size(program), 10000U);
    EXPECT_FALSE(fs::exists(dir / "victim"));
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "x_5.fnt"));
    {
        std::ifstream other(temp / ".._.._x_5.fnt");
        std::string text;
        std::getline(other, text);
        EXPECT_EQ(text, "another run");
    }

    // The file goes with the font at the end of the input.
    document.reset();
    parser.reset();
    theResources().deleteSpoolGlobalResList();
    EXPECT_FALSE(fs::exists(program));
}

TEST_F(FontSetup, MapsEachCodeOfAnEmbeddedTrueTypeFontToItsGlyph) {
    theIni().setTempPath((dir.path() + "/").c_str());
    const std::vector<woxTextObject*> texts = textsOf(parse(trueTypePage("Sans")));
    ASSERT_EQ(texts.size(), 1U);
    woxAFPFont* font = texts[0]->getAfpFont();
    ASSERT_TRUE(font && font->getFontResource());
    const de::tarn::ips::EncodingTableResource* table = font->getFontResource()->getFirstEncodingTableResource();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getEncondingTableLength(), 256);
    EXPECT_STREQ(table->getName(), "Built-in");
    // The glyph ids of the font's Unicode cmap.
    ASSERT_TRUE(table->getEntry('A') && table->getEntry('B'));
    EXPECT_EQ(table->getEntry('A')->glyphIndex, 36);
    EXPECT_EQ(table->getEntry('B')->glyphIndex, 37);
    EXPECT_FALSE(table->getEntry('A')->custom);
}

TEST_F(FontSetup, NamesTheGlyphsOfAnIdentityFontFromItsProgram) {
    // Without a Unicode table the glyph names of the program give the text: glyphs 36 and 37 are A and B.
    theIni().setTempPath((dir.path() + "/").c_str());
    std::ifstream file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", std::ios::binary);
    std::ostringstream program;
    program << file.rdbuf();
    test::PdfText pdf = onePage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td <00240025> Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [6 0 R] >>");
    pdf.add(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Identity) /Supplement 0 >> /FontDescriptor 7 0 R /CIDToGIDMap /Identity >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontBBox [-200 -200 1000 900] /ItalicAngle 0 "
        "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >>");
    pdf.addStream("/Length1 " + std::to_string(program.str().size()), program.str());

    const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_STREQ(texts[0]->getText(), "AB");
    EXPECT_TRUE(texts[0]->doesGlyphNamesExist());
}

TEST_F(FontSetup, KeepsTheProgramFileInDeveloperTest) {
    theIni().setTempPath((dir.path() + "/").c_str());
    theIni().setDevTest(true);
    const std::vector<woxTextObject*> texts = textsOf(parse(trueTypePage("Sans")));
    ASSERT_EQ(texts.size(), 1U);
    const std::string program = texts[0]->getAfpFont()->getFontProgramFile();
    document.reset();
    parser.reset();
    theResources().deleteSpoolGlobalResList();
    EXPECT_TRUE(fs::exists(program));
}

TEST_F(FontSetup, GivesAFontThatIsOnlyNamedItsFaceWhereThePDFOutputsEmbedIt) {
    theIni().setMappingDefFileName("mapping.def");
    theIni().setExtFontDir(test::programPath("extfont/").c_str());
    ASSERT_TRUE(theMappingDef().load(theIni()));
    test::PdfText pdf = onePage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td (Paid) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");

    // Other outputs draw such a font from its name and look for a file only when they must rasterise it.
    for (const OutputFormat format : {OutputFormat::PDF, OutputFormat::PDFA, OutputFormat::PDFUA, OutputFormat::TIFF}) {
        SCOPED_TRACE(static_cast<int>(format));
        theIni().setOutputFormat(format);
        const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
        ASSERT_EQ(texts.size(), 1U);
        const char* program = texts[0]->getAfpFont()->getFontProgramFile();
        if (format == OutputFormat::TIFF) {
            EXPECT_EQ(program, nullptr);
        } else {
            EXPECT_STREQ(program, test::programPath("extfont/LiberationSans-Bold.ttf").c_str());
        }
        document.reset();
        parser.reset();
        theResources().deleteSpoolGlobalResList();
    }
}

TEST_F(FontSetup, GivesFontsThatShareAFaceFileTheGlyphsOfTheirOwnEncoding) {
    theIni().setMappingDefFileName("mapping.def");
    theIni().setExtFontDir(test::programPath("extfont/").c_str());
    theIni().setOutputFormat(OutputFormat::PDFA);
    ASSERT_TRUE(theMappingDef().load(theIni()));
    // Two stand-ins of Helvetica, which the mapping sends to one face file, naming other glyphs for one code.
    const std::string plain = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    const std::string polish =
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
        "/BaseEncoding /WinAnsiEncoding /Differences [65 /Lslash] >> >>";
    const auto pageOf = [](const std::vector<std::string>& fonts) {
        std::string resources = "/Font <<", content;
        for (size_t i = 0; i < fonts.size(); ++i) {
            resources += " /F" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R";
            content += "BT /F" + std::to_string(i) + " 20 Tf 72 " + std::to_string(700 - 40 * i) + " Td (A) Tj ET ";
        }
        test::PdfText pdf = onePage(resources + " >>", content);
        for (const std::string& font : fonts) pdf.add(font);
        return pdf;
    };
    // The glyph id of the code 65 in the font of each text, in the order drawn.
    const auto glyphIdsOf = [&](const std::vector<std::string>& fonts) {
        std::vector<int> ids;
        for (const woxTextObject* text : textsOf(parse(pageOf(fonts)))) {
            const woxAFPFont* font = text->getAfpFont();
            const auto* table = font ? font->getEncodingTableResource(font->getEncoding()) : nullptr;
            const auto* entry = table ? table->getEntry(65) : nullptr;
            ids.push_back(entry ? entry->glyphIndex : -1);
        }
        document.reset();
        parser.reset();
        theResources().deleteSpoolGlobalResList();
        return ids;
    };
    const std::vector<int> letter = glyphIdsOf({plain});
    const std::vector<int> lslash = glyphIdsOf({polish});
    ASSERT_EQ(letter.size(), 1U);
    ASSERT_EQ(lslash.size(), 1U);
    ASSERT_GT(letter[0], 0);
    ASSERT_GT(lslash[0], 0);
    ASSERT_NE(letter[0], lslash[0]);
    EXPECT_THAT(glyphIdsOf({plain, polish}), ::testing::ElementsAre(letter[0], lslash[0]));
}

// A face file that stands in for fonts the input only names is read whole to find their glyphs; the input does not
// keep it once the fonts of the page are set up. Each face of Helvetica has a file of its own.
TEST_F(FontSetup, HoldsNoFaceFileOfStandInFontsOnceThePageIsSetUp) {
    theIni().setMappingDefFileName("mapping.def");
    theIni().setExtFontDir(test::programPath("extfont/").c_str());
    theIni().setOutputFormat(OutputFormat::PDF);
    ASSERT_TRUE(theMappingDef().load(theIni()));
    const auto pageOf = [](const std::vector<std::string>& faces) {
        std::string resources = "/Font <<", content = "BT 72 700 Td ";
        for (size_t i = 0; i < faces.size(); ++i) {
            resources += " /F" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R";
            content += "/F" + std::to_string(i) + " 20 Tf (A) Tj ";
        }
        test::PdfText pdf = onePage(resources + " >>", content + "ET");
        for (const std::string& face : faces) {
            pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /" + face + " /Encoding /WinAnsiEncoding >>");
        }
        return pdf;
    };
    // What the input holds once its first page is set up, and the smallest face file its fonts were given.
    const auto held = [&](const std::vector<std::string>& faces, size_t& smallestFace) {
        const size_t before = test::liveHeapBytes();
        const std::vector<woxTextObject*> texts = textsOf(parse(pageOf(faces)));
        const size_t bytes = test::liveHeapBytes() - before;
        EXPECT_EQ(texts.size(), faces.size());
        for (const woxTextObject* text : texts) {
            const char* file = text->getAfpFont() ? text->getAfpFont()->getFontProgramFile() : nullptr;
            EXPECT_NE(file, nullptr);
            if (file) smallestFace = std::min<size_t>(smallestFace, fs::file_size(file));
        }
        document.reset();
        parser.reset();
        theResources().deleteSpoolGlobalResList();
        return bytes;
    };
    size_t smallestFace = SIZE_MAX;
    held({"Helvetica"}, smallestFace);  // reads the code page and what else a first input reads once
    const size_t one = held({"Helvetica"}, smallestFace);
    const size_t four =
        held({"Helvetica", "Helvetica-Oblique", "Helvetica-Bold", "Helvetica-BoldOblique"}, smallestFace);
    EXPECT_GT(smallestFace, size_t{64} << 10);
    // A font's model, encoding and code page take some tens of kilobytes.
    EXPECT_LT((four - one) / 3, smallestFace / 2) << "one face: " << one << " bytes, four: " << four;
}

// The inputs of a run include the same programs again and again, and the glyph ids of a program read before are not
// read again: each input's font still gets the ids of its own program, by its own encoding, also where programs of
// one length differ.
TEST_F(FontSetup, GivesEachEmbeddedType1FontTheGlyphsOfItsOwnProgramWhenProgramsComeAgain) {
    theIni().setTempPath((dir.path() + "/").c_str());
    std::string mono = test::readFile(test::programPath("extfont/NimbusMonoPS-Regular.t1"));
    std::string symbols = test::readFile(test::programPath("extfont/StandardSymbolsPS.t1"));
    // A comment after the program, as long as it takes to give both one length.
    const size_t length = std::max(mono.size(), symbols.size()) + 2;
    for (std::string* program : {&mono, &symbols}) *program += "%" + std::string(length - program->size() - 1, ' ');
    // The glyph ids of codes 65 and 66 in the one font of a page that embeds the program with that encoding.
    const auto glyphIdsOf = [&](const std::string& program, const std::string& differences) {
        test::PdfText pdf = onePage("/Font << /F1 5 0 R >>", "BT /F1 20 Tf 72 700 Td (AB) Tj ET");
        pdf.add(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Embedded /FirstChar 65 /LastChar 66 /Widths [600 600] "
            "/Encoding << /Type /Encoding /Differences [65 " +
            differences + "] >> /FontDescriptor 6 0 R >>");
        pdf.add(
            "<< /Type /FontDescriptor /FontName /Embedded /Flags 32 /FontBBox [-200 -200 1000 900] /ItalicAngle 0 "
            "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>");
        pdf.addStream("/Length1 " + std::to_string(program.size()) + " /Length2 0 /Length3 0", program);
        std::vector<int> ids;
        for (const woxTextObject* text : textsOf(parse(pdf))) {
            const woxAFPFont* font = text->getAfpFont();
            const auto* table =
                font && font->getFontResource() ? font->getFontResource()->getFirstEncodingTableResource() : nullptr;
            for (const uint32_t code : {65U, 66U}) {
                const auto* entry = table ? table->getEntry(code) : nullptr;
                ids.push_back(entry ? entry->glyphIndex : -1);
            }
        }
        document.reset();
        parser.reset();
        theResources().deleteSpoolGlobalResList();
        return ids;
    };
    const std::vector<int> monoIds = glyphIdsOf(mono, "/space /exclam");
    const std::vector<int> symbolIds = glyphIdsOf(symbols, "/space /exclam");
    const std::vector<int> swapped = glyphIdsOf(symbols, "/exclam /space");
    ASSERT_EQ(monoIds.size(), 2U);
    ASSERT_EQ(symbolIds.size(), 2U);
    ASSERT_NE(monoIds, symbolIds);
    EXPECT_THAT(swapped, ::testing::ElementsAre(symbolIds[1], symbolIds[0]));
    for (int input = 0; input < 3; ++input) {
        EXPECT_EQ(glyphIdsOf(mono, "/space /exclam"), monoIds);
        EXPECT_EQ(glyphIdsOf(symbols, "/space /exclam"), symbolIds);
    }
}

// What a run keeps of an embedded program to read its glyph ids again, and to open it again when it is embedded in
// the output, holds the program's bytes once.
TEST_F(FontSetup, KeepsOneCopyOfAnEmbeddedType1ProgramForItsGlyphIdsAndItsFace) {
    theIni().setTempPath((dir.path() + "/").c_str());
    // A long comment after the program, which the face does not read, makes its bytes the most of what is kept.
    const std::string program = test::readFile(test::programPath("extfont/NimbusMonoPS-Regular.t1")) + "%" +
                                std::string(size_t{1} << 20, 'k') + "\n";
    test::PdfText pdf = onePage("/Font << /F1 5 0 R >>", "BT /F1 20 Tf 72 700 Td (AB) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Embedded /FirstChar 65 /LastChar 66 /Widths [600 600] "
        "/FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /Embedded /Flags 32 /FontBBox [-200 -200 1000 900] /ItalicAngle 0 "
        "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>");
    pdf.addStream("/Length1 " + std::to_string(program.size()) + " /Length2 0 /Length3 0", program);
    const size_t before = test::liveHeapBytes();
    EXPECT_EQ(textsOf(parse(pdf)).size(), 1U);
    document.reset();
    parser.reset();
    theResources().deleteSpoolGlobalResList();
    const size_t kept = test::liveHeapBytes() - before;
    EXPECT_GT(kept, program.size());
    EXPECT_LT(kept, program.size() * 3 / 2);
}

TEST_F(FontSetup, DoesNotLookUpNamesThatHoldDirectoriesOrPatterns) {
    const fs::path fonts = dir / "fonts";
    fs::create_directories(fonts / "sub");
    const fs::path source = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    fs::copy_file(source, fonts / "Arial.ttf");
    fs::copy_file(source, fonts / "sub" / "Arial.ttf");
    theIni().setExtFontDir((fonts.string() + "/").c_str());

    std::string metric, data;
    WOX_FONT_TYPE type = WOX_FT_NONE;
    EXPECT_EQ(woxAFPFont::findExtFontFile(theIni(), "Arial", "Arial", false, false, nullptr, metric, data, &type), 1);
    EXPECT_EQ(data, (fonts / "Arial.ttf").string());
    for (const char* name : {"sub/Arial", "Ar*", "Ar?al", "[A]rial"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(woxAFPFont::findExtFontFile(theIni(), name, name, false, false, nullptr, metric, data, &type), -1);
    }
}

}  // namespace

namespace {

using DeviceResources = FontSetup;

TEST_F(DeviceResources, GivesFontsThatAreDirectObjectsKeysOfTheirOwn) {
    test::PdfText pdf = onePage(
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
        "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>",
        "BT /F1 12 Tf 72 700 Td (One) Tj /F2 12 Tf (Two) Tj ET");

    const std::vector<woxTextObject*> texts = textsOf(parse(pdf));
    ASSERT_EQ(texts.size(), 2U);
    ASSERT_TRUE(texts[0]->getAfpFont() && texts[1]->getAfpFont());
    EXPECT_NE(texts[0]->getAfpFont(), texts[1]->getAfpFont());
    // Just above the numbers of the document's own objects, where no other object of the input is.
    for (const woxTextObject* text : texts) {
        const int number = std::stoi(text->getAfpFont()->getName());
        EXPECT_GT(number, 4);
        EXPECT_LT(number, 10);
    }
}

TEST_F(DeviceResources, NamesAnImageWithoutNameByItsResourceName) {
    test::PdfText pdf = onePage("/XObject << /Fm 5 0 R /Im3 6 0 R >>", "/Fm Do");
    // A form without resources of its own draws with the page's.
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", "q 100 0 0 100 72 500 cm /Im3 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                  std::string("\x00\x40\x80\xC0", 4));

    woxPDFPage* page = parse(pdf);
    ASSERT_TRUE(page && page->getObjectList());
    std::vector<std::string> names;
    for (woxGraphicObject* object : *page->getObjectList()) {
        if (object->getType() == GraphObjectType::Reference) {
            const auto* image =
                dynamic_cast<const woxImageObject*>(static_cast<woxReferenceObject*>(object)->getObject());
            if (image && image->getImgName()) names.emplace_back(image->getImgName());
        } else if (object->getType() == GraphObjectType::Image) {
            const auto* image = static_cast<woxImageObject*>(object);
            if (image->getImgName()) names.emplace_back(image->getImgName());
        }
    }
    EXPECT_THAT(names, ::testing::ElementsAre("Im3"));
}

}  // namespace

namespace {

/// A page of bitmap Type 3 text at 24 points: "A" and "B" are 10 x 12 image masks in a font of 2.4 points per unit.
std::string bitmapType3Page() {
    std::string b;
    for (int row = 0; row < 6; ++row) b += std::string("\xFF\xC0", 2);
    for (int row = 0; row < 6; ++row) b += std::string("\x00\x3F", 2);
    test::PdfText pdf = onePage("/Font << /T3 5 0 R >>", "BT /T3 1 Tf 72 700 Td (ABBA) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 12] /FontMatrix [2.4 0 0 2.4 0 0] /CharProcs << /A 6 0 R "
        "/B 7 0 R >> /Encoding << /Type /Encoding /Differences [65 /A /B] >> /FirstChar 65 /LastChar 66 "
        "/Widths [10 10] >>");
    pdf.addStream("", imageGlyph());
    pdf.addStream("", "10 0 0 0 10 12 d1 q 10 0 0 12 0 0 cm BI /IM true /W 10 /H 12 /BPC 1 ID " + b + " EI Q");
    return pdf.text();
}

/// The box of the dark pixels of an image file: width, height, x and y.
std::array<int, 4> inkBox(const std::string& image) {
    const std::string box =
        test::outputOf({"convert", image, "-colorspace", "gray", "-threshold", "50%", "-format", "%@", "info:"});
    std::array<int, 4> values{};
    std::sscanf(box.c_str(), "%dx%d+%d+%d", &values[0], &values[1], &values[2], &values[3]);
    return values;
}

TEST(Type3Output, TextOfBitmapGlyphsKeepsItsWords) {
    const test::Converter converter;
    ASSERT_EQ(converter.convert(bitmapType3Page(), {"-ASCII"}, "glyphs.pdf").status, 0);
    EXPECT_THAT(test::readFile(converter.onlyOutput()), ::testing::HasSubstr("ABBA"));
}

TEST(Type3Output, DrawsEachBitmapGlyphWhereTheLibraryDoes) {
    const test::Converter converter;
    ASSERT_EQ(converter.convert(bitmapType3Page(), {"-PNG", "-pr:240"}, "glyphs.pdf").status, 0);
    const std::string expected = converter.dir / "expected";
    test::outputOf({"pdftoppm", "-r", "240", "-png", "-singlefile", converter.dir / "glyphs.pdf", expected});
    // Four glyphs of 10 x 12 units of 2.4 points each, side by side, their top at 728.8 points.
    const std::array<int, 4> reference = inkBox(expected + ".png");
    EXPECT_EQ(reference, (std::array<int, 4>{320, 96, 240, 210}));
    const std::array<int, 4> drawn = inkBox(converter.onlyOutput());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], reference[i], 1) << i;
}

TEST(Type3Output, LooksForNoCodePageFileAndKeepsTheCharactersOfTheGlyphNames) {
    // Codes whose characters are other ones, or none, in the code pages of AFP: an asterisk at 42 and "a" at 97.
    std::string widths = "10";
    for (int code = 43; code < 97; ++code) widths += " 0";
    test::PdfText pdf = onePage("/Font << /T3 5 0 R >>", "BT /T3 1 Tf 72 700 Td (a*a) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 12] /FontMatrix [2.4 0 0 2.4 0 0] /CharProcs << /asterisk 6 "
        "0 R /a 7 0 R >> /Encoding << /Type /Encoding /Differences [42 /asterisk 97 /a] >> /FirstChar 42 /LastChar 97 "
        "/Widths [" +
        widths + " 10] >>");
    pdf.addStream("", imageGlyph());
    pdf.addStream("", imageGlyph());
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(pdf.text(), {"-ASCII", "-ll:PDFINFO"}, "glyphs.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // The font's own code page names its glyphs; there is no file of it to look for.
    EXPECT_THAT(result.out + result.err + converter.logs(), ::testing::Not(HasSubstr("codepage")));
    EXPECT_THAT(test::readFile(converter.onlyOutput()), HasSubstr("a*a"));
}

}  // namespace
