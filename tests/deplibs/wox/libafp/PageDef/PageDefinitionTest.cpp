#include "deplibs/wox/libafp/PageDef/ResPageDefinition.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "deplibs/wox/libafp/Document/DocumentFields.h"
#include "deplibs/wox/libafp/FormMap/ResFormMap.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"
#include "deplibs/wox/libafp/Triplets/PageDefinitionTriplets.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"

namespace wox::afp {
namespace {

using test::ebcdic, test::field, test::hex, test::name, test::written;
using Group = CCPRepeatingGroup;

/// Descriptors 1, 2 ... with these next-if-skipping numbers and channel codes.
Ref<DataMap> skipChain(std::vector<std::pair<uint16_t, uint8_t>> lines) {
    const auto map = make<DataMap>();
    const auto count = make<LineDescriptorCount>();
    count->setLNDCount(static_cast<uint16_t>(lines.size()));
    map->addLineDescriptorCount(count);
    for (const auto& [next, channel] : lines) {
        const auto line = make<LineDescriptor>();
        line->setNextSkipLND(next);
        line->setNextSpaceLND(next);
        line->setChannelCode(channel);
        map->addLineDescriptor(line);
    }
    return map;
}

uint16_t numberOf(const LineDescriptor* line) {
    return line ? line->getLineNumber() : 0;
}

Ref<Group> group(Group::Comparison comparison, const char* text) {
    const auto made = make<Group>();
    made->setComparison(comparison);
    made->setComparisonString(text);
    return made;
}

/// A control whose groups have comparison strings of `length` characters.
Ref<ConditionalProcessingControl> control(uint16_t length, std::initializer_list<Group*> groups) {
    const auto made = make<ConditionalProcessingControl>();
    made->setComparisonStringLength(length);
    for (Group* each : groups) made->addRepeatingGroup(each);
    return made;
}

TEST(AfpPageDefinition, FieldsHaveTheirExactBytes) {
    const auto dataMap = make<BeginDataMap>("DM1");
    dataMap->setLineFormat(BeginDataMap::RecordLineData);
    const auto line = make<LineDescriptor>();
    line->setSuppressionTokenName("TOK1");
    line->setFlags(0x8000);
    line->setChannelCode(1);
    line->setDataStart(5);
    const auto count = make<LineDescriptorCount>();
    count->setLNDCount(12);
    const auto text = make<FixedDataText>();
    text->setOriginalText(asBytes(ebcdic("HELLO")));
    const auto size = make<FixedDataSize>();
    size->setFDXLength(0x123);
    const auto matching = group(Group::Comparison::EQ, "ABC");
    matching->setTimingOfAction(Group::TimingOfAction::AIAPCL);
    matching->setMediumMapAction(Group::MediumMapAction::IMM);
    matching->setMediumMapName("M1");
    const auto conditions = control(3, {matching, group(Group::Comparison::NC, nullptr)});
    conditions->setCCPId(7);
    conditions->setCCPFlags(0x80);

    const std::string lineData =
        hex("8000 0000 0000 00000000 00 01 0000 0000 0000") + name("TOK1") + hex("00 00000005 0000 0000 0000 00 0000");
    const std::pair<Ref<Writable>, std::string> cases[] = {
        {make<BeginPageMap>("P1"), field(FieldId::BeginPageMap, name("P1"))},
        {make<BeginPageMap>(), field(FieldId::BeginPageMap)},
        {make<EndPageMap>("P1"), field(FieldId::EndPageMap, name("P1"))},
        {dataMap, field(FieldId::BeginDataMap, name("DM1") + hex("01"))},
        {make<BeginDataMap>("DM1"), field(FieldId::BeginDataMap, name("DM1"))},
        {make<EndDataMap>(), field(FieldId::EndDataMap)},
        {make<DataMapTransmissionSubcaseDescriptor>(),
         field(FieldId::DataMapTransmissionSubcaseDescriptor, hex("000100FF"))},
        {line, field(FieldId::LineDescriptor, lineData)},
        {count, field(FieldId::LineDescriptorCount, hex("000C"))},
        {size, field(FieldId::FixedDataSize, hex("0123"))},
        {text, field(FieldId::FixedDataText, ebcdic("HELLO"))},
        {conditions,
         field(FieldId::ConditionalProcessingControl, hex("0007 0000 80 00 0002 0017 0003") + hex("81 02") +
                                                          name("M1") + hex("00 0000000000000000 01") + ebcdic("ABC") +
                                                          hex("00 00 0000000000000000 00 0000000000000000 07 000000"))},
        {make<InvokeMediumMap>("MM1"), field(FieldId::InvokeMediumMap, name("MM1"))},
        {make<InvokeMediumMap>("LONGERNAME"), field(FieldId::InvokeMediumMap, name("LONGERNA"))},
    };
    for (const auto& [object, expected] : cases) EXPECT_EQ(written(object), expected);
    EXPECT_EQ(written(line, WriteMode::Plain), field(FieldId::LineDescriptor, lineData).substr(1));
    EXPECT_EQ(written(make<FixedDataText>()), "");
    EXPECT_EQ(make<FixedDataText>()->write(test::memoryStream().get(), WriteMode::Plain, nullptr), kNothingToWrite);
}

TEST(AfpPageDefinition, IsQueriedButNeverWritten) {
    ResPageDefinition definition;
    EXPECT_EQ(definition.getDataMap("DM1"), nullptr);
    EXPECT_EQ(definition.getNextDataMap(), nullptr);
    definition.resetCCP();
    definition.addBeginPageMap(make<BeginPageMap>("P1"));
    std::vector<Ref<DataMap>> maps;
    for (const char* mapName : {"DM1", "DM2", "dm1"}) {
        maps.push_back(make<DataMap>());
        maps.back()->addBeginDataMap(make<BeginDataMap>(mapName));
        definition.addDataMap(maps.back());
    }
    definition.addDataMap(make<DataMap>());  // without a name it is never found

    EXPECT_EQ(definition.getDataMap("dm1"), maps[0]);
    EXPECT_EQ(definition.getDataMap("DM2"), maps[1]);
    EXPECT_EQ(definition.getDataMap(nullptr), nullptr);
    EXPECT_EQ(definition.getDataMap(""), nullptr);

    std::vector<DataMap*> walked;
    for (DataMap* map = definition.getNextDataMap(); map; map = definition.getNextDataMap()) walked.push_back(map);
    EXPECT_EQ(walked.size(), 4u);
    EXPECT_EQ(definition.getNextDataMap(), maps[0]);
    EXPECT_EQ(definition.getFirstDataMap(), maps[0]);

    const auto first = control(0, {group(Group::Comparison::NC, nullptr)});
    const auto second = control(0, {});
    first->setCCPId(3);
    second->setCCPId(3);
    definition.addConditionalProcessing(first);
    definition.addConditionalProcessing(second);
    EXPECT_EQ(definition.getConditionalProcessingControl(3), first);
    EXPECT_EQ(definition.getConditionalProcessingControl(4), nullptr);

    EXPECT_EQ(written(&definition), "");
    EXPECT_EQ(definition.write(test::memoryStream().get(), WriteMode::With5A, nullptr), kRefused);
    EXPECT_EQ(written(maps[0]), "");
}

TEST(AfpDataMap, NumbersLineDescriptorsWhateverTheCountSays) {
    const auto map = make<DataMap>();
    EXPECT_EQ(map->getLineDescriptor(1), nullptr);
    const auto early = make<LineDescriptor>();
    EXPECT_EQ(map->addLineDescriptor(early), early);  // before any count
    const auto count = make<LineDescriptorCount>();
    count->setLNDCount(2);
    map->addLineDescriptorCount(count);
    EXPECT_EQ(map->getLineDescriptor(1), nullptr);
    for (int i = 0; i < 3; ++i) map->addLineDescriptor(make<LineDescriptor>());  // one beyond the count

    EXPECT_EQ(map->getLNDCount(), 2);
    EXPECT_EQ(map->getLNDArrLen(), 4);
    for (int number = 1; number <= 3; ++number) EXPECT_EQ(numberOf(map->getLineDescriptor(number)), number);
    EXPECT_EQ(map->getLineDescriptor(0), nullptr);
    EXPECT_EQ(map->getLineDescriptor(4), nullptr);
    EXPECT_EQ(map->addLineDescriptor(nullptr), nullptr);
}

TEST(AfpDataMap, FollowsSkipAndSpaceChains) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint8_t>> lines;
        int channel, current;
        bool wrap;
        uint16_t expected;
    };
    const Case skips[] = {
        {"along the chain", {{2, 0}, {3, 0}, {4, 5}, {1, 0}}, 5, 1, true, 3},
        {"round to the start", {{2, 0}, {3, 0}, {4, 5}, {1, 0}}, 7, 1, true, 0},
        {"from one that does not skip", {{0, 3}}, 9, 1, false, 1},
        {"wrapped to the front", {{2, 9}, {0, 0}, {4, 0}, {0, 0}}, 9, 3, true, 1},
        {"not wrapped", {{2, 9}, {0, 0}, {4, 0}, {0, 0}}, 9, 3, false, 0},
        {"a loop behind the start", {{2, 0}, {3, 0}, {2, 0}}, 7, 1, true, 0},
        {"a descriptor that is not there", {{2, 0}, {1, 4}}, 4, 9, true, 0},
        {"to itself", {{2, 0}, {2, 0}}, 4, 1, false, 0},
    };
    for (const Case& c : skips) {
        EXPECT_EQ(numberOf(skipChain(c.lines)->getSkipLineDescriptorByChannelCode(c.channel, c.current, c.wrap)),
                  c.expected)
            << c.what;
    }

