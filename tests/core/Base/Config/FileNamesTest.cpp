#include <string>

#include "tests/core/Base/Config/SettingsTest.h"
#include "tests/support/Process.h"

namespace {

class FileNames : public SettingsTest {
protected:
    static woxNullableText nameBy(const std::string& pattern, const char* spool = "Spool") {
        ini().setFilenamePattern(pattern.c_str());
        return ini().buildFilename(3, 26, "B", spool);
    }
};

TEST_F(FileNames, ConversionsAgreeWithPrintf) {
    for (const std::string format : {"n%05d", "%-6ld", "%+.4i", "% u", "%#x", "%#6o", "%llX", "9%%-%d"}) {
        EXPECT_EQ(nameBy('"' + format + "\",DOCID").view(), test::outputOf({"printf", format, "26"}));
    }
    for (const std::string format : {"%8s", "%-8s", "%.2s", "a%4.1s"}) {
        EXPECT_EQ(nameBy('"' + format + "\",SPOOLNAME").view(), test::outputOf({"printf", format, "Spool"}));
    }
}

TEST_F(FileNames, PiecesPairWithWordsAndAMisfitGivesTheValueAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"%s-%05d\",SPOOLNAME,PAGEID", "Spool-00003"},
        {"'%s_%s.x',spoolname,,pid", "Spool_B.x"},
        {"\"%s_%s\",SPOOLNAME, PID", "Spool"},
        {"\"%s_%n\",SPOOLNAME", "Spool_%n"},
        {"\"build\"", "build"},
        {"\"doc%s\",DOCID", "26"},
        {"\"a%n\",DOCID", "26"},
        {"\"a%*d\",DOCID", "26"},
        {"\"a%2$s\",PID", "B"},
        {"\"a%y%s\",PID", "B"},
        {"\"a%S_%ls\",PID,PID", "aB_B"},
        {"\"a%d\",TIMESTAMP:then", "then"},
        {"\"%s\",", nullptr},
        {"", nullptr},
    };
    for (const auto& [pattern, name] : cases) EXPECT_STREQ(nameBy(pattern).get(), name) << pattern;
}

TEST_F(FileNames, TimeStampsTakeTheirFormat) {
    EXPECT_THAT(nameBy("\"t%s_%s\",TIMESTAMP,timestamp:%Y").get(), testing::MatchesRegex("t[0-9]{12}_2[0-9]{3}"));
}

TEST_F(FileNames, NamesOfAnyLengthAndContentPassUnchanged) {
    const std::string spool = std::string(5000, 'x') + "%n";
    EXPECT_EQ(nameBy("\"%s\",SPOOLNAME", spool.c_str()).view(), spool);

    ini().setLiteralFilename("a,b \"%s\",");
    ASSERT_TRUE(ini().validateSelf());
    EXPECT_STREQ(ini().buildFilename(0, 0, "", "").get(), "a,b \"%s\",");
}

}  // namespace
