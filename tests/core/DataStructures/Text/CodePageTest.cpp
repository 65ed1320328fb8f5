#include <array>
#include <filesystem>

#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "tests/core/DataStructures/Text/TextTest.h"

namespace test {
namespace {

using Location = woxCodePage::woxMapFileLocation;

constexpr char kSmallCodePage[] =
    "; a comment\n"
    "SP010000 40 0020 20 ; the space\r\n"
    "LA020000   C1 0041 41\n"
    "LA170000 43 00E4 nomatch\n"
    "SP220000 45 201E 84 quotedblbase\n"
    "SP260000 44 201A 82 quotesinglbase\n"
    "\n"
    "SP300000 FF 00A0 20\n"
    ".notdef 4B 002E 2E\n"
    ".NOTDEF 6F 003F 3F\n";

/// Opens, but fails on the first read.
constexpr char kUnreadableFile[] = "/proc/self/mem";

class CodePage : public PoolTest {
protected:
    CodePage() { theIni().setCodePagePath(path.c_str()); }

    std::unique_ptr<woxCodePage> load(const char* name) {
        auto loaded = std::make_unique<woxCodePage>(name, path.c_str());
        loaded->mapCodePage(false, theIni());
        return loaded;
    }

    std::unique_ptr<woxCodePage> loadText(std::string_view content) {
        dir.write("T1.cp", content);
        return load("T1");
    }

    static std::string toEbcdic(const woxCodePage& codePage, std::string text) {
        codePage.mapDataToEbcdic(asBytes(text), reinterpret_cast<uint8_t*>(text.data()));
        return text;
    }

