#include <Catalog.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxPDFFontStore.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"

namespace {

using ::testing::HasSubstr;
using ::testing::NotNull;

constexpr const char* kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
constexpr const char* kCourier = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>";

/// Pages that each show a word in the fonts that their resources name: objects 5 and 6 are Helvetica and Courier,
/// and each page gives the inside of its /Font dictionary.
std::string pagesWithFonts(const std::vector<std::string>& fontDicts) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    const int first = 7;
    for (size_t i = 0; i < fontDicts.size(); ++i) kids += std::to_string(first + 2 * static_cast<int>(i)) + " 0 R ";
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(fontDicts.size()) + " >>");
    pdf.add("<< >>");
    pdf.add("<< >>");
    pdf.add(kHelvetica);
    pdf.add(kCourier);
    for (size_t i = 0; i < fontDicts.size(); ++i) {
        const int content = pdf.next() + 1;
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(content) +
                " 0 R /Resources << /Font << " + fontDicts[i] + " >> >> >>");
        pdf.addStream("", "BT /F1 24 Tf 72 700 Td (Page" + std::to_string(i + 1) + ") Tj ET");
    }
    return pdf.text();
}

/// The library builds fonts with its global settings.
class FontStore : public ::testing::Test {
protected:
    FontStore() {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    }
    ~FontStore() override { globalParams.reset(); }
};

std::unique_ptr<PDFDoc> openInMemory(const std::string& text) {
    return std::make_unique<PDFDoc>(new MemStream(text.data(), 0, static_cast<Goffset>(text.size()), Object(objNull)));
}

/// The fonts that the store gives for the /Font dictionary of a page.
std::vector<std::shared_ptr<GfxFont>> fontsOfPage(woxPDFFontStore& store, PDFDoc& document, int page) {
    Object fonts = document.getCatalog()->getPage(page)->getResourceDict()->lookup("Font");
    return store.fontsOf(document.getXRef(), fonts.getDict());
}

TEST_F(FontStore, BuildsAFontOnceForAllThePagesThatShareIt) {
    const std::string text = pagesWithFonts({"/F1 5 0 R /F2 6 0 R", "/F1 5 0 R", "/F2 5 0 R"});
    const std::unique_ptr<PDFDoc> document = openInMemory(text);
    ASSERT_TRUE(document->isOk());
    woxPDFFontStore store;
    store.useDocument(document.get());

    const auto first = fontsOfPage(store, *document, 1);
    ASSERT_EQ(first.size(), 2U);
    ASSERT_THAT(first[0], NotNull());
    EXPECT_EQ(first[0]->getName().value_or(""), "Helvetica");
    EXPECT_EQ(first[1]->getName().value_or(""), "Courier");
    const auto second = fontsOfPage(store, *document, 2);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0], first[0]);
    // The library knows a font by the name the resources give it too, so another name is another font.
    const auto third = fontsOfPage(store, *document, 3);
    ASSERT_EQ(third.size(), 1U);
    EXPECT_NE(third[0], first[0]);
    EXPECT_TRUE(third[0]->matches("F2"));
    EXPECT_EQ(store.size(), 3U);
}

TEST_F(FontStore, LeavesToTheLibraryWhatItCannotKeepByObject) {
    const std::string text = pagesWithFonts({"/F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> /F2 5 0 R",
                                             "/F1 5 0 R /F2 99 0 R", "/F1 5 0 R /F2 3 0 R"});
    const std::unique_ptr<PDFDoc> document = openInMemory(text);
    ASSERT_TRUE(document->isOk());
    woxPDFFontStore store;
    store.useDocument(document.get());
    EXPECT_TRUE(fontsOfPage(store, *document, 1).empty()) << "a font written into the resources";
    EXPECT_TRUE(fontsOfPage(store, *document, 2).empty()) << "a font that is not in the file";
    // A dictionary that is no font is built as the library's own resources build it.
    const auto third = fontsOfPage(store, *document, 3);
    ASSERT_EQ(third.size(), 2U);
    EXPECT_THAT(third[0], NotNull());
    GfxResources library(document->getXRef(), document->getCatalog()->getPage(3)->getResourceDict(), nullptr);
    EXPECT_EQ(third[1] == nullptr, library.lookupFont("F2") == nullptr);
}

