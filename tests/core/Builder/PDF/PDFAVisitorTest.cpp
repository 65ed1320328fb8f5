#include "core/Builder/PDF/woxPDFAVisitor.h"

#include "core/Builder/PDF/woxPDFStandardFonts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Program/Reports/woxStatistic.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/core/Builder/PDF/PDFOutputTest.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/LiveHeap.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Road.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class PDFAOutput : public test::PDFOutput {
protected:
    PDFAOutput() {
        theIni().setTitle("Bills of May");
        theIni().setWaterMarkText("Copy");
    }

    /// Text, a filled box and the watermark on one page.
    std::string writeSample(woxPDFVisitor& visitor) {
        auto text = placedRun(240, 480);
        box.setFirstCorner({240, 600});
        box.setDiagonalCorner({720, 900});
        box.setDrawControlFlags(0x40);
        box.setIAbsolute(true);
        box.setBAbsolute(true);
        return writeOnePage(visitor, [&](woxVisitor& v) {
            v.writeTextObject(text.get());
            v.writeBoxObject(&box);
            v.writeIndex(&document);
        });
    }

    static std::string metadataOf(const std::string& path) { return test::outputOf({"pdfinfo", "-meta", path}); }

    woxBoxObject box;
};

TEST_F(PDFAOutput, ConformsToPDFA1bWithEmbeddedFontsAndAnOutputIntent) {
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeSample(visitor);

    EXPECT_EQ(pdfA1bFindings(path), "");
    test::outputOf({"qpdf", "--check", path});
    const std::string fonts = test::outputOf({"pdffonts", path});
    EXPECT_THAT(fonts, HasSubstr("NimbusSans-Regular"));
    // Every font is embedded: its "emb" column says so.
    const size_t column = fonts.find("emb");
    for (size_t line = fonts.find("\n---"); (line = fonts.find('\n', line + 1)) != std::string::npos;) {
        if (line + 1 + column + 3 <= fonts.size()) {
            EXPECT_EQ(fonts.substr(line + 1 + column, 3), "yes") << fonts;
        }
    }
    EXPECT_THAT(test::outputOf({"pdftotext", path, "-"}), HasSubstr("AB"));
    EXPECT_THAT(test::outputOf({"qpdf", "--show-encryption", path}), HasSubstr("not encrypted"));
}

// WinAnsiEncoding shows code 160 as a space; the validator looks for a glyph "nbspace", which the embedded standard
// faces lack, and refused the file of a substituted font with a required space.
TEST_F(PDFAOutput, ARequiredSpaceOfASubstitutedFontNamesAGlyphOfTheEmbeddedFace) {
    codePage.setCharName(0x41, "SP300000");
    codePage.fillCodePageArray(theIni());
    loseCharacterSet();
    auto text = run("\xC1\x41\xC2",
                    "A\xA0"
                    "B");
    text->setIAbsolute(true);
    text->setBAbsolute(true);
    text->setAbsolutePos(240, 480);
    text->setCurrentFontHeight(120);
    text->fillCodePageUsedChar();
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });

    EXPECT_THAT(test::outputOf({"pdffonts", path}), HasSubstr("NimbusSans-Regular"));
    EXPECT_EQ(pdfA1bFindings(path), "");
    // Its text is still the required space.
    EXPECT_THAT(test::outputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"}), HasSubstr("<A0> <00A0>"));
}

// An AFP outline character set states its own increments beside the Type 1 program it carries, and they may differ
// from the program's widths, which PDF/A asks of the font's dictionary.
TEST_F(PDFAOutput, AnOutlineCharacterSetGivesItsProgramsWidthsAndAdvancesByItsIncrements) {
    load(test::AfpFontBuilder::type1("C0H20000",
                                     {{.gcgid = "LA020000", .increment = 700, .psName = "A"},
                                      {.gcgid = "LB020000", .increment = 700, .psName = "B"},
                                      {.gcgid = "SP010000", .increment = 278, .psName = "space"}},
                                     test::readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb")));
    auto text = placedRun(240, 480);
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); });

    EXPECT_EQ(pdfA1bFindings(path), "");
    // B begins 700 thousandths of the em after A, 12 points by 0.7, though its program's A is narrower.
    const auto words = test::boxedWords(path);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().first, "AB");
    EXPECT_NEAR(words.back().second[2] - words.back().second[0], 8.4 + 8.004, 0.5);
}

