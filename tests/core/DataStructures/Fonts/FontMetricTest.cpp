#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Base/woxIni.h"
#include "core/Builder/QFM/woxQFMVisitor.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCharacterMap.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxTarnFontMetric.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/Parser/AFPParser/Resources/woxQFMParser.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;

constexpr size_t kHeaderEnd = 328;
constexpr size_t kBlock = 8192;
constexpr int kCodePointA = 0xC1;
constexpr int kCodePointB = 0xC2;

void name(_woxCharacterMap& entry, const char* glyph, int16_t width = 0) {
    std::strncpy(entry.name, glyph, sizeof entry.name - 1);
    entry.width = width;
}

uint16_t widthAt(const std::string& file, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(file[offset]) | static_cast<uint8_t>(file[offset + 1]) << 8);
}

int32_t countIn(const std::string& file) {
    int32_t count = 0;
    std::memcpy(&count, file.data() + 16 + 308, sizeof count);
    return count;
}

class FontMetric : public test::PoolTest {
protected:
    FontMetric() {
        theIni().setQFMFontPath(dir.path().c_str());
        font.setCharacterSetName("C0H200A0");
        font.setFontTypeFaceName("Helvetica");
        font.setFGIDName("230400001");
        font.setFontWeight("MED");
        font.setHeight(110);
        font.setFontResolution(240);
        // The character set holds A before B; a second "LA010000" later in the set wins.
        name(rotation0[0], "LA010000", 111);
        name(rotation0[1], "LB010000", 122);
        name(rotation0[2], "LA010000", 133);
        name(rotation90[0], "LA010000", 211);
        name(rotation90[1], "LB010000", 222);
        name(rotation90[2], "LA010000", 233);
        font.setCharacterMap(rotation0.data(), woxOrientation::Deg0);
        font.setCharacterMap(rotation90.data(), woxOrientation::Deg90);
    }

    /// A code page that places A and B where EBCDIC has them, written in the given case.
    std::unique_ptr<woxCodePage> codePage(const char* codePageName, bool lowerCase = false) {
        auto page = std::make_unique<woxCodePage>();
        page->setName(codePageName);
        auto& map = codePageMaps.emplace_back(std::make_unique<woxCharacterMapTable>());
        name((*map)[kCodePointA], lowerCase ? "la010000" : "LA010000");
        name((*map)[kCodePointB], "LB010000");
        page->setCharacterMap(map->data());
        return page;
    }

    woxAFPFont font{"C0H200A0", nullptr};
    woxCharacterMapTable rotation0;
    woxCharacterMapTable rotation90;
    std::vector<std::unique_ptr<woxCharacterMapTable>> codePageMaps;
};

TEST_F(FontMetric, WritesOneFileForTwoCodePagesAndReadsItBack) {
    ASSERT_EQ(font.checkAndWriteQFM("C?H200A0", codePage("T1V10500").get(), nullptr, theIni()), 0);
    ASSERT_EQ(font.checkAndWriteQFM("C?H200A0", codePage("T1V10037", true).get(), nullptr, theIni()), 0);

    const std::string file = test::readFile(dir / "C0H200A0.qfm");
    ASSERT_EQ(file.size(), 328 + 2 * 9 + 2 * kBlock);
    EXPECT_EQ(file.substr(0, 9), std::string("WOX V1.0\0", 9));
    EXPECT_EQ(countIn(file), 2);
    EXPECT_EQ(file.substr(kHeaderEnd, 9), std::string("T1V10500\0", 9));
    EXPECT_EQ(file.substr(16 + 156, 9), std::string("C0H200A0\0", 9));
    EXPECT_EQ(file.substr(16 + 244, 8), "23040000") << "the group id fills its field";
    const size_t blocks = kHeaderEnd + 2 * 9;
    EXPECT_EQ(widthAt(file, blocks + 2 * kCodePointA), 133);
    EXPECT_EQ(widthAt(file, blocks + 2 * kCodePointB), 122);
    EXPECT_EQ(widthAt(file, blocks + 2 * (1024 + kCodePointA)), 233) << "90 degrees";
    EXPECT_EQ(widthAt(file, blocks + 2 * (2048 + kCodePointA)), 133) << "180 degrees from 0";
    EXPECT_EQ(widthAt(file, blocks + 2 * (3072 + kCodePointB)), 222) << "270 degrees from 90";
    EXPECT_EQ(widthAt(file, blocks + kBlock + 2 * kCodePointA), 133) << "the names match ignoring case";
    EXPECT_EQ(font.getCharacterWidth(woxOrientation::Deg90)[kCodePointB], 222);
    EXPECT_TRUE(font.doesFontMetricExist());

    std::unique_ptr<woxTarnFontMetric> read = woxQFMParser(theIni()).parse("C1H200A0");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getVersionNumber(), 1.0F);
    EXPECT_EQ(read->getCharacterSetName(), "C0H200A0");
    EXPECT_TRUE(read->doesCodePageExist("t1v10037"));
    const _woxCharWidthArray* second = read->getCharWidthArray("T1V10037");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, read->getCharWidthArray(1));
    EXPECT_EQ(second->getCharWidthArray(1)[kCodePointA], 233);
    EXPECT_EQ(read->getCharWidthArray("DEFAULT"), nullptr);
}

