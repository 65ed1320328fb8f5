#include "core/Base/woxGlobalDSPool.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/AFPParser/PageDef/woxPageDefParser.h"
#include "core/Parser/LPDParser/woxSpoolFileType.h"
#include "deplibs/wox/libafp/PageDef/ConditionalProcessing.h"
#include "deplibs/wox/libafp/PageDef/LineDescriptor.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AnsweringScript.h"
#include "tests/support/PoolTest.h"
#include "tests/support/StubResourceSource.h"

namespace {

using namespace test;
namespace afp = wox::afp;
using wox::make;
using Group = afp::CCPRepeatingGroup;
using CarriageControl = woxSpoolFileType::CarriageControlType;
using RecordFormat = woxSpoolFileType::RecordFormat;

constexpr uint16_t kBaseline = 0x1000;
constexpr uint16_t kInline = 0x2000;
constexpr uint16_t kReuse = 0x0200;
constexpr uint16_t kConditional = afp::LineDescriptor::ConditionalProcessing;

/// One line descriptor, written by the AFP library.
struct Line {
    uint16_t flags = kBaseline | kInline;
    uint16_t x = 100;
    int16_t y = 0;
    uint32_t start = 0;
    uint16_t length = 20;
    uint16_t nextSkip = 0;
    uint8_t channel = 0;
    uint16_t nextSpace = 0;
    uint16_t nextReuse = 0;
    uint16_t nextCondition = 0;
    uint16_t conditionId = 0;
    uint32_t orientation = 0;
};

std::string lineDescriptor(const Line& line) {
    const auto field = make<afp::LineDescriptor>();
    field->setFlags(line.flags);
    field->setInlinePosition(line.x);
    field->setBaselinePosition(line.y);
    field->setDataStart(line.start);
    field->setDataLength(line.length);
    field->setNextSkipLND(line.nextSkip);
    field->setChannelCode(line.channel);
    field->setNextSpaceLND(line.nextSpace);
    field->setNextReuseDataLND(line.nextReuse);
    field->setNextCCPLND(line.nextCondition);
    field->setCCPId(line.conditionId);
    field->setTextOrientation(line.orientation);
    return written(field);
}

std::string environment(uint16_t width) {
    return field(FieldId::BeginActiveEnvironmentGroup, name("E1")) +
           field(FieldId::PageDescriptor, hex("00 00 0960 0960") + u24(width) + u24(3300) + hex("000000")) +
           field(FieldId::EndActiveEnvironmentGroup, name("E1"));
}

/// A data map of `lines`, each spacing to the next and the last to the first, whose first skips on channel 1.
std::string dataMap(std::string_view mapName, std::vector<Line> lines, uint16_t width = 2550,
                    std::string_view fixedText = {}) {
    const auto count = make<afp::LineDescriptorCount>();
    count->setLNDCount(static_cast<uint16_t>(lines.size()));
    std::string content = written(count);
    if (!fixedText.empty()) {
        content += field(FieldId::FixedDataSize, u16(fixedText.size())) + field(FieldId::FixedDataText, fixedText);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (line.nextSpace == 0) line.nextSpace = static_cast<uint16_t>(i + 1 < lines.size() ? i + 2 : 1);
        content += lineDescriptor(line);
    }
    return enclosed(FieldId::BeginDataMap, mapName, content + environment(width));
}

/// Lines 1 to `count` at 100, 200 and so on.
std::vector<Line> column(int count) {
    std::vector<Line> lines;
    for (int i = 1; i <= count; ++i) lines.push_back({.y = static_cast<int16_t>(100 * i)});
    lines.front().channel = 1;
    return lines;
}

std::string control(uint16_t id, Group::Comparison comparison, const char* text, Group::DataMapAction action,
                    const char* mapName = nullptr, Group::TimingOfAction timing = Group::TimingOfAction::AIBPCL) {
    const auto field = make<afp::ConditionalProcessingControl>();
    field->setCCPId(id);
    field->setComparisonStringLength(static_cast<uint16_t>(std::string_view(text).size()));
    const auto group = make<Group>();
    group->setComparison(comparison);
    group->setComparisonString(text);
    group->setDataMapAction(action);
    group->setTimingOfAction(timing);
    if (mapName) group->setDataMapName(mapName);
    field->addRepeatingGroup(group);
    return written(field);
}

class MMDDataParser : public PoolTest {
protected:
    MMDDataParser() {
        theIni().setQuiet("on");
        theIni().setImmediatePageWrite("off");
    }