    const std::string path = dir.path() + "/";
};

TEST_F(CodePage, TakesTheBestFileThatIsLeft) {
    const struct {
        const char* file;
        Location location;
        const char* encoding;
        const char* warning;
    } steps[] = {
        {"1.cp", Location::MappingDef, "OEM", ""},
        {"37.cp", Location::CPGID, "ANSI", ""},
        {"2.cp", Location::MappingDefDefault, "SYMBOL",
         "Warning! Unable to load codepage 37.cp, using DEFAULT Codepage (2.cp) of Mappingdef\n"},
        {"T1V10037.cp", Location::BuiltIn, "ANSI", ""},
        {"3.cp", Location::IniDefault, "ANSI",
         "Warning! Unable to load codepage 37.cp, using DEFAULT Codepage (3.cp) of INI File\n"},
        {"382.cp", Location::Fallback, "ANSI",
         "Warning! Unable to load codepage 37.cp, using default Codepage 382.cp\n"},
    };
    theMappingDef().setOpen(true);
    theMappingDef().add(FOCA_CODEPAGEMAP{"T1V10037", "1", "OEM"});
    theMappingDef().add(FOCA_CODEPAGEMAP{"T1GIG500", "3", "OEM"});
    theMappingDef().add(FOCA_CODEPAGEMAP{"DEFAULT", "2", "SYMBOL"});
    for (const auto& step : steps) dir.write(step.file, kSmallCodePage);
    console.take();

    for (const auto& step : steps) {
        woxCodePage codePage("T1V10037", path.c_str());
        codePage.setCPGID(37);
        codePage.mapCodePage(true, theIni());
        EXPECT_STREQ(codePage.getMapFileName(), step.file);
        EXPECT_EQ(codePage.getMapFileLocation(), step.location) << step.file;
        EXPECT_STREQ(codePage.getEncoding(), step.encoding) << step.file;
        EXPECT_EQ(console.take(), step.warning);
        std::filesystem::remove(dir / step.file);
    }

    const auto builtIn = load("T1V10037");
    EXPECT_EQ(builtIn->getMapFileName(), nullptr);
    EXPECT_FALSE(builtIn->isCPUnicode());
    EXPECT_EQ(toEbcdic(*builtIn, "A b"), "\xC1\x40\x82");
    EXPECT_EQ(console.take(), "");
}

// Without an id, the warning names the file of the code page's name, which was looked for.
TEST_F(CodePage, NamesTheFileItLookedForWhenItHasNoId) {
    dir.write("382.cp", kSmallCodePage);
    console.take();
    woxCodePage codePage("T1NAMED", path.c_str());
    codePage.mapCodePage(false, theIni());
    EXPECT_STREQ(codePage.getMapFileName(), "382.cp");
    EXPECT_EQ(console.take(), "Warning! Unable to load codepage T1NAMED.cp, using default Codepage 382.cp\n");
}

TEST_F(CodePage, ReadsAnIdFromAName) {
    const std::pair<const char*, const char*> cases[] = {
        {"T1000500", "500"}, {"T1V105SS", "V105"}, {"T1GIG500", "G500"}, {"T1000000", ""},
        {"T1", ""},          {"T1  123A", ""},     {"T11008.A", ""}};
    for (const auto& [name, id] : cases) EXPECT_EQ(woxCodePage::cpgidFromName(name), id);
}

TEST_F(CodePage, NeverLeavesItsDirectory) {
    dir.write("private/secret.cp", "top secret line that would be printed as invalid\n");
    console.take();
    woxCodePage codePage("private/secret", path.c_str());
    codePage.setCPGID("./private/secret");
    codePage.mapCodePage(true, theIni());
    EXPECT_EQ(codePage.getMapFileName(), nullptr);
    EXPECT_EQ(console.take(), "");
}

TEST_F(CodePage, TranslatesInEveryDirection) {
    const auto codePage = loadText(kSmallCodePage);
    std::string text = "\xC1\x40\x01";
    EXPECT_EQ(codePage->mapDataToUnicode(asBytes(text)), (std::vector{0x41, 0x20, 0x20}));
    codePage->mapData(asBytes(text), reinterpret_cast<uint8_t*>(text.data()));
    EXPECT_EQ(text, "A  ");

    EXPECT_EQ(toEbcdic(*codePage, "A z"), "\xC1\x40\x6F");
    EXPECT_EQ(codePage->mapAsciiToUnicode(asBytes("\x84z")), (std::vector{0x201E, 0x3F}));
    const int values[] = {0xE4, 0x10041, 0x1234};
    EXPECT_EQ(codePage->mapUnicodeToASCII(values), "?A?");
    EXPECT_EQ(codePage->mapUnicodeToEbcdic(values), "\x43\xC1\x6F");
    EXPECT_STREQ(codePage->getDifferences(), " 130 /quotesinglbase 132 /quotedblbase");
}

TEST_F(CodePage, FindsGlyphsByTheirPresentNames) {
    const auto codePage = loadText(kSmallCodePage);
    const char* names[] = {"LA020000", nullptr, "la020000"};
    std::vector<int> values;
    std::string bytes;
    EXPECT_EQ(codePage->mapCharNameToUnicodeANSI(names, values, bytes), 1);
    EXPECT_EQ(values, (std::vector{0x41, 0, 0}));
    EXPECT_EQ(bytes, std::string("A\0\0", 3));
    EXPECT_EQ(codePage->mapCharNameToUnicode(names), (std::vector{0x41, 0, 0x3F}));

    codePage->setCharName(0x43, " LA020000 ");
    EXPECT_EQ(codePage->mapCharNameToUnicode(names)[0], 0xE4);
    EXPECT_EQ(woxCodePage().mapCharNameToUnicodeANSI(names, values, bytes), -1);
}

TEST_F(CodePage, ReportsInvalidLinesAndGoesOn) {
    console.take();
    const auto codePage = loadText(
        "A 100C1 0041\nB C2 0042 42 b six\nC 1C1 0043 43\n  ; indented\nD\tC4\n"
        "E C5 00E4F 45\nF C6 0046 46 ;" +
        std::string(150, ' ') + "X C1 0058 58\n");
    EXPECT_EQ(console.take(),
              "Warning! T1.cp: invalid entry (B C2 0042 42 b six)\nWarning! T1.cp: invalid entry (C 1C1 0043 43)\n"
              "Warning! T1.cp: invalid entry (; indented)\nWarning! T1.cp: invalid entry (D\tC4)\n");
    EXPECT_EQ(codePage->mapDataToUnicode(asBytes("\xC1\xC2\xC5\xC6")), (std::vector{0x41, 0x20, -1, 0x46}));
    EXPECT_FALSE(loadText("A C1\nB C2 0042 42\n")->isCPUnicode());
}

TEST_F(CodePage, AResourceKeepsItsGlyphNames) {
    dir.write("500.cp", kSmallCodePage);
    woxCodePage codePage("T1V10500", path.c_str());
    codePage.createAndInitMappingTable(woxCodePage::kDoubleByteSize);
    codePage.setCharName(0xC1, "OWN00000");
    codePage.setDefaultCharName("la020000");
    codePage.setFound(true);
    codePage.setCPGID(500);
    codePage.setMapFileLocation(Location::Descriptor);
    codePage.mapCodePage(true, theIni());

    EXPECT_STREQ(codePage.getCharName(0xC1), "OWN00000");
    EXPECT_EQ(codePage.getEntry(0xC1)->unicode, 0x41);
    EXPECT_EQ(codePage.getDefGCGIDUniCode(), 0x41);
    EXPECT_EQ(codePage.getMapFileLocation(), Location::Descriptor);
    EXPECT_EQ(codePage.getCharName(woxCodePage::kDoubleByteSize), nullptr);
    EXPECT_THROW(codePage.createAndInitMappingTable(256), const char*);
    EXPECT_EQ(woxCodePage(codePage).getMaxSize(), 0);
}

TEST_F(CodePage, TheNonStandardEncodingIsLongAndIgnoresCase) {
    std::string lines = "Adieresis 00C4 C4\nadieresis 00E4 E4\n";
    for (int i = 0; i < 300; ++i) lines += "g" + std::to_string(i) + " 0100 nomatch\n";
    dir.write("nostdencoding.def", lines + ".last 2026 ; ellipsis\n");

    const char* names[] = {"ADIERESIS", ".Last", "absent"};
    EXPECT_EQ(load("NoStdEncoding")->mapCharNameToUnicode(names), (std::vector{0xC4, 0x2026, 0}));
}

TEST_F(CodePage, ReplacesTheProgramsTranslationOnlyWithAWholeFile) {
    std::array<uint8_t, 256> original;
    std::ranges::copy(woxUtils::toEbcdic, original.begin());
    const woxScopeExit restore([&] { std::ranges::copy(original, woxUtils::toEbcdic); });
    std::array<uint8_t, 256> table = {};
    theMappingDef().add(FOCA_CODEPAGEMAP{"T1GOOD", "1", "ANSI"});
    theMappingDef().add(FOCA_CODEPAGEMAP{"T1BROKEN", "2", "ANSI"});
    theMappingDef().add(FOCA_CODEPAGEMAP{"T1ABSENT", "3", "ANSI"});
    dir.write("1.cp", kSmallCodePage);
    std::filesystem::create_symlink(kUnreadableFile, dir / "2.cp");

    for (const char* name : {"", "T1OTHER", "T1BROKEN", "T1ABSENT"}) {
        EXPECT_EQ(woxCodePage::fillCodePageArray(table.data(), name, theIni()), 0) << name;
    }
    EXPECT_EQ(woxCodePage::fillCodePageArray(table.data(), 2, theIni()), 0);
    EXPECT_TRUE(contains(console.take(), "Warning! Unable to read file 2.cp, Using default codepage...\n"));
    EXPECT_EQ(table, decltype(table){});
    EXPECT_TRUE(std::ranges::equal(original, woxUtils::toEbcdic));

    EXPECT_EQ(woxCodePage::fillCodePageArray(table.data(), "T1GOOD", theIni()), 1);
    EXPECT_EQ(table[0xC1], 'A');
    EXPECT_EQ(table[0x4B], ' ');
    EXPECT_EQ(woxUtils::toEbcdic['A'], 0xC1);
    EXPECT_EQ(woxUtils::toEbcdic[' '], 0x40);

    EXPECT_EQ(woxCodePage::fillCodePageArray(table.data(), 1, theIni()), 1);
    EXPECT_EQ(table[0x4B], '.');
}

TEST_F(CodePage, TheGlyphTableKeepsTheFirstValidValue) {
    woxGCGID2UnicodeDef& table = *woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef();
    table.load(theIni());
    EXPECT_FALSE(table.isLoaded());

    dir.write("gcgid2unicode.def", ";x=1\n SP010000 = 0020 ; space\nSP010000=00A0\nA=12345\nB=\nC=00G1\nD 0041\n");
    table.load(theIni());
    EXPECT_TRUE(table.isLoaded());
    EXPECT_EQ(table.getUnicodeValue("sp010000"), 0x20);
    for (const char* name : {"A", "B", "C", "D", ";x"}) EXPECT_EQ(table.getUnicodeValue(name), -1) << name;
}

// What the outputs warn of as lost must be what the translation to single-byte text cannot code.
TEST(Windows1252, HasTheCharactersThatTheTranslationCodes) {
    constexpr char32_t kSurrogatesBegin = 0xD800;
    constexpr char32_t kSurrogatesEnd = 0xE000;
    for (char32_t character = 1; character <= 0xFFFF; ++character) {
        if (character >= kSurrogatesBegin && character < kSurrogatesEnd) continue;
        const std::array<uint8_t, 2> unit = {static_cast<uint8_t>(character >> 8), static_cast<uint8_t>(character)};
        char coded = 0;
        const bool translated = woxUtils::translateUTF16BEtoCP1252(unit, {&coded, 1}) >= 0;
        ASSERT_EQ(woxTextEncoding::hasWindows1252Character(character), translated)
            << std::hex << static_cast<uint32_t>(character);
    }
    EXPECT_FALSE(woxTextEncoding::hasWindows1252Character(0x1F600));
}

}  // namespace
}  // namespace test
