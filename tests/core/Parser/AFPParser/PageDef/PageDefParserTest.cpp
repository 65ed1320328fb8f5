#include "core/Parser/AFPParser/PageDef/woxPageDefParser.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"
#include "deplibs/wox/libafp/Triplets/NameTriplets.h"
#include "deplibs/wox/libafp/Triplets/PageDefinitionTriplets.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

namespace {

using namespace test;
namespace afp = wox::afp;
using wox::make;
using Group = afp::CCPRepeatingGroup;
using ::testing::HasSubstr;

/// A line descriptor with these numbers, written by the AFP library.
std::string lineDescriptor(uint16_t nextSkip, uint8_t channel, uint16_t dataStart, const char* include = nullptr) {
    const auto line = make<afp::LineDescriptor>();
    line->setNextSkipLND(nextSkip);
    line->setChannelCode(channel);
    line->setDataStart(dataStart);
    line->setTextColor(0x0002);
    line->setCCPId(7);
    if (include) {
        const auto object = make<afp::ROITriplet>();
        object->setObjectType(afp::ROITriplet::PageSegment);
        object->setObjectName(include);
        object->setRelativeIAxisOffset(300);
        object->setRelativeBAxisOffset(-20);
        line->addTriplet(object);
    }
    return written(line);
}

std::string count(uint16_t lines) {
    const auto field = make<afp::LineDescriptorCount>();
    field->setLNDCount(lines);
    return written(field);
}

std::string fixedText(std::string_view text) {
    const auto field = make<afp::FixedDataText>();
    field->setOriginalText(asBytes(ebcdic(text)));
    return written(field);
}

/// A control with id 7 and one group for each text, of which the groups are padded to 30 bytes.
std::string conditions() {
    const auto control = make<afp::ConditionalProcessingControl>();
    control->setCCPId(7);
    control->setComparisonStringLength(3);
    control->setRGLength(30);
    for (const char* text : {"ABC", "XYZ"}) {
        const auto group = make<Group>();
        group->setComparison(Group::Comparison::EQ);
        group->setComparisonString(text);
        group->setMediumMapAction(Group::MediumMapAction::IMM);
        group->setMediumMapName(text);
        control->addRepeatingGroup(group);
    }
    return written(control);
}

std::string environment() {
    return field(FieldId::BeginActiveEnvironmentGroup, name("E1")) +
           field(FieldId::MapCodedFontFormat1, hex("1E 000000") + hex("01 00 00 00") + name("") + name("T1V10500") +
                                                   name("C0H20000") + hex("2D00") + hex("02 00 00 00") +
                                                   name("X0GT10") + name("") + name("") + hex("0000")) +
           field(FieldId::PageDescriptor, hex("00 00 0960 0960 0009F6 000CE4 000000")) +
           field(FieldId::ComposedTextControl, hex("0000 0000 0000 0000 2D00")) +
           field(FieldId::EndActiveEnvironmentGroup, name("E1"));
}

std::string dataMap(std::string_view mapName, std::string_view content) {
    return enclosed(FieldId::BeginDataMap, mapName, content);
}

std::string pageDefinition() {
    const std::string first =
        dataMap("DM1", count(3) + lineDescriptor(2, 0, 1, "S1") + lineDescriptor(3, 5, 2) + lineDescriptor(1, 0, 3) +
                           fixedText("AB") + fixedText("CD") + environment());
    const std::string second = dataMap("DM2", count(1) + lineDescriptor(0, 1, 9));
    return enclosed(FieldId::BeginPageMap, "P1", conditions() + first + second);
}

class PageDefParser : public PoolTest {
protected:
    PageDefParser() { theIni().setQuiet("on"); }

    std::unique_ptr<woxResPageDef> parse(const std::string& bytes) {
        bytes_ = bytes;
        woxBufferStream stream(asBytes(bytes_), true);
        stream.open();
        return woxGlobalDSPool::getSingleton()->getPageDefParser()->parse(&stream, woxResLocation::External, nullptr);
    }