    const auto spacing = skipChain({{2, 0}, {2, 0}});
    const std::pair<int, uint16_t> spaces[] = {{0, 1}, {1, 2}, {2, 2}, {3, 0}};
    for (const auto& [count, expected] : spaces) {
        EXPECT_EQ(numberOf(spacing->getSpaceLineDescriptorBySpaceCount(count, 1)), expected) << count;
    }
    // Round a loop of three, a thousand million steps, without walking them.
    const auto loop = skipChain({{2, 0}, {3, 0}, {4, 0}, {2, 0}});
    EXPECT_EQ(numberOf(loop->getSpaceLineDescriptorBySpaceCount(1000000000, 1)), 2 + (1000000000 - 1) % 3);
    EXPECT_EQ(numberOf(loop->getSpaceLineDescriptorBySpaceCount(7, 1)), 2 + 6 % 3);
    EXPECT_EQ(numberOf(skipChain({{0, 0}})->getSpaceLineDescriptorBySpaceCount(1, 1)), 0);
}

TEST(AfpDataMap, HandsOutSlicesOfItsFixedText) {
    const auto map = make<DataMap>();
    uint8_t buffer[16] = {0xEE};
    EXPECT_EQ(map->getFixedData(buffer, 0, 4), kRefused);
    EXPECT_EQ(buffer[0], 0);
    for (const char* part : {"\xC1\xC2\xC3\xC4", "\xC5\xC6\xC7\xC8\xC9\xD1"}) {
        const auto text = make<FixedDataText>();
        text->setOriginalText(asBytes(part));
        map->addFixedDataText(text);
    }
    EXPECT_EQ(asText(map->getFixedData()), "\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xD1");

    const std::tuple<int, int, int, std::string> slices[] = {
        {4, 3, 3, "\xC5\xC6\xC7"},    {8, 5, 2, "\xC9\xD1"}, {10, 1, 0, ""},
        {11, 1, kNothingToWrite, ""}, {-1, 1, kRefused, ""}, {0, -1, kRefused, ""},
    };
    for (const auto& [offset, length, answer, bytes] : slices) {
        buffer[0] = 0xEE;
        EXPECT_EQ(map->getFixedData(buffer, offset, length), answer) << offset;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), bytes.size()), bytes);
        if (bytes.empty()) {
            EXPECT_EQ(buffer[0], 0);
        }
    }
    map->addFixedDataSize(make<FixedDataSize>());
    EXPECT_EQ(map->getFixedData(buffer, 0, 4), 0);
}

