#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxIni.h"
#include "core/Parser/LPDParser/woxSpoolFileTypeParser.h"
#include "tests/support/PoolTest.h"

namespace {

using testing::ElementsAre;

class SpoolFileType : public test::PoolTest {
protected:
    std::unique_ptr<woxSpoolFileType> parse(const std::string& entries) {
        theIni().setINIFileName(dir.write("run.ini", "[Report]\n" + entries + "\n[Other]\nBODY=x\n").c_str());
        return woxSpoolFileTypeParser(theIni()).parse("Report");
    }
};

TEST_F(SpoolFileType, ReadsEveryPhrase) {
    const auto type = parse(
        "def = 0x5A1, T1V10500, fixed, 133, OFF, On, extra\nBody=Bill, Letter\nPAGERULE=Rules,x\n"
        "DELIMITER=\"|\"\nINDEXRECORD=NAME,x");
    EXPECT_EQ(type->getType(), woxSpoolFileType::CarriageControlType::HexId);
    EXPECT_THAT(type->getHexIdCC(), ElementsAre(0x5A, 0x10));
    EXPECT_STREQ(type->getCodePageFile(), "T1V10500");
    EXPECT_EQ(type->getRecordFormat(), woxSpoolFileType::RecordFormat::FIXED);
    EXPECT_EQ(type->getRecordLength(), 133);
    EXPECT_FALSE(type->hasTRC());
    EXPECT_TRUE(type->hasCC());
    EXPECT_THAT(type->getDocType(), ElementsAre("Bill", "Letter"));
    EXPECT_STREQ(type->getPageRuleSectionName(), "Rules");
    EXPECT_EQ(type->getRecordDelimiter(), '|');
    EXPECT_STREQ(type->getIndexRecordStructure(), "NAME");
}

TEST_F(SpoolFileType, TheRecordLengthMayBeLeftOut) {
    const auto type = parse("DEF=ASA,ASCII,CRLF,on\nBODY=x\nDELIMITER=\",\"\nINDEXRECORD=NAME");
    EXPECT_EQ(type->getRecordLength(), 512);
    EXPECT_TRUE(type->hasTRC());
    EXPECT_FALSE(type->hasCC());
    EXPECT_EQ(type->getRecordDelimiter(), ',');
}

TEST_F(SpoolFileType, NamesWhatIsMissingOrInvalid) {
    const auto invalid = [](const std::string& parameter) {
        return "E111: [Report] Section: DEF phrase: Missing or invalid " + parameter + " parameter";
    };
    const std::pair<const char*, std::string> cases[] = {
        {"BODY=x", "E156: [SPOOLFILETYPE] Section: DEF phrase: Missing Value"},
        {"DEF=ASA,ASCII,LF", "E110: [Report] Section: BODY phrase: Missing value"},
        {"DEF=ASA,ASCII,LF\nBODY=x\nDELIMITER=|", "E157: [SPOOLFILETYPE] Section: INDEXRECORD phrase: Missing Value"},
        {"DEF=ANSI,ASCII,LF", invalid("Carriage Control Type")},
        {"DEF=0x,ASCII,LF", invalid("Carriage Control Type")},
        {"DEF=0x5G,ASCII,LF", invalid("Carriage Control Type")},
        {"DEF=ASA", invalid("Code page")},
        {"DEF=ASA,ASCII", invalid("Record Format")},
        {"DEF=ASA,ASCII,FIXED,0", invalid("Record Length")},
        {"DEF=ASA,ASCII,CRLF,maybe", invalid("TRC")},
        {"DEF=ASA,ASCII,CRLF,80,on,1", invalid("CC")},
    };
    for (const auto& row : cases) EXPECT_EQ(test::messageThrownBy([&] { parse(row.first); }), row.second);
}

}  // namespace
