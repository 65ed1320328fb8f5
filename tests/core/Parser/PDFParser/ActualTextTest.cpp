#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "deplibs/wox/common/woxText.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

namespace {

/// Lines whose glyphs a span of actual text tells the meaning of, as browsers mark shaped Arabic letters and CJK
/// glyphs that their fonts share with radicals: one character a glyph, in UTF-16 (Amount); more characters than
/// one glyph (the ffi of office); a nested span, where the outer one governs (Total); several glyphs under a text of
/// another length, which keep the font's own (Balance); and a line outside any span.
std::string actualTextPdf() {
    return test::PdfText::helveticaLetterPage(
               "F1",
               "BT /F1 24 Tf 72 700 Td /Span << /ActualText <FEFF0041006D006F0075006E0074> >> BDC (Am0unt) Tj EMC ET "
               "BT /F1 24 Tf 72 650 Td (o) Tj /Span << /ActualText (ffi) >> BDC (#) Tj EMC (ce) Tj ET "
               "BT /F1 24 Tf 72 600 Td /Span << /ActualText (Total) >> BDC /Span << /ActualText (Tx) >> BDC "
               "(T0tal) Tj EMC EMC ET "
               "BT /F1 24 Tf 72 550 Td /Span << /ActualText (B) >> BDC (Balance) Tj EMC ET "
               "BT /F1 24 Tf 72 500 Td (due) Tj ET")
        .text();
}

class ActualText : public testing::TestWithParam<const char*> {};

// AFP output is judged once more converted to PDF.
TEST_P(ActualText, GivesTheTextOfTheGlyphsItSpans) {
    test::Converter converter;
    const std::string path = converter.dir.write("actual.pdf", actualTextPdf());
    const std::vector<std::string> words = {"Amount", "Balance", "Total", "due", "office"};

    const std::string_view format = GetParam();
    const test::ProcessResult result = converter.run({"-" + std::string(format), path});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string output = format == "AFP" ? converter.outputPath("actual.afp") : converter.onlyOutput();
    const test::Converter back;
    if (format == "AFP") {
        const test::ProcessResult read = back.run({"-PDF", output});
        ASSERT_EQ(read.status, 0) << read.err;
        output = back.onlyOutput();
    }
    const std::string text = format == "ASCII" ? test::readFile(output) : test::outputOf({"pdftotext", output, "-"});
    EXPECT_EQ(test::sortedWordsOf(text), words);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ActualText, testing::Values("ASCII", "PDF", "PDFA", "AFP"),
                         [](const auto& info) { return std::string(info.param); });

/// The glyph ids of characters in a program.
std::map<char, unsigned> glyphIdsOf(const std::string& program, std::string_view characters) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()),
                                                              static_cast<FT_Long>(program.size()), 0, &face) != 0) {
        throw std::runtime_error("FreeType cannot read the program");
    }
    std::map<char, unsigned> ids;
    for (const char c : characters) ids[c] = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ids;
}

/// Capitals shown first as themselves (CAB) and then, in a span of actual text each, for small capitals (Cab), in
/// an embedded TrueType font by glyph ids whose map gives each glyph its capital, as browsers write small capitals.
std::string smallCapitalsPdf() {
    const std::string program = test::readFile(test::programPath("extfont/LiberationSans-Regular.ttf"));
    std::map<char, unsigned> ids = glyphIdsOf(program, "ABC");
    const auto code = [&](char c) { return formatText("%04X", ids[c]); };
    test::PdfPageFile pdf;
    const int file = pdf.addStream("", program);
    const int descriptor = pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+LiberationSans /Flags 32 "
        "/FontBBox [-200 -300 1100 1000] /ItalicAngle 0 /Ascent 900 /Descent -250 "
        "/CapHeight 700 /StemV 80 /FontFile2 " +
        std::to_string(file) + " 0 R >>");
    const int glyphs = pdf.add(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+LiberationSans "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 667 "
        "/CIDToGIDMap /Identity /FontDescriptor " +
        std::to_string(descriptor) + " 0 R >>");
    const int unicode =
        pdf.addStream("",
                      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /C def /CMapType 2 def\n"
                      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n3 beginbfchar <" +
                          code('A') + "> <0041> <" + code('B') + "> <0042> <" + code('C') +
                          "> <0043> endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end");
    const int font = pdf.add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+LiberationSans /Encoding /Identity-H "
        "/DescendantFonts [" +
        std::to_string(glyphs) + " 0 R] /ToUnicode " + std::to_string(unicode) + " 0 R >>");
    return pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>",
                    "BT /F 16 Tf 10 140 Td <" + code('C') + code('A') + code('B') + "> Tj ET BT /F 16 Tf 10 80 Td <" +
                        code('C') + "> Tj /Span << /ActualText (a) >> BDC <" + code('A') +
                        "> Tj EMC /Span << /ActualText (b) >> BDC <" + code('B') + "> Tj EMC ET");
}

// The output's font maps each glyph to one text, so the glyphs that stand for another say so in spans of their own.
TEST(ActualText, OfGlyphsSharedByTwoTextsStaysInPdfOutput) {
    test::Converter converter;
    const std::string path = converter.dir.write("capitals.pdf", smallCapitalsPdf());
    ASSERT_EQ(test::sortedWordsOf(test::outputOf({"pdftotext", path, "-"})), (std::vector<std::string>{"CAB", "Cab"}));
    const test::ProcessResult result = converter.run({"-PDF", path});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string output = converter.onlyOutput();
    EXPECT_EQ(test::sortedWordsOf(test::outputOf({"pdftotext", output, "-"})),
              (std::vector<std::string>{"CAB", "Cab"}));
    EXPECT_EQ(test::outputOf({"qpdf", "--check", output}).find("ERROR"), std::string::npos);
}

}  // namespace
