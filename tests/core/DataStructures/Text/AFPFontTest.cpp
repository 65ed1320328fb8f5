#include <filesystem>

#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "tests/core/DataStructures/Text/TextTest.h"
#include "tests/support/LiveHeap.h"

namespace test {
namespace {

using namespace de::tarn::ips;
using AFPFont = TextTest;

TEST_F(AFPFont, KeepsAttributesOnlyWhereItsRepresentationCan) {
    woxAFPFont font(WOX_RT_TYPE3);
    EXPECT_EQ(messageThrownBy([&] { font.getHeight(); }), "E008: AFP font representation object is null.");
    font.setCharacterSetName("C0H20000");
    EXPECT_STREQ(font.getCharacterSetName(), "C0H20000");

    font.setIPFontRepresentation(std::make_unique<woxType3FontRepresentation>());
    font.setCharacterSetName("C0H20000");
    font.setAfpFontName("F1");
    EXPECT_EQ(font.getCharacterSetName(), nullptr);
    EXPECT_STREQ(font.getIPFontRepresentation()->getName(), "F1");
}

TEST_F(AFPFont, TakesAStandardNameOnlyForOutputsThatNeedNotEmbed) {
    for (const auto& [format, name] :
         {std::pair{OutputFormat::PDF, "Times-Roman"}, {OutputFormat::PDFA, "Times New Roman"}}) {
        // The settings given decide, not the pool's.
        theIni().setOutputFormat(format == OutputFormat::PDF ? OutputFormat::PDFA : OutputFormat::PDF);
        woxIni settings;
        settings.setOutputFormat(format);
        woxAFPFont font("C0N400B0", nullptr);
        woxAFPFont::fillAttrUsingName(&font, settings);
        EXPECT_STREQ(font.getAfpFontName(), name);
        EXPECT_EQ(font.getOriginalFontHeight(), 120);
    }
}

TEST_F(AFPFont, FindsItsCharacterSetAgainWhenThatChanges) {
    EXPECT_EQ(codedFont->getCharacterSetFont(), characterSet);
    woxAFPFont& other = add(std::make_unique<woxAFPFont>("C0N20000", nullptr));
    EXPECT_EQ(codedFont->getCharacterSetFont(), characterSet);
    codedFont->setCharacterSetName("C0N20000");
    EXPECT_EQ(codedFont->getCharacterSetFont(), &other);

    theResources().remove(&other);
    EXPECT_STREQ(codedFont->getCharacterSetFont()->getName(), "C0N20000");
    EXPECT_EQ(codedFont->getCharacterSetFont(), theResources().getResource("C0N20000", woxRes::ResType::Font));
}

TEST_F(AFPFont, HasOnePhysicalEntryForEachWholeSize) {
    const auto set = [&](float size, const char* name) {
        pdfFont.setPhysicalFileName(size, "", name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {});
    };
    set(10.2f, "C0FIRST");
    set(10.7f, "C0SECOND");
    ASSERT_EQ(pdfFont.getPhysicalFileNameList().size(), 1u);
    EXPECT_STREQ(pdfFont.getPhysicalFileName(10)->characterSetName.get(), "C0SECOND");
    EXPECT_FALSE(pdfFont.getPhysicalFileName(10)->codedFontName);
    EXPECT_EQ(pdfFont.getPhysicalFileName(11), nullptr);
    pdfFont.setFontType(FONT_TYPE::Type3);
    EXPECT_NE(pdfFont.getPhysicalFileName(11), nullptr);
}

TEST_F(AFPFont, AnUnknownCodeKeepsItsPlaceAmongTheGlyphs) {
    EXPECT_TRUE(pdfFont.getTextGID(asBytes("A")).empty());
    pdfResource().addEncodingTableResource(std::make_unique<EncodingTableResource>(0));
    auto table = std::make_unique<EncodingTableResource>(100);
    table->setBaseEnconding("ansi");
    table->setInfo(1, nullptr, 0x0102, false);
    table->setInfo(3, "c", 0x0304, false);
    EXPECT_EQ(table->setInfo(100, "beyond", 1, false), -1);
    pdfResource().addEncodingTableResource(std::move(table));

    const woxBytes glyphs = {1, 2, 0, 0, 3, 4};
    EXPECT_EQ(pdfFont.getTextGID(woxBytes{1, 200, 3}), glyphs);
    EXPECT_EQ(pdfFont.getTextGIDFromCID(woxBytes{0, 1, 0, 2, 0, 3}), glyphs);
    EXPECT_EQ(pdfFont.getEncodingTableResource("other")->getEncondingTableLength(), 0);
}

TEST(EncodingTable, TellsTheBytesThatTheFontsOwnEncodingDefinesAsItsEntriesDo) {
    EncodingTableResource table(512);
    EXPECT_FALSE(table.hasCustomBytes());
    // A code beyond a byte is no byte of a shown string.
    table.setInfo(300, "beyond", 1, true);
    EXPECT_FALSE(table.hasCustomBytes());
    table.setInfo(5, "five", 2, true);
    table.setInfo(7, "seven", 3, true);
    table.setInfo(7, "seven", 3, false);
    EXPECT_TRUE(table.hasCustomBytes());
    for (const unsigned code : {0u, 5u, 7u, 255u}) {
        EXPECT_EQ(table.isCustomByte(static_cast<unsigned char>(code)),
                  table.getEntry(code) && table.getEntry(code)->custom)
            << code;
    }
    table.setInfo(5, "five", 2, false);
    EXPECT_FALSE(table.hasCustomBytes());
}

// Every font of an input keeps its encoding to the end of the run, and a CID font's has an entry for each glyph.
TEST(EncodingTable, KeepsEachEntryAndItsNameInLittleRoom) {
    const auto held = [](int length, const char* prefix) {
        const size_t before = liveHeapBytes();
        auto table = std::make_unique<EncodingTableResource>(length);
        for (int code = 0; code < length; ++code) {
            const std::string name = prefix ? prefix + std::to_string(code) : std::string();
            table->setInfo(static_cast<uint32_t>(code), prefix ? name.c_str() : nullptr,
                           static_cast<uint16_t>(code + 1), false);
        }
        const size_t bytes = liveHeapBytes() - before;
        for (const int code : {0, length / 2, length - 1}) {
            const _EncTable* entry = table->getEntry(static_cast<uint32_t>(code));
            EXPECT_TRUE(entry && entry->code == static_cast<uint32_t>(code) && entry->glyphIndex == code + 1) << code;
            if (entry) {
                EXPECT_EQ(entry->glyphName, prefix ? prefix + std::to_string(code) : "") << code;
            }
        }
        return bytes;
    };
    // Names as simple fonts give them, one of them longer than a string holds in place.
    EXPECT_LT(held(256, "g"), size_t{10} << 10);
    EXPECT_LT(held(256, "uniE000.alternate"), size_t{16} << 10);
    EXPECT_LT(held(4096, nullptr), size_t{40} * 4096);
}

TEST_F(AFPFont, TakesItsTemporaryFilesWithIt) {
    const std::string files[] = {dir.write("a.pfm", "x"), dir.write("a.pfb", "x"), dir.write("b.ttf", "x")};
    {
        woxAFPFont font;
        font.addOFFilename((files[0] + "|" + files[1]).c_str());
        auto glyphs = std::make_unique<FileGlyphCollection>();
        glyphs->setFilename(files[2].c_str());
        glyphs->setDeleteFile(true);
        font.setFontResource(std::make_unique<FontResource>());
        font.getFontResource()->setGlyphCollection(std::move(glyphs));
    }
    for (const std::string& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

TEST_F(AFPFont, ListsItself) {
    codedFont->setAfpFontName("Helvetica");
    codedFont->addAliasName("Arial", "arial.pfb");
    codedFont->addAliasName("Swiss", nullptr);
    const std::string line = "\r\n" + std::string(28, ' ');
    EXPECT_EQ(codedFont->toString({}),
              "\r\n       X0ABC(*)     No      CHS=C0H20000 (Found=No)" + line + "CDP=T1V10500 (Found=No)" + line +
                  "TypeFaceName=NULL" + line + "FGID=NULL" + line +
                  "PresentationAttributes=(Height=-1 Width=-1 Resolution=0 Rotation=0)" + line +
                  "Flags=(OutlineFont=No Bold=No Italic=No Underline=No StrikeOver=No Light=No)" + line +
                  "Filled from mapping def=No" + line + "AliasNameList=(Helvetica=Arial:arial.pfb,Swiss)\r\n\r\n");
}

TEST(FontHeader, LooksWidthsUpAsItsKindAsks) {
    FontHeader header;
    header.setWidthExcept({_WidthExcept{1, 10, 500}, _WidthExcept{20, 30, 600}});
    EXPECT_EQ(header.getWidthExcept(5), 0);
    header.setFontType(FONT_TYPE::CIDWithRanges);
    for (const auto& [code, width] : {std::pair{0, 0}, {1, 500}, {10, 500}, {15, 0}, {20, 600}, {31, 0}}) {
        EXPECT_EQ(header.getWidthExcept(code), width) << code;
    }
    // A character id in no range has the default width, which the ranges of the digits often leave to it.
    header.setDefaultWidth(587);
    for (const auto& [code, width] : {std::pair{0, 587}, {10, 500}, {15, 587}, {31, 587}}) {
        EXPECT_EQ(header.getWidthExcept(code), width) << code;
    }

    header.setFontType(FONT_TYPE::TrueType);
    header.setWidthExcept({std::nullopt, _WidthExcept{1, 1, 250}});
    for (const auto& [code, width] : {std::pair{0, -1}, {1, 250}, {2, 0}})
        EXPECT_EQ(header.getWidthExcept(code), width);
}

TEST(FontHeader, TheFirstRotationGivenAlsoServesUpright) {
    FontHeader header;
    header.setMaxAscender(ORIENTATION::Deg180, 900);
    header.setMaxAscender(ORIENTATION::Deg90, 800);
    EXPECT_EQ(header.getMaxAscender(ORIENTATION::Deg0), 900);
    EXPECT_EQ(header.getMaxAscender(ORIENTATION::Deg270), OrientedValue::kNotSet);
}

}  // namespace
}  // namespace test
