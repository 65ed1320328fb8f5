#include "tests/core/Parser/AFPParser/Triplets/TripletTestSupport.h"

#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

using namespace test;
using ::testing::HasSubstr;

namespace {

class FontTriplets : public TripletTest {};

TEST_F(FontTriplets, AreReadByAParserOfTheFontLibrarysOwn) {
    const std::string stamp = ebcdic("24") + ebcdic("123") + ebcdic("10203040");
    const std::string font =
        test::field(FieldId::BeginFont, name("C0TEST00") +
                                            triplet(TripletId::ObjectDateAndTimeStamp, hex("01 00") + stamp) +
                                            triplet(TripletId::MappingOption, u8(0))) +
        test::field(FieldId::EndFont, name("C0TEST00"));
    parser.setReplaceFirstGID("POOLS");

    startLog("5");
    woxIOStream stream;
    stream.open(asBytes(font));
    woxAFPFontParser fontParser{woxFontDumps{}};
    fontParser.setName("C0TEST00");
    fontParser.setLogStream(&theLog());
    fontParser.parseCharacterSet(&stream);
    const std::string log = finishLog();

    EXPECT_THAT(log, HasSubstr("APSRMARK time stamp type"));
    EXPECT_THAT(log, HasSubstr("Year: 2024, Day of Year: 123, Time: 10:20:30:40"));
    EXPECT_THAT(console.take(), HasSubstr("Warning! Unexpected Triplet: 0x4\n"));
    EXPECT_STREQ(parser.getReplaceFirstGID(), "POOLS");
}

}  // namespace