    void usePageDefinition(const std::string& content) {
        StubResourceSource::install();
        pageDef_ = enclosed(FieldId::BeginPageMap, "P1", content);
        woxBufferStream stream(asBytes(pageDef_), true);
        stream.open();
        std::unique_ptr<woxResPageDef> read =
            woxGlobalDSPool::getSingleton()->getPageDefParser()->parse(&stream, woxResLocation::External, nullptr);
        ASSERT_TRUE(read && read->getResPageDefinition());
        theResources().setResPageDef(std::move(read));
    }

    void useSpoolFileType(CarriageControl type, RecordFormat format, const char* codePage = "ASCII") {
        auto definition = std::make_unique<woxSpoolFileType>();
        definition->setType(type);
        definition->setRecordFormat(format);
        definition->setRecordLength(80);
        definition->setCodePageFile(codePage);
        woxGlobalDSPool::getSingleton()->setSpoolFileType(std::move(definition));
        theIni().addSectionLoaded(IniSection::SpoolFileType);
    }

    /// Every document of the input.
    std::vector<std::unique_ptr<woxDocument>> parse(const std::string& input, woxSFMethodsFactory* script = nullptr) {
        input_ = input;
        woxMMDDataParser* parser = woxGlobalDSPool::getSingleton()->getMMDDocumentParser();
        EXPECT_NE(parser, nullptr);
        std::vector<std::unique_ptr<woxDocument>> documents;
        if (!parser) return documents;
        parser->setSFMethodsFactory(script);
        parser->setStreamType(woxStream::TYPE_BUFFER);
        parser->setParseBuffer(reinterpret_cast<const unsigned char*>(input_.data()), std::ssize(input_));
        for (auto document = parser->parseFirst(nullptr); document; document = parser->parseNext(nullptr)) {
            documents.push_back(std::move(document));
        }
        return documents;
    }

    /// Each page as its texts "text@x,y", separated by " | ".
    static std::vector<std::string> pagesOf(woxDocument& document) {
        std::vector<std::string> pages;
        for (woxPage* page : *document.getPageList()) {
            std::string texts;
            woxMedia& media = page->getMedia();
            for (woxTextObject* text = media.getFirstText(); text; text = media.getNextText()) {
                if (!texts.empty()) texts += " | ";
                std::string read(text->getOrgText(), text->getTextLen());
                read.erase(read.find_last_not_of(' ') + 1);
                texts += read + "@" + std::to_string(static_cast<int>(text->getAbsoluteXPos())) + "," +
                         std::to_string(static_cast<int>(text->getAbsoluteYPos()));
            }
            pages.push_back(texts);
        }
        return pages;
    }

    std::string pageDef_;
    std::string input_;
};

TEST_F(MMDDataParser, PlacesLinesByTheirDescriptorsAndBreaksPagesOnChannelOne) {
    usePageDefinition(dataMap("DM1", column(3)));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const auto documents = parse("1First\n Second\n Third\n1Next page\n Last");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("First@100,100 | Second@100,200 | Third@100,300",
                                                               "Next page@100,100 | Last@100,200"));
}

