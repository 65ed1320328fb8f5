#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "tests/support/PoolTest.h"

namespace test {
namespace {

constexpr int kEbcdicPages[] = {37,  273,  274,  275,  277,  278,  280,  281,  284,  285,  297,  500,
                                871, 1047, 1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1149};
constexpr int kFirstGraphic = 0x40;
constexpr int kLastGraphic = 0xFE;

using CharsetTable = std::vector<std::optional<uint32_t>>;

/// What iconv makes of the bytes, as UTF-32BE values; empty when it fails.
std::vector<uint32_t> iconvBytes(const std::string& charset, const std::string& bytes) {
    TempDir dir;
    const std::string input = dir.write("in", bytes);
    const std::string command = "iconv -f " + charset + " -t UTF-32BE " + input + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<uint32_t> values;
    uint32_t value = 0;
    int count = 0;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        value = value << 8 | static_cast<uint8_t>(c);
        if (++count % 4 == 0) values.push_back(std::exchange(value, 0));
    }
    return values;
}

/// The character of each byte of the charset, by one call of iconv if it can, else byte by byte.
CharsetTable iconvTable(const std::string& charset) {
    std::string all(256, '\0');
    for (int byte = 0; byte < 256; ++byte) all[byte] = static_cast<char>(byte);
    const std::vector<uint32_t> whole = iconvBytes(charset, all);
    CharsetTable table(256);
    for (int byte = 0; byte < 256; ++byte) {
        if (whole.size() == 256) {
            table[byte] = whole[byte];
        } else if (const std::vector<uint32_t> one = iconvBytes(charset, all.substr(byte, 1)); one.size() == 1) {
            table[byte] = one.front();
        }
    }
    return table;
}

class ShippedCodePages : public PoolTest {
protected:
    ShippedCodePages() { theIni().setCodePagePath(path.c_str()); }

    std::unique_ptr<woxCodePage> load(int cpgid) {
        auto page = std::make_unique<woxCodePage>(cpgid, path.c_str());
        page->mapCodePage(false, theIni());
        return page;
    }

    const std::string path = programPath("afpcp") + "/";
};

TEST_F(ShippedCodePages, ReadEbcdicAsIconvDoes) {
    // The byte of each character in CP1252, as iconv has it.
    const CharsetTable cp1252 = iconvTable("CP1252");

    for (const int cpgid : kEbcdicPages) {
        const auto page = load(cpgid);
        ASSERT_STREQ(page->getMapFileName(), (std::to_string(cpgid) + ".cp").c_str());
        ASSERT_TRUE(page->isCPUnicode()) << cpgid;
        const CharsetTable ebcdic = iconvTable("IBM" + std::string(cpgid < 100 ? "0" : "") + std::to_string(cpgid));

        int compared = 0;
        for (int byte = kFirstGraphic; byte <= kLastGraphic; ++byte) {
            const std::optional<uint32_t> expected = ebcdic[byte];
            if (!expected || isNullOrEmpty(page->getCharName(byte))) continue;
            const uint8_t code[] = {static_cast<uint8_t>(byte)};
            EXPECT_EQ(page->mapDataToUnicode(code).front(), static_cast<int>(*expected)) << cpgid << " " << byte;

            uint8_t mapped = 0;
            page->mapData(code, &mapped);
            int expectedByte = 0;  // "nomatch"
            for (int ansi = 0; ansi < 256; ++ansi) {
                if (cp1252[ansi] == expected) expectedByte = ansi;
            }
            EXPECT_EQ(mapped, expectedByte) << cpgid << " " << byte;
            ++compared;
        }
        EXPECT_GT(compared, cpgid == 274 || cpgid == 275 || cpgid == 281 ? 90 : 180) << cpgid;
    }
}

TEST_F(ShippedCodePages, TheBlankGoesBackToTheSpace) {
    const auto page = load(500);
    uint8_t code = 0;
    const uint8_t blank[] = {' '};
    page->mapDataToEbcdic(blank, &code);
    EXPECT_EQ(code, 0x40);
    // A control code has no line and so reads as a blank.
    const uint8_t control[] = {0x15};
    EXPECT_EQ(page->mapDataToUnicode(control).front(), ' ');
}

TEST_F(ShippedCodePages, TheGlyphTableAgreesWithTheCodePages) {
    woxGCGID2UnicodeDef& table = *woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef();
    table.load(theIni());
    ASSERT_TRUE(table.isLoaded());

    std::istringstream lines(readFile(path + "500.cp"));
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';') continue;
        std::istringstream fields(line);
        std::string gcgid, codePoint, unicode;
        fields >> gcgid >> codePoint >> unicode;
        EXPECT_EQ(table.getUnicodeValue(gcgid.c_str()), std::stoi(unicode, nullptr, 16)) << line;
        ++checked;
    }
    EXPECT_GT(checked, 180);
}

TEST_F(ShippedCodePages, ThePDFEncodingsNameTheirGlyphs) {
    const struct {
        const char* name;
        uint8_t code;
        const char* glyph;
        int unicode;
    } cases[] = {
        {"winansi", 0x80, "Euro", 0x20AC},           {"macroman", 0x8A, "adieresis", 0xE4},
        {"pdfstandard", 0x27, "quoteright", 0x2019}, {"symbol", 0x61, "alpha", 0x3B1},
        {"zapfdingbats", 0x21, "a1", 0x2701},        {"macexpert", 0x47, "onequarter", 0xBC},
        {"macexpert", 0x61, "Asmall", 0xF761},
    };
    for (const auto& encoding : cases) {
        woxCodePage page(encoding.name, path.c_str());
        page.mapCodePage(false, theIni());
        EXPECT_STREQ(page.getCharName(encoding.code), encoding.glyph) << encoding.name;
        const uint8_t code[] = {encoding.code};
        EXPECT_EQ(page.mapDataToUnicode(code).front(), encoding.unicode) << encoding.name;
    }

    woxCodePage nonStandard(woxCodePage::kNonStandardEncoding, path.c_str());
    nonStandard.mapCodePage(false, theIni());
    // Names are compared ignoring case, and the first line wins.
    const char* names[] = {"adieresis", "EURO", "uni0000"};
    EXPECT_EQ(nonStandard.mapCharNameToUnicode(names), (std::vector{0xC4, 0x20AC, 0}));
}

}  // namespace
}  // namespace test