// A character set may name a glyph that the program it carries lacks; the code showed nothing, and named a glyph that
// PDF/A's checker found missing.
TEST_F(PDFAOutput, ACodeWhoseGlyphTheProgramLacksShowsItsNotdefAndSaysSo) {
    load(test::AfpFontBuilder::type1("C0H20000",
                                     {{.gcgid = "LA020000", .increment = 667, .psName = "A"},
                                      {.gcgid = "LB020000", .increment = 667, .psName = "Bthatisnot"},
                                      {.gcgid = "SP010000", .increment = 278, .psName = "space"}},
                                     test::readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb")));
    auto text = placedRun(240, 480);
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    std::string path;
    const std::string log =
        logOf("FONT", [&] { path = writeOnePage(visitor, [&](woxVisitor& v) { v.writeTextObject(text.get()); }); });

    EXPECT_EQ(pdfA1bFindings(path), "");
    EXPECT_THAT(log, HasSubstr("The font program has no glyph Bthatisnot for the code X'C2'"));
    EXPECT_EQ(theResources().getUndrawnObjectCount(), 1);  // the run does not end as a success
}

TEST_F(PDFAOutput, TheMetadataAgreesWithTheInformationAndNamesTheStandard) {
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeSample(visitor);
    const std::string xmp = metadataOf(path);
    EXPECT_THAT(xmp, HasSubstr("<pdfaid:part>1</pdfaid:part>"));
    EXPECT_THAT(xmp, HasSubstr("<pdfaid:conformance>B</pdfaid:conformance>"));
    EXPECT_THAT(xmp, HasSubstr(">Bills of May</rdf:li>"));
    EXPECT_THAT(xmp, HasSubstr("<xmpMM:DocumentID>uuid:"));
    EXPECT_THAT(test::outputOf({"pdfinfo", path}), HasSubstr("Bills of May"));
    // Without index entries there is nothing for the extension schema to declare.
    EXPECT_THAT(xmp, Not(HasSubstr("zul:")));
}

TEST_F(PDFAOutput, DescribesTheIndexesWithTheirExtensionSchema) {
    auto entry = std::make_unique<woxPagePageGroupIndex>("bills", ObjectType::PageGroup);
    entry->addAttribute("Account", "4711 & 0815");
    auto entries = std::make_unique<woxIndexEntryList>(true);
    entries->add(std::move(entry));
    woxGlobalDSPool::getSingleton()->getGlobalAFPIndex()->setDocIndexList(std::move(entries));
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeSample(visitor);
    const std::string xmp = metadataOf(path);
    EXPECT_THAT(xmp, HasSubstr("<pdfaSchema:prefix>zul</pdfaSchema:prefix>"));
    EXPECT_THAT(xmp, HasSubstr("<zul:Name>Account</zul:Name>"));
    EXPECT_THAT(xmp, HasSubstr("<zul:Value>4711 &amp; 0815</zul:Value>"));
    test::outputOf({"xmllint", "--noout", "-"}, xmp);
    test::outputOf({"qpdf", "--check", path});
}

// A TIFF of one LZW strip passes into PDF as it is, but PDF/A forbids LZW.
TEST_F(PDFAOutput, EmbedsLZWImageDataAsFlateWithTheSamePixels) {
    woxImgProcessor::initializeLibrary();
    theIni().setColor("on");
    const std::string picture = dir / "picture.tif";
    test::outputOf({"convert", "-size", "120x80", "gradient:red-blue", "-fill", "yellow", "-draw", "circle 60,40 60,10",
                    "-depth", "8", "-type", "TrueColor", "-compress", "none", "-density", "100", "-units",
                    "PixelsPerInch", picture});
    // Without a predictor, and with TIFF's horizontal differencing, which the Flate data keeps.
    for (const char* scheme : {"lzw", "lzw:2"}) {
        SCOPED_TRACE(scheme);
        const std::string tiff = dir / "lzw.tif";
        test::outputOf({"tiffcp", "-c", scheme, "-r", "1000", picture, tiff});
        const auto write = [&](woxPDFVisitor& visitor, const char* name) {
            document.setOutputFilename(name);
            woxContainerObject container{theIni()};
            container.setObjectType(IOBObjIdentifier::Raster);
            container.setName("C1");
            container.setOCDOrigin(OCD_Origin::ObjectContainer);
            container.appendOCD(asBytes(test::readFile(tiff)));
            container.setIAbsolute(true);
            container.setBAbsolute(true);
            container.setAbsolutePos(240, 240);
            return writeOnePage(visitor, [&](woxVisitor& v) { v.writeContainerObject(&container); });
        };
        woxPDFVisitor plainVisitor{theIni(), woxStatistic::outputCounts()};
        const std::string plain = write(plainVisitor, "plain.pdf");
        woxPDFAVisitor archiveVisitor{theIni(), woxStatistic::outputCounts()};
        const std::string archive = write(archiveVisitor, "archive.pdf");
        ASSERT_FALSE(plain.empty());
        ASSERT_FALSE(archive.empty());

        const auto streams = [](const std::string& path) {
            return test::outputOf({"qpdf", "--qdf", "--object-streams=disable", "--stream-data=preserve", path, "-"});
        };
        EXPECT_NE(streams(plain).find("/LZWDecode"), std::string::npos);
        EXPECT_EQ(streams(archive).find("/LZWDecode"), std::string::npos);
        EXPECT_EQ(pdfA1bFindings(archive), "");
        const auto rendered = [&](const std::string& path) {
            return test::outputOf({"pdftoppm", "-r", "100", "-f", "1", "-l", "1", path});
        };
        const std::string pixels = rendered(plain);
        EXPECT_TRUE(pixels == rendered(archive)) << "the two pages differ";
        // Both show the picture itself, rendered at its own resolution in the corner. The renderer may shade a sample
        // a little, but samples read without their predictor would be far off.
        const std::string shown =
            test::outputOf({"convert", "-", "-crop", "120x80+0+0", "+repage", "-depth", "8", "rgb:-"}, pixels);
        const std::string original = test::outputOf({"convert", picture, "-depth", "8", "rgb:-"});
        ASSERT_EQ(shown.size(), original.size());
        long difference = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            difference += std::abs(static_cast<uint8_t>(shown[i]) - static_cast<uint8_t>(original[i]));
        }
        EXPECT_LE(difference / std::ssize(shown), 4);
    }
    woxImgProcessor::finalizeLibrary();
}

TEST_F(PDFAOutput, UniversallyAccessibleOutputClaimsTheAccessibleLevelItMeets) {
    theIni().setOutputFormat("PDFUA");
    theIni().setPDFUAConformanceLevel('R');
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.setUniversalAccessibility(true);
    const std::string xmp = metadataOf(writeSample(visitor));
    EXPECT_THAT(xmp, HasSubstr("<pdfaid:conformance>A</pdfaid:conformance>"));
    EXPECT_THAT(xmp, HasSubstr("<pdfuaid:part>1</pdfuaid:part>"));
}

// The output folder of the shipped settings lies beside them too, and its user may empty it at any time.
TEST_F(PDFAOutput, TakesItsProfileFromTheProgramsDataNotFromTheOutputFolder) {
    const test::TempDir install;
    install.write("pdf/letter.pdf", "");
    std::filesystem::remove(install / "pdf/letter.pdf");
    theIni().setINIFilePath((install.path() + "/").c_str());
    woxPDFAVisitor missing{theIni(), woxStatistic::outputCounts()};
    EXPECT_THAT(test::messageThrownBy([&] { missing.initializeDoc(&document); }),
                HasSubstr("E098: Unable to open file (" + install.path() + "/icc/sRGB.icc). Reason: PDF/A needs"));
    missing.setExceptionProcess(true);
    missing.cleanup();

    install.write("icc/sRGB.icc", test::readFile(test::programPath("icc/sRGB.icc")));
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    EXPECT_EQ(pdfA1bFindings(writeSample(visitor)), "");
}

TEST_F(PDFAOutput, FailsWithoutItsProfileAndLeavesNoFile) {
    theIni().setINIFilePath(dir.path().c_str());
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    EXPECT_THAT(test::messageThrownBy([&] { visitor.initializeDoc(&document); }), HasSubstr("E098"));
    EXPECT_FALSE(visitor.isInitialized());
    visitor.setExceptionProcess(true);
    visitor.cleanup();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace

namespace {

// Converts the input to PDF/A, which its checker must find valid, with the same words as the input, each within a
// point of where the input sets its start and its end.
void convertsToValidPDFAWithEachWordWhereItStood(const std::string& input, const std::string& name) {
    test::Converter converter;
    ASSERT_EQ(converter.convert(input, {"-PDFA"}, name).status, 0);
    const std::string output = converter.onlyOutput();
    EXPECT_EQ(test::pdfA1bFindings(output), "");
    const auto before = test::boxedWords(converter.dir.write("input.pdf", input));
    const auto after = test::boxedWords(output);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].first);
        EXPECT_EQ(after[i].first, before[i].first);
        for (size_t side = 0; side < 4; side += 2) EXPECT_NEAR(after[i].second[side], before[i].second[side], 1);
    }
}

