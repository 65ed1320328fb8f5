#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Resources/woxFontHandle.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxResourceNameMapper.h"
#include "core/DataStructures/Text/woxPresentationControlSequence.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/PoolTest.h"

namespace {

using enum woxRes::ResType;

template <typename Entry>
void file(woxResourceNameMapper& mapper, const char* name, const char* alias) {
    auto entry = std::make_unique<Entry>();
    entry->setResourceName(name);
    entry->setAliasName(alias);
    mapper.addAliasName(std::move(entry));
}

TEST(ResourceNameMapper, FindsTheFirstEntryThatFitsNameAndType) {
    woxResourceNameMapper mapper;
    file<woxCodedFontAliasName>(mapper, "C1H200B0", "Cfirst");
    file<woxCharSetAliasName>(mapper, "C0H200B0", "Csecond");
    file<woxCodedFontAliasName>(mapper, "X0GT10", "Xcoded");
    file<woxCodedFontAliasName>(mapper, "T1FONT", "Tnone");
    file<woxFormDefAliasName>(mapper, "F1FORM", "Fform");
    file<woxOverlayAliasName>(mapper, "O1FORM", "Oform");
    file<woxGOCAAliasName>(mapper, "G1", "Gnone");

    const struct {
        const char* name;
        woxRes::ResType type;
        const char* alias;
    } cases[] = {
        {"C0H200B0", Font, "Cfirst"}, {"c?h200b0", Font, "Cfirst"},     {"C2H200B0", Font, "Csecond"},
        {"X1GT10", Font, "Xcoded"},   {"T1FONT", Font, nullptr},        {"F1FORM", MediumMap, "Fform"},
        {"O0FORM", Overlay, nullptr}, {"O1FORM", PageSegment, nullptr}, {"G1", GOCA, nullptr},
    };
    for (const auto& each : cases) EXPECT_STREQ(mapper.getAliasName(each.name, each.type), each.alias) << each.name;
    EXPECT_STREQ(mapper.getActualName("OFORM"), "O1FORM");
    EXPECT_EQ(mapper.getActualName("Gnone"), nullptr);
}

TEST(ResourceNameMapper, AliasFontsLoseTheirQuotes) {
    woxCharSetAliasName entry;
    entry.addAliasFont(nullptr, "ignored");
    entry.addAliasFont("\"Times New Roman\"", "times");
    EXPECT_STREQ(entry.getAliasFontList()->getElementAt(0)->getName(), "Times New Roman");
}

TEST(ResourceType, TheNameTellsTheKindOfFont) {
    const std::pair<const char*, const char*> cases[] = {
        {"x0gt10", "XFNT"}, {"C0H2", "CFNT"}, {"default", "CFNT"}, {nullptr, "CFNT"}, {"T1", "Unknown Type"}};
    for (const auto& [name, text] : cases) EXPECT_STREQ(woxRes::getTypeAsString(Font, name), text);
}

TEST(FontHandle, MatchesNamesIgnoringCaseButNeverAMissingOne) {
    woxFontHandle handle;
    handle.setCodePageName("T1V10500");
    EXPECT_FALSE(handle.isMatching(false, 0, 0, 0, 0, nullptr, "T1V10500"));
    handle.setTypeFaceName("Arial");
    EXPECT_TRUE(handle.isMatching(false, 0, 0, 0, 0, "ARIAL", "t1v10500"));
    EXPECT_FALSE(handle.isMatching(false, 0, 0, 90, 0, "Arial", "T1V10500"));
}

using MapCodedFont = test::PoolTest;

TEST_F(MapCodedFont, WarnsOfAWeightOrWidthClassOutsideOneToNine) {
    startLog("2");
    for (const uint8_t value : {0, 1, 9, 10}) {
        woxMapCodedFont entry;
        entry.setFontThickness(value);
        entry.setWidthToHeightRatio(value);
        entry.checkFontStrokeWidth();
        entry.checkFontRatio();
    }
    std::vector<std::string> warnings;
    std::istringstream log(finishLog());
    for (std::string line; std::getline(log, line);) {
        if (const std::string_view text = trimmed(line); !text.empty()) warnings.emplace_back(text);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"Warning! Illegal value  0 for Font class Width",
                                                  "Warning! Illegal value 0 for Font Width to Height Ratio",
                                                  "Warning! Illegal value  10 for Font class Width",
                                                  "Warning! Illegal value 10 for Font Width to Height Ratio"}));
}

TEST(GlobalNOP, AWalkSurvivesRemovalsAndTheListCanBeTakenOver) {
    woxGlobalNOP records;
    for (const char* text : {"a", "b", "c", "d"}) records.add(std::make_unique<woxNOP>(text));

    records.getFirst();
    const woxNOP* second = records.getNext();
    records.remove(second->getPreviousNode(), second->getCurrentNode());
    EXPECT_STREQ(records.getNext()->getValue(), "c");
    records.remove(uint16_t{1});
    EXPECT_STREQ(records.getNext()->getValue(), "d");

    const auto taken = records.resetListToNull();
    records.add(std::make_unique<woxNOP>("e"));
    EXPECT_STREQ(records.getNext()->getValue(), "e");
    EXPECT_EQ(taken->getCount(), 2);
}

TEST(ControlSequence, IsCollectedAcrossFieldsAndReadsZerosPastItsEnd) {
    const uint8_t head[] = {0x01};
    const uint8_t tail[] = {0x2C, 0xFF, 0xFE, 7, 8};
    woxPresentationControlSequence sequence;
    sequence.setLength(8);
    sequence.setData(head);
    sequence.incrementReadBytesCount(3);
    EXPECT_FALSE(sequence.isQualified());
    sequence.appendData(tail);
    sequence.incrementReadBytesCount(5);
    EXPECT_TRUE(sequence.isQualified());

    EXPECT_EQ(sequence.getShort(), 300);
    EXPECT_EQ(sequence.getSignedShort(), -2);
    EXPECT_TRUE(std::ranges::equal(sequence.getBytes(10), woxBytes{7, 8}));
    EXPECT_EQ(sequence.getByte(), 0);
}

}  // namespace