    std::string bytes_;
};

TEST_F(PageDefParser, ReadsBackWhatTheLibraryWrote) {
    const std::unique_ptr<woxResPageDef> read = parse(pageDefinition());
    ASSERT_TRUE(read && read->getResPageDefinition());
    afp::DataMap* first = read->getDataMap("dm1");
    afp::DataMap* second = read->getDataMap("DM2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(read->getFirstDataMap(), first);
    EXPECT_EQ(read->getNextDataMap(), second);

    EXPECT_EQ(first->getLNDCount(), 3);
    for (int number = 1; number <= 3; ++number) {
        ASSERT_NE(first->getLineDescriptor(number), nullptr);
        EXPECT_EQ(first->getLineDescriptor(number)->getDataStart(), static_cast<uint32_t>(number));
        EXPECT_EQ(first->getLineDescriptor(number)->getTextColor(), 2);
        EXPECT_EQ(first->getLineDescriptor(number)->getCCPId(), 7);
    }
    EXPECT_EQ(first->getSkipLineDescriptorByChannelCode(5, 1, true), first->getLineDescriptor(2));
    const afp::LineDescriptor::ResourceInfo include = first->getLineDescriptor(1)->getFirstResourceInfo();
    EXPECT_STREQ(include.name, "S1");
    EXPECT_EQ(include.inlineOffset, 300);
    EXPECT_EQ(include.baselineOffset, -20);
    EXPECT_EQ(include.objectType, afp::ROITriplet::PageSegment);
    EXPECT_EQ(asText(first->getFixedData()), ebcdic("ABCD"));
    EXPECT_EQ(second->getLineDescriptor(1)->getChannelCode(), 1);

    afp::ActiveEnvironmentGroup* group = first->getActiveEnvironmentGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->getPageDescriptor(), nullptr);
    EXPECT_EQ(group->getPageDescriptor()->getXUnits(), 2400);
    EXPECT_EQ(group->getPageDescriptor()->getXExtent(), 0x09F6);
    const auto font = group->getNthMappedRes(1);
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->characterSetName.get(), "C0H20000");
    EXPECT_STREQ(font->codePageName.get(), "T1V10500");
    EXPECT_EQ(font->rotation, 0x2D00);
    EXPECT_STREQ(group->getNthMappedRes(2)->codedFontName.get(), "X0GT10");

    afp::ConditionalProcessingControl* control = read->getConditionalProcessingControl(7);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->getRepeatingGroups().size(), 2u);
    Group* matched = control->doesConditionMatch("XYZ", 3, nullptr, 0);
    ASSERT_NE(matched, nullptr);
    EXPECT_STREQ(matched->getMediumMapName(), "XYZ");
    EXPECT_EQ(matched->getMediumMapAction(), Group::MediumMapAction::IMM);
    EXPECT_EQ(asText(matched->getOriginalComparisonString()), ebcdic("XYZ"));
}

TEST_F(PageDefParser, KeepsTheNumbersOfShortLineDescriptors) {
    const std::string full = lineDescriptor(0, 4, 6).substr(9);
    const std::string lines = field(FieldId::LineDescriptor, full.substr(0, 20)) +  // no data start
                              field(FieldId::LineDescriptor, full.substr(0, 35)) +  // half an extension
                              field(FieldId::LineDescriptor, full.substr(0, 33)) +  // no extension
                              field(FieldId::LineDescriptor, full);
    startLog("2");
    const std::unique_ptr<woxResPageDef> read =
        parse(enclosed(FieldId::BeginPageMap, "P1", dataMap("DM1", count(2) + lines)));
    EXPECT_THAT(finishLog(), HasSubstr("Warning! Line Descriptor of 20 bytes is short"));
    afp::DataMap* map = read->getDataMap("DM1");
    ASSERT_NE(map, nullptr);
    const uint32_t dataStarts[] = {0, 6, 6, 6};
    for (int number = 1; number <= 4; ++number) {
        ASSERT_NE(map->getLineDescriptor(number), nullptr) << number;
        EXPECT_EQ(map->getLineDescriptor(number)->getChannelCode(), 4);
        EXPECT_EQ(map->getLineDescriptor(number)->getDataStart(), dataStarts[number - 1]);
    }
    EXPECT_EQ(map->getLineDescriptor(2)->getTextColor(), 2);
    EXPECT_EQ(map->getLineDescriptor(2)->getCCPId(), 0);
    EXPECT_EQ(map->getLineDescriptor(4)->getCCPId(), 7);
}