TEST(AfpLineDescriptor, AnswersItsFlagsColourAndIncludes) {
    LineDescriptor line;
    line.setFlags(0x8000);
    line.addFlags(LineDescriptor::ConditionalProcessing);
    EXPECT_EQ(line.getFlags(), 0x8010);
    EXPECT_FALSE(line.isFlagTurnedOn(LineDescriptor::SpaceFlag));
    EXPECT_TRUE(line.isFlagTurnedOn(0x8010));

    line.setTextColor(8);
    Drawable::ColorSpace space{};
    unsigned long value = 0;
    line.getColorInfo(&space, &value);
    EXPECT_EQ(space, Drawable::ColorSpace::StandardOCA);
    EXPECT_EQ(value, 8u);
    EXPECT_EQ(line.getNextResourceInfo().name, nullptr);

    // The reader adds triplets as to any field.
    StructuredField& asField = line;
    asField.addTriplet(make<ColorSpecificationTriplet>(ColorSpecificationTriplet::ColorSpace::CMYK, 0x01020304));
    for (const char* object : {"S1", "O2"}) {
        const auto include = make<ROITriplet>();
        include->setObjectName(object);
        include->setRelativeIAxisOffset(300);
        include->setRelativeBAxisOffset(-20);
        asField.addTriplet(include);
    }
    line.getColorInfo(&space, &value);
    EXPECT_EQ(space, Drawable::ColorSpace::CMYK);
    EXPECT_EQ(value, 0x01020304u);

    const LineDescriptor::ResourceInfo first = line.getFirstResourceInfo();
    EXPECT_STREQ(first.name, "S1");
    EXPECT_EQ(first.inlineOffset, 300);
    EXPECT_EQ(first.baselineOffset, -20);
    EXPECT_STREQ(line.getNextResourceInfo().name, "O2");
    EXPECT_EQ(line.getNextResourceInfo().name, nullptr);
    EXPECT_EQ(line.findNextTriplet(Triplet::Type::FQN), nullptr);
    EXPECT_EQ(line.getTotalLength(), 48 + 16 + 2 * 17);
}