TEST_F(MMDDataParser, ReadsEveryRecordFormatAlike) {
    struct Case {
        RecordFormat format;
        std::string input;
    };
    const auto rdw = [](std::string_view record) { return u16(record.size() + 4) + u16(0) + std::string(record); };
    const Case cases[] = {
        {RecordFormat::LF, "1One\n\n Two"},
        {RecordFormat::CR, "1One\r\r Two\r"},
        {RecordFormat::CRLF, "1One\r\n\r\n Two"},
        {RecordFormat::VAR, "1One\r\n\n Two\n"},
        {RecordFormat::RDW, rdw("1One") + rdw(" Two")},
        // The last record is short.
        {RecordFormat::FIXED, "1One" + std::string(76, ' ') + " Two"},
    };
    for (const Case& c : cases) {
        woxGlobalDSPool::destroy();
        theIni().setQuiet("on");
        theIni().setImmediatePageWrite("off");
        usePageDefinition(dataMap("DM1", column(3)));
        useSpoolFileType(CarriageControl::ASA, c.format);
        const auto documents = parse(c.input);
        ASSERT_EQ(documents.size(), 1u) << static_cast<int>(c.format);
        EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("One@100,100 | Two@100,200"))
            << static_cast<int>(c.format);
    }
}

// An empty record descriptor before the first record ends the input with nothing read: that is an error, not an
// input of no pages that converts to nothing and passes.
TEST_F(MMDDataParser, RefusesAnInputThatEndsBeforeItsFirstRecord) {
    const std::string empty = u16(0) + u16(0);
    for (const std::string& input : {empty, empty + u16(8) + u16(0) + "1One"}) {
        woxGlobalDSPool::destroy();
        theIni().setQuiet("on");
        theIni().setImmediatePageWrite("off");
        usePageDefinition(dataMap("DM1", column(3)));
        useSpoolFileType(CarriageControl::ASA, RecordFormat::RDW);
        EXPECT_THAT(test::messageThrownBy([&] { parse(input); }),
                    ::testing::HasSubstr("empty RDW record descriptor at offset 0x0"));
    }
}

// A form definition is given that holds M1 and not M2: the pages after Invoke Medium Map M2 lack its set-up.
TEST_F(MMDDataParser, AnInvokedMediumMapThatTheFormDefinitionLacksCountsAsMissing) {
    for (const auto& [mediumMap, missing] : {std::pair{"M1", 0}, {"M2", 1}}) {
        SCOPED_TRACE(mediumMap);
        woxGlobalDSPool::destroy();
        theIni().setQuiet("on");
        theIni().setImmediatePageWrite("off");
        usePageDefinition(dataMap("DM1", column(3)));
        useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
        auto form = std::make_unique<woxFORMDEF>("F1ONE");
        form->setFound(true);
        theResources().add(std::move(form));
        auto map = std::make_unique<woxMediumMap>("M1");
        map->setFound(true);
        theResources().add(std::move(map));

        const auto documents = parse("1One\n" + field(FieldId::InvokeMediumMap, name(mediumMap)) + "\n Two\n");
        ASSERT_EQ(documents.size(), 1u);
        // The invocation begins a page.
        EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("One@100,100", "Two@100,200"));
        EXPECT_EQ(theResources().getMissingIncludeCount(), missing);
    }
}

TEST_F(MMDDataParser, AFieldIsReadByItsLengthWhateverItsDataHolds) {
    usePageDefinition(dataMap("DM1", column(3)));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const std::string comment = field(FieldId::NoOperation, "A\nB\r\nC");
    const auto documents = parse("1One\n" + comment + "\n Two\n");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("One@100,100 | Two@100,200"));
}

TEST_F(MMDDataParser, InvokeDataMapInMidPageEndsThePageAtItsOldSize) {
    usePageDefinition(dataMap("DM1", column(3), 2550) + dataMap("DM2", column(2), 3300));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const std::string idm = field(FieldId::InvokeDataMap, name("DM2"));
    const auto documents = parse("1One\n Two\n" + idm + "\n1Three\n Four\n");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]),
                ::testing::ElementsAre("One@100,100 | Two@100,200", "Three@100,100 | Four@100,200"));
    EXPECT_EQ(documents[0]->getPage(1, true)->getMedia().getWidth(), 2550);
    EXPECT_EQ(documents[0]->getPage(2, true)->getMedia().getWidth(), 3300);
}