TEST_F(FontMetric, ReusesTheWidthsOfAKnownCodePage) {
    ASSERT_EQ(font.checkAndWriteQFM("C0H200A0", codePage("T1V10500").get(), nullptr, theIni()), 0);
    woxAFPFont other("C0H200A0", nullptr);
    ASSERT_EQ(other.checkAndWriteQFM("C0H200A0", codePage("T1V10500").get(), nullptr, theIni()), 0);
    EXPECT_EQ(other.getCharacterWidth(woxOrientation::Deg0)[kCodePointA], 133);
    EXPECT_EQ(other.getFontMetricRef(), font.getFontMetricRef());
    EXPECT_EQ(countIn(test::readFile(dir / "C0H200A0.qfm")), 1);
}

TEST_F(FontMetric, LongNamesUnderTheLaterVersion) {
    theIni().setWOXNOP(true);
    std::unique_ptr<woxCodePage> page = codePage("T1V10500");
    page->setPhysicalName("LATIN1-EBCDIC-CODE-PAGE");
    ASSERT_EQ(font.checkAndWriteQFM("HELVETICA-ROMAN", page.get(), "WOX V1.1", theIni()), 0);

    const std::string file = test::readFile(dir / "HELVETICA-ROMAN.qfm");
    ASSERT_EQ(file.size(), kHeaderEnd + 64 + kBlock);
    EXPECT_EQ(file.substr(kHeaderEnd, 24), std::string("LATIN1-EBCDIC-CODE-PAGE\0", 24));
    std::unique_ptr<woxTarnFontMetric> read = woxQFMParser(theIni()).parse("HELVETICA-ROMAN");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getVersionNumber(), 1.1F);
    EXPECT_NE(read->getCharWidthArray("latin1-ebcdic-code-page"), nullptr);
}

TEST_F(FontMetric, RejectsWhatCannotBeWritten) {
    EXPECT_EQ(font.checkAndWriteQFM(nullptr, codePage("T1V10500").get(), nullptr, theIni()), -1);
    EXPECT_EQ(font.checkAndWriteQFM("C0H200A0", nullptr, nullptr, theIni()), -1);
    EXPECT_EQ(font.checkAndWriteQFM("C0H200A0", std::make_unique<woxCodePage>().get(), nullptr, theIni()), -2);

    woxQFMVisitor visitor(theIni());
    EXPECT_EQ(visitor.open("../x"), woxQFMVisitor::UnusableName);
    EXPECT_EQ(visitor.write(nullptr), woxQFMVisitor::NoRecord);
    woxTarnFontMetric metric;
    metric.setName("C0X");
    EXPECT_EQ(visitor.write(&metric), woxQFMVisitor::NoHeader);
    metric.setHeader(std::make_unique<_woxFontMetricHeader>());
    EXPECT_EQ(visitor.write(&metric), woxQFMVisitor::NoCodePages);
    metric.addMappedCodePageName("T1V10500");
    EXPECT_EQ(visitor.write(&metric), woxQFMVisitor::NoWidths);
    metric.addCharWidthArray(std::make_unique<_woxCharWidthArray>());
    EXPECT_EQ(visitor.write(&metric), woxQFMVisitor::Written) << "a record of no version has no names";
    EXPECT_EQ(test::readFile(dir / "C0X.qfm").size(), kHeaderEnd + kBlock);

    theIni().setQFMFontPath((dir / "missing").c_str());
    EXPECT_EQ(visitor.write(&metric), woxQFMVisitor::NotOpened);
    EXPECT_THAT(console.take(), HasSubstr("Error! Unable to open QFM file"));
}