TEST(AfpConditionalProcessing, ComparesTheTextWithTheField) {
    using enum Group::Comparison;
    struct Case {
        Group::Comparison comparison;
        const char* text;
        const char* field;
        bool holds;
    };
    const Case cases[] = {
        {EQ, "ABC", "ABC", true},       {EQ, "ABC", "ABD", false},
        {LT, "ABC", "ABD", true},       {LT, "ABC", "ABB", false},
        {GT, "ABC", "ABB", true},       {GE, "ABC", "ABC", true},
        {LE, "ABC", "ABB", false},      {NE, "ABC", "ABD", true},
        {EQ, "ABC", "AB", false},       {GT, "ABC", "AB", true},
        {LT, "ABC", "AB", false},       {NE, "ABC", "ABCD", false},
        {NC, nullptr, "X", true},       {Group::Comparison{8}, "ABC", "ABC", false},
        {EQ, "ab\xE4", "ab\xE4", true}, {LT, "ABC", "\xC0", true},
    };
    for (const Case& c : cases) {
        const auto tested = group(c.comparison, c.text);
        tested->setComparisonStringLen(3);
        EXPECT_EQ(tested->doesConditionMatch(c.field, static_cast<int>(std::strlen(c.field)), nullptr, 0), c.holds)
            << static_cast<int>(c.comparison) << " " << c.field;
        EXPECT_FALSE(tested->doesConditionMatch(c.field, 0, nullptr, 0));
    }

    const auto anyChange = group(AC, nullptr);
    EXPECT_FALSE(anyChange->doesConditionMatch("ABD", 3, nullptr, 0));
    EXPECT_FALSE(anyChange->doesConditionMatch("ABD", 3, "ABC", 0));
    EXPECT_TRUE(anyChange->doesConditionMatch("ABD", 3, "ABC", 3));
    EXPECT_FALSE(anyChange->doesConditionMatch("ABC", 3, "ABC", 3));
}