TEST_F(PageDefParser, GoesOnAfterTripletsThatItDoesNotBuild) {
    const std::string triplets = triplet(0x01, hex("FFFF01F4")) + triplet(0x4E, hex("00 40 00000000 10000000 0002")) +
                                 triplet(0x02, hex("0100") + ebcdic("LONG NAME")) +
                                 triplet(0x6C, hex("5F") + name("S1") + hex("00012C FFFFEC")) +
                                 triplet(0x6C, hex("DF") + name("O1") + hex("000001")) +  // cut short
                                 triplet(0x7C, hex("0001 00 07 00"));
    const std::string line = lineDescriptor(0, 0, 0).substr(9, 40) + triplets;
    const std::unique_ptr<woxResPageDef> read =
        parse(enclosed(FieldId::BeginPageMap, "P1", dataMap("DM1", field(FieldId::LineDescriptor, line))));
    afp::LineDescriptor* found = read->getDataMap("DM1")->getLineDescriptor(1);
    ASSERT_NE(found, nullptr);

    wox::Drawable::ColorSpace space{};
    unsigned long value = 0;
    found->getColorInfo(&space, &value);
    EXPECT_EQ(space, wox::Drawable::ColorSpace::StandardOCA);
    EXPECT_EQ(value, 2u);
    auto* qualified = static_cast<afp::FQNTriplet*>(found->findFirstTriplet(afp::Triplet::Type::FQN));
    ASSERT_NE(qualified, nullptr);
    EXPECT_STREQ(qualified->getName(), "LONG NAME");
    const afp::LineDescriptor::ResourceInfo include = found->getFirstResourceInfo();
    EXPECT_STREQ(include.name, "S1");
    EXPECT_EQ(include.inlineOffset, 300);
    EXPECT_EQ(include.baselineOffset, -20);
    EXPECT_EQ(include.orientation, afp::ROITriplet::kNoOrientation);
    EXPECT_EQ(found->getNextResourceInfo().name, nullptr);
    auto* pages = static_cast<afp::PCCTriplet*>(found->findFirstTriplet(afp::Triplet::Type::PCC));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(static_cast<int>(pages->getCountControl()), 7);
}

TEST_F(PageDefParser, LogsWhatEachTripletSays) {
    const std::string triplets = triplet(0x02, hex("8500") + ebcdic("T1V10500")) +
                                 triplet(0x02, hex("5500") + ebcdic("X")) + triplet(0x46, hex("05")) +
                                 triplet(0x47, hex("FF")) + triplet(0x7F, hex("00000000 0001 0002 0003 0004"));
    const std::string line = lineDescriptor(0, 0, 0).substr(9, 40) + triplets;
    startLog("2");
    parse(enclosed(FieldId::BeginPageMap, "P1", dataMap("DM1", field(FieldId::LineDescriptor, line))));
    const std::string log = finishLog();
    for (const char* expected :
         {"Code Page Name Reference: T1V10500", "Warning! Invalid type in Fully Qualified Name: 0x55",
          "Page Overlay Type:  Error! Illegal Page Overlay Type: 0x5", "Level of Overlay is not defined.",
          "Frequency of use: High", "Left Margin: 0x01 (1)", "Bottom Margin: 0x04 (4)"}) {
        EXPECT_THAT(log, HasSubstr(expected));
    }
}