// Quartz and iText clip to the "infinite" rectangle of their coordinates, which the output wrote as it came, beyond
// the numbers of PDF/A-1, and called the file PDF/A all the same.
// What lies far off the page is cut to a box around it, which leaves the page as it was. Only what the box cannot take
// makes the file a PDF that does not claim PDF/A, and then the run does not end as if all were well.
TEST(PDFAProgram, KeepsEveryNumberWithinTheLimitsOrDoesNotClaimPDFA) {
    const struct {
        const char* name;
        const char* content;
        std::vector<std::pair<int, int>> inked;  ///< Points of the page, from its bottom left, that stay drawn.
        bool claimed;
    } cases[] = {
        {"a clip that covers the page",
         "q -257698014 -257697208 515396064 515396064 re W n 72 72 200 100 re f Q",
         {{172, 122}},
         true},
        {"a clip around the page", "q -100 -100 812 992 re W n 72 72 200 100 re f Q", {{172, 122}}, true},
        {"a line that runs far beyond the page", "4 w 72 72 m 300 300 l 40000 400 l S", {{186, 186}, {500, 300}}, true},
        {"a fill and a curve that reach far out",
         "100 100 m 90000 200 l 300 -70000 l f 5 w 50 700 m 50000 700 50000 -50000 300 300 c S",
         {{120, 90}, {500, 40}, {600, 700}},
         true},
        {"a band filled and stroked across the page",
         "3 w -100000 400 m 100000 400 l 100000 450 l -100000 450 l B",
         {{10, 425}, {600, 425}},
         true},
        {"text far beyond the page", "BT /F1 12 Tf 40000 400 Td (Far) Tj ET 72 72 200 100 re f", {{172, 122}}, false},
    };
    for (const auto& [name, content, inked, claimed] : cases) {
        SCOPED_TRACE(name);
        const test::PdfText pdf = test::PdfText::helveticaLetterPage("F1", content);
        test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf.text(), {"-PDFA"}, "far.pdf");
        const std::string output = converter.onlyOutput();
        const std::string findings = test::pdfA1bFindings(output);
        const test::GreyPage shown = test::shownPage(converter, test::ReadBack::Pdf);
        for (const auto& [x, y] : inked) EXPECT_TRUE(shown.isInk(x, 792 - y)) << x << " " << y;
        const bool warned = test::toldOnce(result,
                                           "holds numbers beyond the limits of PDF/A-1: it is written as a PDF "
                                           "that does not claim PDF/A");
        if (claimed) {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(findings, "");
            EXPECT_FALSE(warned);
        } else {
            EXPECT_EQ(result.status, 2);
            EXPECT_THAT(findings, HasSubstr("PDF/A identification schema"));
            EXPECT_THAT(findings, Not(HasSubstr("Invalid float range")));  // only the claim is missing
            EXPECT_TRUE(warned);
        }
    }
}