TEST_F(FontStore, ForgetsTheFontsOfAnotherDocumentAndKeepsNoMoreThanItsBound) {
    const std::string text = pagesWithFonts({"/F1 5 0 R"});
    const std::unique_ptr<PDFDoc> one = openInMemory(text);
    const std::unique_ptr<PDFDoc> other = openInMemory(text);
    woxPDFFontStore store;
    store.useDocument(one.get());
    const auto fromOne = fontsOfPage(store, *one, 1);
    store.useDocument(other.get());
    EXPECT_EQ(store.size(), 0U);
    const auto fromOther = fontsOfPage(store, *other, 1);
    ASSERT_EQ(fromOther.size(), 1U);
    EXPECT_NE(fromOther[0], fromOne[0]);

    // Many names for one font: the least recently used go beyond the bound, the one just used stays.
    std::string names;
    for (size_t i = 0; i < woxPDFFontStore::kKeptFonts + 20; ++i) names += "/N" + std::to_string(i) + " 5 0 R ";
    const std::string last = "/N" + std::to_string(woxPDFFontStore::kKeptFonts + 19);
    std::string newNames;
    for (size_t i = 0; i < woxPDFFontStore::kKeptFonts; ++i) newNames += "/M" + std::to_string(i) + " 5 0 R ";
    const std::string many = pagesWithFonts({names, "/N0 5 0 R", last + " 5 0 R", newNames + last + " 5 0 R"});
    const std::unique_ptr<PDFDoc> manyNames = openInMemory(many);
    store.useDocument(manyNames.get());
    const auto all = fontsOfPage(store, *manyNames, 1);
    EXPECT_EQ(store.size(), woxPDFFontStore::kKeptFonts);
    EXPECT_NE(fontsOfPage(store, *manyNames, 2)[0], all[0]);
    EXPECT_EQ(fontsOfPage(store, *manyNames, 3)[0], all.back());
    // A font kept when the dictionary is looked at, and dropped for the fonts built before it, is built again.
    const auto dropped = fontsOfPage(store, *manyNames, 4);
    ASSERT_EQ(dropped.size(), woxPDFFontStore::kKeptFonts + 1);
    ASSERT_THAT(dropped.back(), NotNull());
    EXPECT_TRUE(dropped.back()->matches(last.substr(1).c_str()));
    EXPECT_NE(dropped.back(), all.back());
}

// A font dictionary read ahead for a page is what its font is built from and what its facts are read from, but only
// in its own document: the same object of another names another font.
TEST_F(FontStore, TakesTheDictionariesReadAheadOfItsOwnDocumentOnly) {
    const std::string text = pagesWithFonts({"/F1 5 0 R"});
    const std::unique_ptr<PDFDoc> one = openInMemory(text);
    const std::unique_ptr<PDFDoc> other = openInMemory(text);
    const Ref helvetica{5, 0};
    const auto courierOf = [](PDFDoc& document) {
        std::vector<std::pair<Ref, Object>> fonts;
        fonts.emplace_back(Ref{5, 0}, document.getXRef()->fetch(Ref{6, 0}));
        return fonts;
    };
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "its own document" : "another document");
        woxPDFFontStore store;
        store.useDocument(one.get());
        store.readAhead(own ? one.get() : other.get(), courierOf(own ? *one : *other));
        const auto fonts = fontsOfPage(store, *one, 1);
        ASSERT_EQ(fonts.size(), 1U);
        ASSERT_THAT(fonts[0], NotNull());
        EXPECT_EQ(fonts[0]->getName().value_or(""), own ? "Courier" : "Helvetica");
        const Object kept = store.dictOf(one.get(), helvetica);
        ASSERT_TRUE(kept.isDict());
        EXPECT_TRUE(kept.dictLookup("BaseFont").isName(own ? "Courier" : "Helvetica"));
        EXPECT_TRUE(store.dictOf(other.get(), helvetica).isNone());
    }
}