TEST_F(PageDefParser, ReadsEachConditionToTheEndOfItsGroup) {
    // Three groups padded to 25 bytes, although the header states 2 groups.
    std::string groups;
    for (const char* text : {"AAA", "BBB", "CCC"}) {
        groups += hex("00 02") + name(text) + hex("00") + name("") + hex("01") + ebcdic(text) + hex("FFFF");
    }
    const std::string mismatched = hex("00 00") + name("") + hex("00") + name("") + hex("01") + ebcdic("DDD");
    startLog("2");
    const std::unique_ptr<woxResPageDef> read = parse(
        enclosed(FieldId::BeginPageMap, "P1",
                 field(FieldId::ConditionalProcessingControl, hex("0009 0000 80 00 0002 0019 0003") + groups) +
                     field(FieldId::ConditionalProcessingControl, hex("000A 0000 00 00 0001 0017 0005") + mismatched)));
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("Warning! Mismatching comparison string length (5) and repeating group "
                               "remaining bytes length (3), using later"));
    EXPECT_THAT(log, HasSubstr("Timing of Action  : DEF    - Take default action"));
    EXPECT_THAT(log, HasSubstr("DEF(000)         | IMM(002)          | CCC             | IGN(000)        | (null)"
                               "        | EQ(001)    | CCC ( C3 C3 C3)"));
    afp::ConditionalProcessingControl* padded = read->getConditionalProcessingControl(9);
    ASSERT_NE(padded, nullptr);
    ASSERT_EQ(padded->getRepeatingGroups().size(), 3u);
    EXPECT_EQ(padded->getRGCount(), 3);
    EXPECT_STREQ(padded->getRepeatingGroups()[2]->getMediumMapName(), "CCC");
    EXPECT_STREQ(padded->doesConditionMatch("BBB", 3, nullptr, 0)->getComparisonString(), "BBB");
    EXPECT_EQ(padded->getRepeatingGroups()[0]->getTimingOfAction(), Group::TimingOfAction::DEF);

    afp::ConditionalProcessingControl* cut = read->getConditionalProcessingControl(10);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getComparisonStringLength(), 3);
    EXPECT_NE(cut->doesConditionMatch("DDD", 3, nullptr, 0), nullptr);
    EXPECT_EQ(cut->getRepeatingGroups()[0]->getMediumMapName(), nullptr);
}

TEST_F(PageDefParser, GivesNothingForDataThatAreCutOrAreNoPageDefinition) {
    const std::string whole = pageDefinition();
    for (size_t end : {whole.size() - 1, whole.size() / 2, size_t{20}}) {
        EXPECT_EQ(parse(whole.substr(0, end)), nullptr) << end;
    }
    const std::unique_ptr<woxResPageDef> other = parse(enclosed(FieldId::BeginFormMap, "F1", ""));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getResPageDefinition(), nullptr);
    EXPECT_EQ(other->getDataMap("DM1"), nullptr);
}

TEST_F(PageDefParser, ReadsAFileByItsPathAndMissesAMissingOne) {
    const std::string path = dir.write("P1TEST.pde", pageDefinition());
    woxPageDefParser& parser = *woxGlobalDSPool::getSingleton()->getPageDefParser();
    std::unique_ptr<woxRes> read = parser.parse(path.c_str(), woxResLocation::External, nullptr);
    ASSERT_NE(read, nullptr);
    auto* pageDef = static_cast<woxResPageDef*>(read.get());
    EXPECT_NE(pageDef->getDataMap("DM2"), nullptr);
    EXPECT_EQ(pageDef->getDataMap("DM1")->getLNDCount(), 3);
    EXPECT_EQ(parser.parse((dir / "MISSING").c_str(), woxResLocation::External, nullptr), nullptr);
}

}  // namespace