// TeX and other producers state the widths of their metrics beside a Type 1 program whose own widths differ a little;
// PDF/A asks the dictionary for the program's. The output copied the input's and its checker refused the file.
TEST(PDFAProgram, GivesAnEmbeddedProgramItsOwnWidthsAndKeepsTheTextWhereItStood) {
    test::PdfText pdf = test::PdfText::letterPage(
        "/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td (Total due) Tj 0 -40 Td (within ten days) Tj ET");
    // The widths of the face's metrics, a few thousandths wider, as rounding a font's metrics to another size gives.
    std::map<int, int> faceWidths;
    std::istringstream metrics(test::readFile(test::programPath("extfont/NimbusRoman-Regular.afm")));
    for (std::string line; std::getline(metrics, line);) {
        int code = 0, width = 0;
        if (std::sscanf(line.c_str(), "C %d ; WX %d", &code, &width) == 2 && code >= 32 && code < 127) {
            faceWidths[code] = width;
        }
    }
    std::string widths;
    for (int code = 32; code < 127; ++code) widths += std::to_string(faceWidths[code] + 4) + " ";
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRoman-Regular /FirstChar 32 /LastChar 126 "
        "/Widths [" +
        widths + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+NimbusRoman-Regular /Flags 34 /FontBBox [-168 -281 1000 924] "
        "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 /FontFile 7 0 R >>");
    pdf.add(test::type1Stream(test::readFile(test::programPath("extfont/NimbusRoman-Regular.t1"))));
    const std::string input = pdf.text();

    convertsToValidPDFAWithEachWordWhereItStood(input, "widths.pdf");
}