TEST_F(MMDDataParser, TextWithoutADataMapFailsTheInput) {
    usePageDefinition(dataMap("DM1", column(2)));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const std::string idm = field(FieldId::InvokeDataMap, name("NONE"));
    try {
        parse("1One\n" + idm + "\n Two\n");
        FAIL() << "no failure";
    } catch (const char* text) {
        EXPECT_STREQ(text, woxMMDDataParser::kNoDataMap);
    }
}

// Mixed-mode data cannot be placed without a page definition: the input fails with a message that names the one
// missing, whether none was given or the one named was found nowhere, not as though memory had run out.
TEST_F(MMDDataParser, WithoutAPageDefinitionTheInputFailsNamingIt) {
    struct Case {
        const char* named;
        const char* message;
    };
    for (const Case& c : {Case{nullptr,
                               "E048: Missing or invalid value for Skarvel parameter. Section: Settings, "
                               "Parameter Name: PagedefFilename, Value: <null>"},
                          Case{"P1NONE", "E084: Required Resource (P1NONE) of Type (PageDef) not Found"}}) {
        SCOPED_TRACE(c.message);
        woxGlobalDSPool::destroy();
        theIni().setQuiet("on");
        theIni().setPageDefFile(c.named);
        StubResourceSource::install();
        useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
        EXPECT_EQ(messageThrownBy([&] { parse("1One\n Two\n"); }), c.message);
    }
}

// A condition that invokes a data map the page definition lacks leaves the line it matched nothing to be placed
// with, whether the line begins a page or not: the input fails rather than end without it.
TEST_F(MMDDataParser, AConditionThatTakesTheDataMapAwayFailsTheInput) {
    for (const char* input : {" NEW\n", "1Old\n NEW\n", "1Old\n1NEW\n"}) {
        SCOPED_TRACE(input);
        woxGlobalDSPool::destroy();
        theIni().setQuiet("on");
        theIni().setImmediatePageWrite("off");
        std::vector<Line> lines = column(2);
        for (Line& line : lines) {
            line.flags |= kConditional;
            line.nextCondition = 3;
        }
        lines.push_back({.flags = kConditional, .start = 0, .length = 3, .conditionId = 7});
        usePageDefinition(control(7, Group::Comparison::EQ, "NEW", Group::DataMapAction::IDM, "NONE") +
                          dataMap("DM1", lines));
        useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
        try {
            parse(input);
            FAIL() << "no failure";
        } catch (const char* text) {
            EXPECT_STREQ(text, woxMMDDataParser::kNoDataMap);
        }
    }
}

TEST_F(MMDDataParser, AConditionSwitchesTheDataMapForAsciiAndEbcdicRecords) {
    // Line 1 of DM1 tests its first three bytes; "NEW" invokes DM2, whose line places at x 900.
    std::vector<Line> first = column(2);
    first[0].flags |= kConditional;
    first[0].nextCondition = 3;
    Line condition{.flags = kConditional, .start = 0, .length = 3, .conditionId = 7};
    first.push_back(condition);
    std::vector<Line> second = column(2);
    for (Line& line : second) line.x = 900;
    const std::string conditions = control(7, Group::Comparison::EQ, "NEW", Group::DataMapAction::IDM, "DM2");

    for (const bool ascii : {true, false}) {
        woxGlobalDSPool::destroy();
        theIni().setQuiet("on");
        theIni().setImmediatePageWrite("off");
        theIni().setCodePagePath(sourcePath("data/afpcp/").c_str());
        usePageDefinition(conditions + dataMap("DM1", first) + dataMap("DM2", second));
        useSpoolFileType(CarriageControl::ASA, RecordFormat::LF, ascii ? "ASCII" : "500");
        const std::string text = "1Old\n1NEW\n";
        const auto documents =
            parse(ascii ? text : ebcdic(text.substr(0, 4)) + "\n" + ebcdic(text.substr(5, 4)) + "\n");
        ASSERT_EQ(documents.size(), 1u);
        const std::vector<std::string> pages = pagesOf(*documents[0]);
        ASSERT_EQ(pages.size(), 2u) << ascii;
        EXPECT_THAT(pages[0], ::testing::EndsWith("@100,100")) << ascii;
        EXPECT_THAT(pages[1], ::testing::EndsWith("@900,100")) << ascii;
    }
}