// The store hands the library an embedded program inflated in one call while it builds the font. The library reads
// the program's type from the stored dictionary, and a program it reads otherwise (here one that is not compressed)
// it reads as stored; either way it builds the font from the same bytes, and no program stays held once it has.
// The program it inflated is kept for the font's set-up, which writes it out, and the font's descriptor as read for
// what the set-up reads of it, until the page's fonts are set up.
TEST_F(FontStore, BuildsAFontFromItsEmbeddedProgramAsStoredAndHoldsNoProgramAfter) {
    const std::string program = test::readFile(test::programPath("extfont/StandardSymbolsPS.otf"));
    struct Case {
        const char* name;
        std::string stream;
        bool inflated;
    };
    const Case cases[] = {
        {"compressed", test::pdfStream("/Subtype /OpenType /Filter /FlateDecode", test::deflated(program)), true},
        {"as it is", test::pdfStream("/Subtype /OpenType", program), false},
    };
    for (const Case& stored : cases) {
        SCOPED_TRACE(stored.name);
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> >>");
        pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Symbols /FontDescriptor 5 0 R >>");
        pdf.add(
            "<< /Type /FontDescriptor /FontName /Symbols /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
            "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile3 6 0 R >>");
        pdf.add(stored.stream);
        const std::string text = pdf.text();
        const std::unique_ptr<PDFDoc> document = openInMemory(text);
        woxPDFFontStore store;
        store.useDocument(document.get());
        const auto fonts = fontsOfPage(store, *document, 1);
        ASSERT_EQ(fonts.size(), 1U);
        ASSERT_THAT(fonts[0], NotNull());
        EXPECT_EQ(fonts[0]->getType(), fontType1COT);
        Ref embedded;
        ASSERT_TRUE(fonts[0]->getEmbeddedFontID(&embedded));
        EXPECT_EQ(embedded, (Ref{6, 0}));
        EXPECT_TRUE(document->getXRef()->getEntry(6)->obj.isNull());
        const std::optional<std::vector<unsigned char>> read = fonts[0]->readEmbFontFile(document->getXRef());
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(std::string(read->begin(), read->end()) == program);

        const woxPDFFontStore::InflatedProgram* kept = store.inflatedProgram(embedded);
        ASSERT_EQ(kept != nullptr, stored.inflated);
        if (kept) {
            EXPECT_TRUE(std::string(kept->bytes.begin(), kept->bytes.end()) == program);
            EXPECT_TRUE(std::string(kept->stored.begin(), kept->stored.end()) == test::deflated(program));
        }
        EXPECT_EQ(store.inflatedProgram(Ref{5, 0}), nullptr);
        EXPECT_TRUE(document->getXRef()->getEntry(5)->obj.isDict("FontDescriptor"));
        store.letGoOfFontSetUp();
        EXPECT_EQ(store.inflatedProgram(embedded), nullptr);
        EXPECT_TRUE(document->getXRef()->getEntry(5)->obj.isNull());
    }
}

// Pages that share their fonts are drawn with them on every road, as when each page built its own.
TEST(SharedFonts, AreConvertedOnEveryRoadWithEveryPageThatUsesThem) {
    const std::string pdf = pagesWithFonts({"/F1 5 0 R /F2 6 0 R", "/F1 6 0 R", "/F1 5 0 R"});
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-c"}, {"-AFP"}, {"-ASCII"}, {"-TIFF", "-G4", "-pr:100"}}) {
        SCOPED_TRACE(road.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf, road, "shared.pdf");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        if (road.front() == "-c") {
            const std::string text = test::outputOf({"pdftotext", converter.onlyOutput(), "-"});
            for (const char* word : {"Page1", "Page2", "Page3"}) EXPECT_THAT(text, HasSubstr(word));
            const std::string fonts = test::outputOf({"pdffonts", converter.onlyOutput()});
            EXPECT_THAT(fonts, HasSubstr("Helvetica"));
            EXPECT_THAT(fonts, HasSubstr("Courier"));
        }
    }
}

}  // namespace
