#include <Gfx.h>
#include <GfxFont.h>
#include <PDFDoc.h>
#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pdfext/woxPDFFontFacts.h"
#include "pdfext/woxXPDFParams.h"
#include "tests/pdfext/PdfDocs.h"

namespace {

class FontFacts : public ::testing::Test {
protected:
    FontFacts() { woxXPDFParams::create(nullptr, "/"); }
    ~FontFacts() override { woxXPDFParams::destroy(); }

    /// The facts of font /F1 of a one-page document whose font object is `font`, followed by `more` objects.
    woxPDFFontFacts factsOf(const std::string& font, const std::vector<std::string>& more = {}) {
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> >>");
        pdf.add(font);
        for (const std::string& object : more) pdf.add(object);
        document = test::openPdf(pdf.text());
        if (!document->isOk()) return {};
        Dict* resources = document->getCatalog()->getPage(1)->getResourceDict();
        GfxResources fonts(document->getXRef(), resources, nullptr);
        loaded = fonts.lookupFont("F1");
        return loaded ? woxPDFFontFacts::read(loaded.get(), document->getXRef()) : woxPDFFontFacts{};
    }

    /// A Type 1 font embedded from one of the system's programs, with the given /Encoding entry.
    woxPDFFontFacts embeddedType1(const char* file, const std::string& encoding) {
        std::ifstream in(std::string("/usr/share/fonts/type1/urw-base35/") + file, std::ios::binary);
        std::ostringstream program;
        program << in.rdbuf();
        const std::string data = program.str();
        const std::string descriptor =
            "<< /Type /FontDescriptor /FontName /Embedded /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
            "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 6 0 R >>";
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> >>");
        pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Embedded " + encoding + " /FontDescriptor 5 0 R >>");
        pdf.add(descriptor);
        pdf.addStream("/Length1 " + std::to_string(data.size()) + " /Length2 0 /Length3 0", data);
        document = test::openPdf(pdf.text());
        Dict* resources = document->getCatalog()->getPage(1)->getResourceDict();
        GfxResources fonts(document->getXRef(), resources, nullptr);
        loaded = fonts.lookupFont("F1");
        return loaded ? woxPDFFontFacts::read(loaded.get(), document->getXRef()) : woxPDFFontFacts{};
    }

    std::unique_ptr<PDFDoc> document;
    std::shared_ptr<GfxFont> loaded;
};

TEST_F(FontFacts, DifferencesOverABaseEncodingKeepTheBaseAndFlagTheirCodes) {
    const woxPDFFontFacts facts = factsOf(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding "
        "/Differences [32 /space 128 /Euro 300 /A] >> /FirstChar 32 /LastChar 32 /Widths [278] >>");
    EXPECT_TRUE(facts.customEncoding);
    EXPECT_TRUE(facts.widthArrayExists);
    EXPECT_EQ(facts.baseEncodingName, "WinAnsi");
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // A code beyond 255 flags nothing.
        EXPECT_EQ(facts.customEncodingFlag[code], code == 32 || code == 128 ? 1 : 0);
    }
}

TEST_F(FontFacts, NamesTheBaseEncodingByWhereItCameFrom) {
    struct Case {
        const char* font;
        const char* base;
    };
    const Case cases[] = {
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [65 /B] >> >>", "Standard"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /MacRomanEncoding >>", "MacRoman"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>", "zapfDingbats"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>", "Symbol"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial >>", "WinAnsi"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding << /Differences [65 /B] >> >>", "WinAnsi"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding << /BaseEncoding /MacRomanEncoding "
         "/Differences [65 /B] >> >>",
         "MacRoman"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.font);
        EXPECT_EQ(factsOf(test.font).baseEncodingName, test.base);
    }
}

TEST_F(FontFacts, CallsAFontFilesOwnEncodingStandardOnlyWhenItIsTheStandardOne) {
    struct Case {
        const char* file;
        const char* encoding;
        const char* base;
    };
    constexpr const char* kStandard = "NimbusSans-Regular.t1";
    constexpr const char* kSymbols = "StandardSymbolsPS.t1";
    const Case cases[] = {
        {kStandard, "", "Standard"},
        {kSymbols, "", "Built-in"},
        // Under differences the base is still the file's, whether the codes they leave tell it or not.
        {kStandard, "/Encoding << /Differences [65 /B] >>", "Standard"},
        {kSymbols, "/Encoding << /Differences [65 /B] >>", "Built-in"},
        {kStandard, "/Encoding << /Differences [0 /A /B /C /D 32 /B 65 /space /exclam] >>", "Standard"},
        // A base named stands over the file's own, unless the library does not know the name.
        {kSymbols, "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /B] >>", "WinAnsi"},
        {kSymbols, "/Encoding << /BaseEncoding /MacRomanEncoding /Differences [65 /B] >>", "MacRoman"},
        {kStandard, "/Encoding << /BaseEncoding /NoSuchEncoding /Differences [65 /B] >>", "Standard"},
        {kSymbols, "/Encoding << /BaseEncoding /NoSuchEncoding /Differences [65 /B] >>", "Built-in"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.file) + " " + test.encoding);
        const woxPDFFontFacts facts = embeddedType1(test.file, test.encoding);
        EXPECT_EQ(facts.customEncoding, *test.encoding != '\0');
        EXPECT_EQ(facts.baseEncodingName, test.base);
    }
}