TEST(AfpConditionalProcessing, RemembersThePreviousLineUntilReset) {
    const auto change = group(Group::Comparison::AC, nullptr);
    const auto conditions = control(3, {change});
    EXPECT_EQ(conditions->doesConditionMatch("ABC", 3), nullptr);
    EXPECT_EQ(conditions->doesConditionMatch("ABD", 3), change);
    EXPECT_EQ(conditions->doesConditionMatch("ABD", 3), nullptr);
    conditions->reset();
    EXPECT_EQ(conditions->doesConditionMatch("ABE", 3), nullptr);
    EXPECT_EQ(conditions->doesConditionMatch(nullptr, 3), nullptr);
}

TEST(AfpConditionalProcessing, TakesPaddedGroupsAndRefusesTooShortOnes) {
    const auto first = control(4, {group(Group::Comparison::NC, nullptr)});
    EXPECT_EQ(first->getRGLength(), 24);
    EXPECT_EQ(first->getRGCount(), 1);

    const auto padded = make<ConditionalProcessingControl>();
    padded->setComparisonStringLength(3);
    padded->setRGLength(30);
    const auto kept = group(Group::Comparison::EQ, "ABC");
    padded->addRepeatingGroup(kept);
    EXPECT_EQ(padded->doesConditionMatch("ABC", 3, nullptr, 0), kept);
    EXPECT_EQ(padded->getTotalLength(), 50);
    const std::string bytes = written(padded);
    EXPECT_EQ(bytes.size(), 1u + 50);

    const auto tooShort = make<ConditionalProcessingControl>();
    tooShort->setComparisonStringLength(4);
    tooShort->setRGLength(22);
    tooShort->addRepeatingGroup(group(Group::Comparison::NC, nullptr));
    EXPECT_EQ(tooShort->getRGCount(), 0);
    EXPECT_EQ(tooShort->doesConditionMatch("X", 1, nullptr, 0), nullptr);
}

TEST(AfpFormMap, PagePositionGroupsAreAsLongAsTheirValues) {
    const auto position = make<PagePosition2>();
    position->addRepeatingGroup({.xOffset = -10, .yOffset = 20, .flags = 0x80});
    position->addRepeatingGroup({.modificationId = 3});
    position->addRepeatingGroup({});
    EXPECT_EQ(written(position), field(FieldId::PagePosition, hex("01 0B FFFFF6 000014 0000 00 80"
                                                                  "0C 000000 000000 0000 00 00 03"
                                                                  "0A 000000 000000 0000 00")));

    MediumDescriptor upright({0, 0, 14400, 14400, 0, 0});
    EXPECT_EQ(upright.write(test::memoryStream().get(), WriteMode::Plain, nullptr), kNothingToWrite);
    EXPECT_EQ(written(make<EndDocumentEnvironmentGroup>("ABC")),
              field(FieldId::EndDocumentEnvironmentGroup, name("ABC")));
    MediumMap map("M1");
    EXPECT_EQ(map.addPGP2RepeatingGroup({}), kRefused);
    EXPECT_EQ(map.addMCCRepeatingGroup(1, 1, 1), kRefused);
    EXPECT_EQ(map.createAndSetPagePosition2(), kDone);
    EXPECT_EQ(map.createAndSetPagePosition1(1, 2), kRefused);
}

}  // namespace
}  // namespace wox::afp