TEST_F(FontMetric, AFailedWriteRaisesE075AndLeavesNoFile) {
    ASSERT_TRUE(std::filesystem::exists("/dev/full")) << "the test needs the device that is always full";
    std::filesystem::create_symlink("/dev/full", dir / "C0FULL.qfm");
    woxTarnFontMetric metric;
    metric.setName("C0FULL");
    metric.setVersion("WOX V1.0");
    metric.setHeader(std::make_unique<_woxFontMetricHeader>());
    metric.addMappedCodePageName("T1V10500");
    metric.addCharWidthArray(std::make_unique<_woxCharWidthArray>());
    EXPECT_THAT(test::messageThrownBy([&] { woxQFMVisitor(theIni()).write(&metric); }),
                HasSubstr("E075: Unable to write data into the stream: File"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "C0FULL.qfm")));
}

// The metric directory may be shared: a link planted at a metric's name leads nowhere.
TEST_F(FontMetric, ReplacesALinkAtItsNameAndLeavesWhatItLeadsToAlone) {
    const test::TempDir elsewhere;
    const std::string victim = elsewhere.write("victim", "precious");
    std::filesystem::create_symlink(victim, dir / "C0H200A0.qfm");
    ASSERT_EQ(font.checkAndWriteQFM("C0H200A0", codePage("T1V10500").get(), nullptr, theIni()), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "C0H200A0.qfm"));
    EXPECT_EQ(test::readFile(victim), "precious");
    EXPECT_NE(woxQFMParser(theIni()).parse("C0H200A0"), nullptr);
}

TEST_F(FontMetric, ReaderRefusesFilesThatAreShorterThanTheyClaim) {
    ASSERT_EQ(font.checkAndWriteQFM("C0H200A0", codePage("T1V10500").get(), nullptr, theIni()), 0);
    ASSERT_EQ(font.checkAndWriteQFM("C0H200A0", codePage("T1V10037").get(), nullptr, theIni()), 0);
    const std::string whole = test::readFile(dir / "C0H200A0.qfm");

    // Cut inside the last block: the missing widths are 0.
    test::writeFile(dir / "C0CUT.qfm", whole.substr(0, whole.size() - 100));
    std::unique_ptr<woxTarnFontMetric> cut = woxQFMParser(theIni()).parse("C0CUT");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getCharWidthArray(1)->getCharWidthArray(0)[kCodePointA], 133);
    EXPECT_EQ(cut->getCharWidthArray(1)->getCharWidthArray(3)[1023], 0);

    // A count far beyond the file, and none at all.
    std::string claims = whole;
    const int32_t huge = 1 << 30;
    std::memcpy(claims.data() + 16 + 308, &huge, sizeof huge);
    test::writeFile(dir / "C0HUGE.qfm", claims);
    EXPECT_EQ(woxQFMParser(theIni()).parse("C0HUGE"), nullptr);
    std::string none = whole.substr(0, kHeaderEnd);
    std::memset(none.data() + 16 + 308, 0, 4);
    test::writeFile(dir / "C0NONE.qfm", none);
    EXPECT_EQ(woxQFMParser(theIni()).parse("C0NONE"), nullptr);
    test::writeFile(dir / "C0SHORT.qfm", whole.substr(0, 100));
    EXPECT_EQ(woxQFMParser(theIni()).parse("C0SHORT"), nullptr);

    EXPECT_EQ(woxQFMParser(theIni()).parse("DEFAULT"), nullptr);
    EXPECT_EQ(woxQFMParser(theIni()).parse("C0ABSENT"), nullptr);
}

TEST_F(FontMetric, ReaderTriesTheNeighbourOfAShortName) {
    test::writeFile(dir / "C1H20000.qfm", "");
    test::writeFile(dir / "C0N20000.qfm", "");
    woxQFMParser parser(theIni());
    EXPECT_EQ(parser.open("C?H20000"), woxQFMParser::Opened);
    EXPECT_EQ(parser.close(), 0);
    EXPECT_EQ(parser.open("CZN20000"), woxQFMParser::Opened);
    EXPECT_EQ(parser.open("C?N200000"), woxQFMParser::NoFile) << "a longer name has no neighbour";
    EXPECT_EQ(parser.open("../C0N20000"), woxQFMParser::NoFile);
    EXPECT_EQ(parser.close(), -1);
}

}  // namespace