TEST_F(MMDDataParser, ChainsThatLinkBackEnd) {
    // A reuse chain 1 -> 2 -> 1 and a condition chain 3 -> 4 -> 3 that never matches.
    std::vector<Line> lines = column(4);
    lines[0].flags |= kReuse | kConditional;
    lines[0].nextReuse = 2;
    lines[0].nextCondition = 3;
    lines[1].flags |= kReuse;
    lines[1].nextReuse = 1;
    lines[1].x = 500;
    lines[2] = {.flags = kConditional, .length = 3, .nextCondition = 4, .conditionId = 7};
    lines[3] = {.flags = kConditional, .length = 3, .nextCondition = 3, .conditionId = 7};
    usePageDefinition(control(7, Group::Comparison::EQ, "ZZZ", Group::DataMapAction::IND) + dataMap("DM1", lines));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const auto documents = parse("1Hello\n");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("Hello@100,100 | Hello@500,200"));
}

TEST_F(MMDDataParser, MachineCodeSkipAfterPrintingBreaksBeforeEachFollowingRecord) {
    usePageDefinition(dataMap("DM1", column(3)));
    useSpoolFileType(CarriageControl::MachineCode, RecordFormat::LF);
    // X'89' prints, then skips to channel 1; twice in a row gives two page breaks.
    const auto documents = parse(
        "\x09"
        "A\n\x89"
        "B\n\x89"
        "C\n\x09"
        "D\n");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(pagesOf(*documents[0]).size(), 3u);
}

// The answers 0 to 7 are read bit by bit, as for AFP: 7 drops the page and ends the document, 6 ends it after the
// page. Larger ones end as the table's unknown answers do: 8 and 10 append the page, 9 drops it.
TEST_F(MMDDataParser, ThePageScriptSplitsAndDropsPages) {
    usePageDefinition(dataMap("DM1", column(3)));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    AnsweringScript script({0, 3, 8, 4, 2, 7, 6, 0, 10, 9});
    const auto documents = parse("1P1\n1P2\n1P3\n1P4\n1P5\n1P6\n1P7\n1P8\n1P9\n1P10\n", &script);
    ASSERT_EQ(documents.size(), 5u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("P1@100,100"));
    EXPECT_THAT(pagesOf(*documents[1]), ::testing::ElementsAre("P3@100,100", "P4@100,100"));
    EXPECT_THAT(pagesOf(*documents[2]), ::testing::ElementsAre("P5@100,100"));
    EXPECT_THAT(pagesOf(*documents[3]), ::testing::ElementsAre("P7@100,100"));
    EXPECT_THAT(pagesOf(*documents[4]), ::testing::ElementsAre("P8@100,100", "P9@100,100"));
}

// A match after the line moves to the next data map once: the next page is laid out by DM2, not DM3.
TEST_F(MMDDataParser, NextDataMapMovesOneMapForEachMatch) {
    std::vector<Line> first = column(2);
    first[0].flags |= kConditional;
    first[0].nextCondition = 3;
    first.push_back({.flags = kConditional, .length = 1, .conditionId = 7});
    const auto at = [](uint16_t x) {
        std::vector<Line> lines = column(2);
        for (Line& line : lines) line.x = x;
        return lines;
    };
    usePageDefinition(
        control(7, Group::Comparison::NC, "X", Group::DataMapAction::IND, nullptr, Group::TimingOfAction::AIAPCL) +
        dataMap("DM1", first) + dataMap("DM2", at(500)) + dataMap("DM3", at(900)));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const auto documents = parse("1A\n1B\n");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("A@100,100", "B@500,100"));
}