/// The sorts of the text encoding that the facts name, by their names, and whether the font's Unicode values tell.
std::string sortsOf(const woxPDFFontFacts& facts) {
    const woxPDFTextEncoding& encoding = facts.textEncoding;
    std::string sorts;
    for (const auto& [is, name] :
         {std::pair{encoding.standard, "standard"}, std::pair{encoding.symbolic, "symbolic"},
          std::pair{encoding.latin, "latin"}, std::pair{encoding.cidIdentity, "identity"},
          std::pair{encoding.builtIn, "built-in"}, std::pair{facts.unicodeValues, "unicode"}}) {
        if (!is) continue;
        if (!sorts.empty()) sorts += ' ';
        sorts += name;
    }
    return sorts;
}

// Text asks at every string how to take the encoding, so the facts answer once for the font.
TEST_F(FontFacts, SortTheEncodingThatTextGoesBy) {
    const std::string identity =
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Cid /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Identity) /Supplement 0 >> >>";
    struct Case {
        const char* font;
        std::vector<std::string> more;
        const char* name;
        const char* sorts;
    };
    const Case cases[] = {
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", {}, "AdobeStandard", "standard latin unicode"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /MacRomanEncoding >>",
         {},
         "MacRoman",
         "standard latin unicode"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>", {}, "zapfDingbats", "standard symbolic"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial >>", {}, "Built-in", "built-in unicode"},
        {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs << >> /Encoding "
         "<< /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] >>",
         {},
         "(none)",
         "unicode"},
        // The library makes the values of an identity collection up.
        {"<< /Type /Font /Subtype /Type0 /BaseFont /Cid /Encoding /Identity-H /DescendantFonts [5 0 R] >>",
         {identity},
         "Identity-H",
         "identity"},
        {"<< /Type /Font /Subtype /Type0 /BaseFont /Cid /Encoding /Identity-V /DescendantFonts [5 0 R] /ToUnicode 6 0 "
         "R >>",
         {identity, "<< /Length 0 >>\nstream\n\nendstream"},
         "Identity-V",
         "identity unicode"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.font);
        const woxPDFFontFacts facts = factsOf(test.font, test.more);
        ASSERT_TRUE(loaded);
        const char* name = fontEncodingName(loaded.get(), facts);
        EXPECT_STREQ(name ? name : "(none)", test.name);
        EXPECT_EQ(sortsOf(facts), test.sorts);
    }
}

TEST_F(FontFacts, GivesTheWidthsOfACIDFontInTheOrderOfTheirCodes) {
    const woxPDFFontFacts facts =
        factsOf("<< /Type /Font /Subtype /Type0 /BaseFont /Cid /Encoding /Identity-H /DescendantFonts [5 0 R] >>",
                {"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Cid /CIDSystemInfo << /Registry (Adobe) /Ordering "
                 "(Identity) /Supplement 0 >> /DW 800 /W [40 [600 650] 3 10 500 20 [700]] >>"});
    EXPECT_TRUE(facts.widthArrayExists);
    EXPECT_EQ(facts.cMapName, "Identity-H");
    EXPECT_DOUBLE_EQ(facts.defaultWidth, 800);
    std::vector<std::string> ranges;
    for (const woxCIDWidthException& range : facts.widths) {
        ranges.push_back(std::to_string(range.first) + "-" + std::to_string(range.last) + ":" +
                         std::to_string(static_cast<int>(range.width)));
    }
    EXPECT_THAT(ranges, ::testing::ElementsAre("3-10:500", "20-20:700", "40-40:600", "41-41:650"));
}

// Each statement of a joined spool brings font objects of its own: the cache keeps only the fonts of the pages being
// drawn, and reads a font met again as it did the first time.
TEST_F(FontFacts, TheCacheKeepsTheFontsOfThePageBeforeAndReadsAForgottenFontAlike) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [65 /B] >> >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /MacRomanEncoding >>");
    document = test::openPdf(pdf.text());
    ASSERT_TRUE(document->isOk());
    GfxResources fonts(document->getXRef(), document->getCatalog()->getPage(1)->getResourceDict(), nullptr);
    const std::shared_ptr<GfxFont> first = fonts.lookupFont("F1");
    const std::shared_ptr<GfxFont> second = fonts.lookupFont("F2");
    ASSERT_TRUE(first && second);
    XRef* xref = document->getXRef();

    woxPDFFontFactsCache few;
    few.get(first.get(), xref);
    few.beginPage();
    few.beginPage();
    EXPECT_EQ(few.size(), 1U) << "a document of few fonts keeps them, to come back after a page without them";

    woxPDFFontFactsCache cache(0);
    const woxPDFFontFacts& kept = cache.get(first.get(), xref);
    ASSERT_TRUE(kept.customEncoding);
    EXPECT_EQ(cache.get(second.get(), xref).baseEncodingName, "MacRoman");
    cache.beginPage();
    EXPECT_EQ(&cache.get(first.get(), xref), &kept) << "asked for again on the next page, so kept";
    EXPECT_EQ(cache.size(), 2U) << "the page before asked for both";
    cache.beginPage();
    EXPECT_EQ(cache.size(), 1U) << "the page before asked for the first only";
    cache.beginPage();
    EXPECT_EQ(cache.size(), 0U);

    const woxPDFFontFacts& again = cache.get(first.get(), xref);
    EXPECT_TRUE(again.customEncoding);
    EXPECT_EQ(again.customEncodingFlag[65], 1);
    EXPECT_EQ(again.baseEncodingName, woxPDFFontFacts::read(first.get(), xref).baseEncodingName);
    EXPECT_EQ(cache.get(second.get(), xref).baseEncodingName, "MacRoman");
}

TEST_F(FontFacts, ReportsAToUnicodeStreamEvenWhenItDoesNotParse) {
    const woxPDFFontFacts facts = factsOf("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 5 0 R >>",
                                          {"<< /Length 9 >>\nstream\nnot a map\nendstream"});
    EXPECT_TRUE(facts.unicodeTable);
    EXPECT_FALSE(facts.customEncoding);
}

}  // namespace