// pdfTeX adds a second font of the same program for the characters that the first one's encoding leaves out, such as
// the bullet of a list. The output made one font of the two, with the first one's codes and widths, so the bullet
// named no glyph.
TEST(PDFAProgram, KeepsFontsOfOneProgramApartWithTheirOwnCodes) {
    test::PdfText pdf = test::PdfText::letterPage("/Font << /F1 5 0 R /F2 8 0 R >>",
                                                  "BT /F1 24 Tf 72 700 Td (Item) Tj /F2 24 Tf 60 0 Td (\\210) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRoman-Regular /FirstChar 73 /LastChar 116 "
        "/Widths [333 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 444 0 0 0 0 0 0 0 "
        "778 0 0 0 0 0 0 0 278] /Encoding << /Differences [73 /I 101 /e 109 /m 116 /t] >> "
        "/FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+NimbusRoman-Regular /Flags 4 /FontBBox [-168 -281 1000 924] "
        "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 /FontFile 7 0 R >>");
    pdf.add(test::type1Stream(test::readFile(test::programPath("extfont/NimbusRoman-Regular.t1"))));
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRoman-Regular /FirstChar 136 /LastChar 136 "
        "/Widths [350] /Encoding << /Differences [136 /bullet] >> /FontDescriptor 6 0 R >>");

    test::Converter converter;
    ASSERT_EQ(converter.convert(pdf.text(), {"-PDFA"}, "bullet.pdf").status, 0);
    const std::string output = converter.onlyOutput();
    EXPECT_EQ(test::pdfA1bFindings(output), "");
    EXPECT_THAT(test::outputOf({"qpdf", "--qdf", "--object-streams=disable", output, "-"}), HasSubstr("/bullet"));
}

/// A JPEG of inks of `width` × `height` points, the left half cyan and the right half black.
std::string jpegOfInks(int width, int height) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rows += x < width / 2 ? std::string("\xFF\0\0\0", 4) : std::string("\0\0\0\xFF", 4);
    }
    return test::ioca::jpeg({width, height, 32, rows});
}