// '+' prints over the line before; a reuse chain places the data map's fixed text too; X'2D00' turns the text.
TEST_F(MMDDataParser, PlacesOverprintsFixedTextAndTurnedText) {
    constexpr uint16_t kFixedData = afp::LineDescriptor::FixedData;
    std::vector<Line> lines = column(2);
    lines[0].flags |= kReuse;
    lines[0].nextReuse = 3;
    lines[1].orientation = 0x2D000000;
    lines.push_back({.flags = kBaseline | kInline | kFixedData, .x = 700, .y = 300, .length = 5});
    usePageDefinition(dataMap("DM1", lines, 2550, ebcdic("FIXED")));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const auto documents = parse("1One\n+Over\n Two\n");
    ASSERT_EQ(documents.size(), 1u);
    const std::string fixed = ebcdic("FIXED") + "@700,300";
    EXPECT_THAT(pagesOf(*documents[0]),
                ::testing::ElementsAre("One@100,100 | " + fixed + " | Over@100,100 | " + fixed + " | Two@100,200"));

    woxMedia& media = documents[0]->getPage(1, true)->getMedia();
    woxTextObject* turned = media.getFirstText();
    for (int i = 0; i < 4; ++i) turned = media.getNextText();
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getIAxisRot(), 90);
    EXPECT_EQ(turned->getBAxisRot(), 180);
}

// Siemens codes space one line more than their index: X'40' one line before printing, X'00' one after, which places
// the line itself, X'01' two after.
TEST_F(MMDDataParser, SiemensCodesSpaceOneLineMoreThanTheirIndex) {
    usePageDefinition(dataMap("DM1", column(3)));
    useSpoolFileType(CarriageControl::SiemensMachineCode, RecordFormat::LF);
    const auto documents = parse(std::string("\301A\n\100B\n\000C\n\001D\n", 12));
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("A@100,100 | B@100,200 | C@100,300 | D@100,200"));
}

// A field shorter than its own header, one with an extension of length 0 and one of an invalid id are passed over;
// the page read so far stays.
TEST_F(MMDDataParser, BadFieldsArePassedOverAndThePageKept) {
    usePageDefinition(dataMap("DM1", column(3)));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const std::string tooShort = hex("5A 0005 D3EEEE");
    const std::string shorterThanItsLength = hex("5A 0001 D3EEEE 00 0000");
    const std::string emptyExtension = hex("5A 000A D3EEEE 80 0000 00 41");
    const std::string invalidId = hex("5A 0008 D31234 00 0000");
    const auto documents = parse("1One\n" + tooShort + "\n" + shorterThanItsLength + "\n" + emptyExtension + "\n" +
                                 invalidId + "\n Two\n");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("One@100,100 | Two@100,200"));
}

// Presentation text between the lines is not placed; the run counts it as content left out.
TEST_F(MMDDataParser, PresentationTextIsCountedAsLeftOut) {
    usePageDefinition(dataMap("DM1", column(3)));
    useSpoolFileType(CarriageControl::ASA, RecordFormat::LF);
    const auto documents = parse("1One\n" + field(FieldId::PresentationTextData, hex("2BD3 03 F1 C1")) + "\n Two\n");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(pagesOf(*documents[0]), ::testing::ElementsAre("One@100,100 | Two@100,200"));
    EXPECT_EQ(woxGlobalDSPool::getSingleton()->getMMDDocumentParser()->getUnsupportedObjectCount(), 1);
}

}  // namespace