// PDF/A's output intent is of red, green and blue: an image of inks that a PDF holds as plain or Flate rows, Flate
// rows under a predictor or a JPEG was copied in its inks, which the checker refuses in such a file, and the file still
// claimed PDF/A.
TEST(PDFAProgram, WritesAnImageOfInksInRedGreenAndBlue) {
    const std::string inks("\xFF\0\0\0\0\0\0\xFF", 8);  // Cyan, then black.
    // The row under the PNG predictor that takes each byte from the one of the point before it.
    const std::string predicted("\x01\xFF\0\0\0\x01\0\0\xFF", 9);
    const struct {
        const char* name;
        std::string dictionary;
        std::string data;
    } cases[] = {
        {"plain rows", "/Width 2 /Height 1", inks},
        {"Flate", "/Width 2 /Height 1 /Filter /FlateDecode", test::deflated(inks)},
        {"Flate under a predictor",
         "/Width 2 /Height 1 /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 4 /Columns 2 >>",
         test::deflated(predicted)},
        {"JPEG", "/Width 16 /Height 8 /Filter /DCTDecode", jpegOfInks(16, 8)},
    };
    for (const auto& [name, dictionary, data] : cases) {
        SCOPED_TRACE(name);
        test::PdfText pdf = test::PdfText::letterPage("/XObject << /Im 5 0 R >>", "q 200 0 0 100 72 600 cm /Im Do Q");
        pdf.addStream("/Type /XObject /Subtype /Image /BitsPerComponent 8 /ColorSpace /DeviceCMYK " + dictionary, data);
        for (const char* road : {"-PDFA", "-c"}) {
            SCOPED_TRACE(road);
            test::Converter converter;
            ASSERT_EQ(converter.convert(pdf.text(), {road}, "inks.pdf").status, 0);
            const std::string output = converter.onlyOutput();
            const std::string objects = test::outputOf({"qpdf", "--qdf", "--object-streams=disable", output, "-"});
            // The cyan half is light, the black half dark.
            const test::GreyPage page(test::greyPdfPageOf(output));
            EXPECT_FALSE(page.isInk(page.width() * 120 / 612, page.height() * 142 / 792));
            EXPECT_TRUE(page.isInk(page.width() * 220 / 612, page.height() * 142 / 792));
            if (std::string(road) == "-PDFA") {
                EXPECT_EQ(test::pdfA1bFindings(output), "");
                EXPECT_THAT(objects, AllOf(HasSubstr("/DeviceRGB"), Not(HasSubstr("/DeviceCMYK"))));
            } else {
                EXPECT_THAT(objects, HasSubstr("/DeviceCMYK"));
            }
        }
    }
}

// A code that the encoding of an embedded TrueType subset leaves without a character, such as a zero, shows the
// program's .notdef glyph in the input. The output showed it too, which PDF/A forbids, and called the file PDF/A.
TEST(PDFAProgram, ShowsNoNotdefGlyphAndKeepsTheTextAroundItWhereItStood) {
    const std::string content = "BT /F1 24 Tf 72 700 Td (Total\\000due) Tj 0 -40 Td (\\000\\000within ten days) Tj ET";
    test::PdfText pdf = test::PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    // The widths of the printable codes, which the face shares with the standard face's metrics; the zero has none.
    std::string widths;
    std::istringstream metrics(test::readFile(test::programPath("extfont/NimbusSans-Bold.afm")));
    for (std::string line; std::getline(metrics, line);) {
        int code = 0, width = 0;
        if (std::sscanf(line.c_str(), "C %d ; WX %d", &code, &width) == 2 && code >= 32 && code < 127) {
            widths += std::to_string(width) + " ";
        }
    }
    pdf.add(
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Arial,Bold /Encoding /WinAnsiEncoding /FirstChar 32 "
        "/LastChar 126 /Widths [" +
        widths + "] /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+Arial,Bold /Flags 32 /FontBBox [-627 -376 2000 1055] "
        "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 120 /FontFile2 7 0 R >>");
    const std::string program = test::readFile(test::programPath("extfont/LiberationSans-Bold.ttf"));
    pdf.addStream("/Length1 " + std::to_string(program.size()), program);
    const std::string input = pdf.text();

    convertsToValidPDFAWithEachWordWhereItStood(input, "notdef.pdf");
}

// TeX names the variants of a face in brackets, "/FontName /Inconsolatazi4[varl,varqu]Regular def", where PostScript
// ends the name at the bracket; the checker could not read such a program and refused a file called PDF/A.
TEST(PDFAProgram, EmbedsAProgramWhoseNameHoldsDelimitersSoThatItCanBeRead) {
    test::PdfText pdf = test::PdfText::letterPage("/Font << /F1 5 0 R >>", "BT /F1 24 Tf 72 700 Td (Total due) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRoman#5bvarl#5dRegular /FirstChar 32 /LastChar 126 "
        "/Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+NimbusRoman#5bvarl#5dRegular /Flags 34 "
        "/FontBBox [-168 -281 1000 924] /ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 "
        "/FontFile 7 0 R >>");
    std::string program = test::readFile(test::programPath("extfont/NimbusRoman-Regular.t1"));
    const std::string plainName = "/FontName /NimbusRoman-Regular def";
    ASSERT_NE(program.find(plainName), std::string::npos);
    program.replace(program.find(plainName), plainName.size(), "/FontName /NimbusRoman[varl]Regular def");
    pdf.add(test::type1Stream(program));
    const std::string input = pdf.text();

    test::Converter converter;
    ASSERT_EQ(converter.convert(input, {"-PDFA"}, "bracket.pdf").status, 0);
    const std::string output = converter.onlyOutput();
    EXPECT_EQ(test::pdfA1bFindings(output), "");
    EXPECT_THAT(test::fontsNotEmbedded(output), testing::IsEmpty());
    EXPECT_EQ(test::sortedWordsOf(test::outputOf({"pdftotext", output, "-"})),
              (std::vector<std::string>{"Total", "due"}));
}

TEST(PDFStandardFonts, GiveTheWidthsOfTheFreeFaces) {
    woxPDFStandardFonts fonts(test::programPath("extfont"));
    const woxPDFStandardFonts::Face* face = fonts.find("Helvetica");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->name, "NimbusSans-Regular");
    // A glyph named like a key of the metrics, letters, Latin-1, the range that Windows-1252 adds, and a gap.
    const std::pair<uint8_t, std::optional<double>> cases[] = {
        {'N', 722}, {'A', 667}, {0xE9, 556}, {0xFF, 500}, {0xDF, 611}, {0x80, 556}, {0x82, 222}, {0x81, std::nullopt}};
    for (const auto& [code, width] : cases) EXPECT_EQ(face->widthOf(code), width) << int{code};
    // The symbol fonts are measured by glyph name, in their own encodings.
    for (const auto& [font, glyph, width] : {std::tuple{"Symbol", "alpha", 631}, {"ZapfDingbats", "a20", 846}}) {
        const woxPDFStandardFonts::Face* symbolic = fonts.find(font);
        ASSERT_NE(symbolic, nullptr) << font;
        EXPECT_TRUE(symbolic->descriptor.symbolic) << font;
        EXPECT_EQ(symbolic->widthOf(std::string_view(glyph)), width) << font;
    }
    EXPECT_EQ(fonts.find("Verdana"), nullptr);
    // A run that writes a file per document reads each face once; another folder has faces of its own.
    EXPECT_EQ(woxPDFStandardFonts(test::programPath("extfont")).find("Helvetica"), face);
    EXPECT_EQ(woxPDFStandardFonts("/nowhere/").find("Helvetica"), nullptr);
}

// Most outputs only name a standard font and measure it by its metrics: the faces that they find hold none of the
// programs, which are read where a font is embedded.
TEST(PDFStandardFonts, HoldTheirProgramsOnlyWhereTheyAreEmbedded) {
    constexpr const char* kFaces[] = {"Helvetica", "Helvetica-Bold", "Times-Roman", "Times-Bold",
                                      "Courier",   "Courier-Bold",   "Symbol",      "ZapfDingbats"};
    // A folder of its own, since the faces of a folder are read once for the process.
    const test::TempDir folder;
    std::filesystem::copy(test::programPath("extfont"), folder.path());
    woxPDFStandardFonts fonts(folder.path());
    const size_t before = test::liveHeapBytes();
    std::vector<const woxPDFStandardFonts::Face*> found;
    for (const char* name : kFaces) found.push_back(fonts.find(name));
    const size_t held = test::liveHeapBytes() - before;
    uintmax_t programBytes = 0;
    for (const auto* face : found) {
        ASSERT_NE(face, nullptr);
        programBytes += std::filesystem::file_size(face->programPath);
    }
    // The eight programs take about 850 KB, their metrics about half of that.
    EXPECT_LT(held, programBytes) << held << " bytes held for programs of " << programBytes;

    const std::optional<woxBytes> program = found.front()->readProgram();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->size(), std::filesystem::file_size(found.front()->programPath));
    std::filesystem::remove(found.front()->programPath);
    EXPECT_FALSE(found.front()->readProgram());
}

}  // namespace
