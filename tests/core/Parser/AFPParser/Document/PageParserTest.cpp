#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxAEGParser.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Program/SDK/woxCheckoutStream.h"
#include "core/Program/SDK/woxDocumentReader.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"
#include "tests/support/StubResourceSource.h"

namespace {

using namespace test;

/// A three-byte offset as a file holds it.
std::string offset(int value) {
    return u24(value & 0xFFFFFF);
}

/// A page whose environment group has only a descriptor: nothing in it needs the triplet reader.
std::string plainPage(std::string_view pageName, std::string_view content = {},
                      const std::string& descriptor = afp::pageDescriptor()) {
    return enclosed(FieldId::BeginPage, pageName, afp::environment(descriptor).append(content));
}

std::string includeOverlay(std::string_view overlayName, int x, int y, int orientation = 0) {
    return field(FieldId::IncludePageOverlay, name(overlayName) + offset(x) + offset(y) + u16(orientation));
}

std::string includeSegment(std::string_view segmentName, std::string x, std::string y) {
    return field(FieldId::IncludePageSegment, name(segmentName) + x + y);
}

std::string includeObject(std::string_view objectName, int type, std::string x, std::string y) {
    const std::string contentOrigin = u24(0xFFFF) + u24(0xFFFF);
    return field(FieldId::IncludeObject,
                 name(objectName) + u8(0) + u8(type) + x + y + u16(0) + u16(0) + contentOrigin + u8(1));
}

struct Include {
    std::string name;
    woxRes::ResType type;
    float x;
    float y;
};

std::vector<Include> includesOf(const woxMedia& media) {
    std::vector<Include> found;
    if (!media.getInclResList()) return found;
    for (const woxIncludedRes* entry : *media.getInclResList()) {
        found.push_back({entry->getResName(), entry->getResType(), entry->getIncludePos().x, entry->getIncludePos().y});
    }
    return found;
}

bool operator==(const Include& a, const Include& b) {
    return a.name == b.name && a.type == b.type && a.x == b.x && a.y == b.y;
}

void PrintTo(const Include& include, std::ostream* out) {
    *out << include.name << " (" << static_cast<int>(include.type) << ") at " << include.x << ", " << include.y;
}

class PageParserTest : public PoolTest {
protected:
    PageParserTest() {
        woxAFPParser::resetStaticState();
        prepareRegistry();
    }

    /// With a medium map in force, which the input invokes, a page needs no form definition.
    static void prepareRegistry() {
        theIni().setImmediatePageWrite("off");
        StubResourceSource::install();
        auto map = std::make_unique<woxMediumMap>("M1");
        map->setFound(true);
        woxGlobalDSPool::getSingleton()->getGlobalRes()->add(std::move(map));
    }

    std::unique_ptr<woxDocument> read(const std::string& afp) {
        input_ = field(FieldId::InvokeMediumMap, name("M1")) + afp;
        woxModcaParser& parser = theModcaParser();
        parser.setStreamType(woxStream::TYPE_BUFFER);
        parser.setParseBuffer(woxBytes(input_.begin(), input_.end()));
        return parser.parseFirst(nullptr);
    }

    static woxPtocaPage& pageOf(woxDocument& document, uint32_t id) {
        return *static_cast<woxPtocaPage*>(document.getPage(id, true));
    }

private:
    std::string input_;
};

TEST_F(PageParserTest, PageDescriptorGivesResolutionAndSizeInUnitsPerInch) {
    struct Case {
        int unitBase;
        int units;
        uint16_t resolution;
    };
    // Units per ten centimetres stand for the same units per inch, on a medium still counted in inches.
    for (const Case& c :
         {Case{0, 2400, 240}, Case{0, 14400, 1440}, Case{1, 945, 240}, Case{1, 5669, 1440}, Case{0, 0, 240}}) {
        SCOPED_TRACE(testing::Message() << "unit base " << c.unitBase << ", " << c.units << " units");
        const auto document =
            read(afp::document(plainPage("P1", {}, afp::pageDescriptor(c.unitBase, c.units, 1200, 1700))));
        ASSERT_EQ(document->getPageCount(), 1);
        woxPtocaPage& page = pageOf(*document, 1);
        EXPECT_EQ(page.getResolution(), c.resolution);
        EXPECT_EQ(page.getUnitBase(), unitBase::TenInches);
        EXPECT_EQ(page.getSize().cx, 1200);
        EXPECT_EQ(page.getSize().cy, 1700);
        EXPECT_EQ(page.getPresentationSize().cy, 1700);
    }
}

TEST_F(PageParserTest, PageWithoutEnvironmentKeepsTheDefaults) {
    const auto document = read(afp::document(enclosed(FieldId::BeginPage, "P1", "")));
    woxPtocaPage& page = pageOf(*document, 1);
    EXPECT_STREQ(page.getName(), "P1");
    EXPECT_EQ(page.getResolution(), 240);
    EXPECT_EQ(page.getSize().cx, 1975);
}

TEST_F(PageParserTest, IncludesOnAPageKeepTheirSignedOffsets) {
    const std::string content =
        includeOverlay("O1", -10, 20, 0x2D00) + includeSegment("S1", u24(0x00FFFF), u24(0xFFFF80)) +
        includeObject("PSEG1", 0x5F, offset(-10), u24(0x00FFFF)) +
        includeObject("OBJ1", 0x92, u24(300), u24(0xFFFFFF)) + includeObject("IMG1", 0xFB, u24(5), u24(6)) +
        includeObject("GOCA1", 0xBB, u24(0), u24(0)) + includeObject("BAR1", 0xEB, u24(0), u24(0));
    const auto document = read(afp::document(plainPage("P1", content)));

    using enum woxRes::ResType;
    const std::vector<Include> expected = {
        {"O1", Overlay, -10, 20},           {"S1", PageSegment, -1, -128},
        {"PSEG1", PageSegment, -10, 65535}, {"OBJ1", ObjectContainer, 300, 65535},
        {"IMG1", ObjectContainer, 5, 6},
    };
    EXPECT_EQ(includesOf(pageOf(*document, 1)), expected);
}

TEST_F(PageParserTest, ShortIncludePageOverlayWithoutOrientationIsIncludedUpright) {
    const std::string shortForm = field(FieldId::IncludePageOverlay, name("O2") + offset(30) + offset(-40));
    const auto document =
        read(afp::document(plainPage("P1", includeOverlay("O1", 1, 2) + shortForm) + plainPage("P2")));

    ASSERT_EQ(document->getPageCount(), 2);
    EXPECT_EQ(includesOf(pageOf(*document, 1)), (std::vector<Include>{{"O1", woxRes::ResType::Overlay, 1, 2},
                                                                      {"O2", woxRes::ResType::Overlay, 30, -40}}));
    EXPECT_EQ(console.take().find("199"), std::string::npos);
}

TEST_F(PageParserTest, DocumentLevelOverlayBecomesAPageThatShowsIt) {
    const std::string overlayContent =
        afp::environment(afp::pageDescriptor(0, 14400, 4000, 5000)) + includeSegment("S1", offset(-10), u24(0x00FFFF)) +
        includeObject("IMG1", 0xFB, u24(1), u24(2)) + includeObject("OBJ1", 0x92, offset(-32768), offset(-2)) +
        includeObject("PSEG2", 0x5F, u24(7), u24(8));
    const auto document = read(afp::document(enclosed(FieldId::BeginOverlay, "OVL1", overlayContent)));

    ASSERT_EQ(document->getPageCount(), 1);
    woxPtocaPage& page = pageOf(*document, 1);
    EXPECT_STREQ(page.getName(), "OVL1");
    EXPECT_EQ(page.getResolution(), 1440);
    EXPECT_EQ(page.getSize().cx, 4000);

    const std::vector<Include> onPage = includesOf(page);
    ASSERT_EQ(onPage.size(), 1u);
    EXPECT_EQ(onPage[0], (Include{"OVL1", woxRes::ResType::Overlay, 0, 0}));
    auto* overlay = dynamic_cast<woxResOverlay*>(page.getInclResList()->getFirst()->getInfo()->getIncludeRes());
    ASSERT_NE(overlay, nullptr);

    // In an overlay only the IPS offsets from X'FF8000' up are negative.
    using enum woxRes::ResType;
    const std::vector<Include> expected = {{"S1", PageSegment, -10, 65535},
                                           {"IMG1", ObjectContainer, 1, 2},
                                           {"OBJ1", ObjectContainer, -32768, -2},
                                           {"PSEG2", PageSegment, 7, 8}};
    EXPECT_EQ(includesOf(*overlay), expected);
}

TEST_F(PageParserTest, OverlaysWithoutNamesAreNumbered) {
    const std::string unnamed = enclosed(FieldId::BeginOverlay, "", afp::environment(afp::pageDescriptor()));
    const auto document = read(afp::document(unnamed + plainPage("P1") + unnamed));
    ASSERT_EQ(document->getPageCount(), 3);
    EXPECT_STREQ(pageOf(*document, 1).getName(), "Ovl1");
    EXPECT_STREQ(pageOf(*document, 2).getName(), "P1");
    EXPECT_STREQ(pageOf(*document, 3).getName(), "Ovl2");
}

TEST_F(PageParserTest, CountsPagesInAndOutsideGroups) {
    const std::string group = afp::pageGroup("G1", plainPage("P2") + plainPage("P3"));
    const std::string nested = afp::pageGroup("G2", afp::pageGroup("G3", plainPage("P4")) + plainPage("P5"));
    const auto document = read(afp::document(plainPage("P1") + group + nested));
    ASSERT_EQ(document->getPageCount(), 5);
    for (uint32_t id = 1; id <= 5; ++id) {
        EXPECT_EQ(pageOf(*document, id).getName(), "P" + std::to_string(id));
        EXPECT_EQ(pageOf(*document, id).getParseId(), id);
    }
    EXPECT_STREQ(pageOf(*document, 2).getPageGroupName(), "G1");
    EXPECT_STREQ(pageOf(*document, 4).getPageGroupName(), "G2");
}

TEST_F(PageParserTest, UnexpectedFieldInsidePageIsSkipped) {
    const std::string stray = field(FieldId::BeginDocumentIndex, name("X"));
    const auto document = read(afp::document(plainPage("P1", stray + includeOverlay("O1", 1, 2))));
    EXPECT_EQ(includesOf(pageOf(*document, 1)).size(), 1u);
    EXPECT_NE(console.take().find("Unexpected SFType ID : 0xa8a7"), std::string::npos);
}

TEST_F(PageParserTest, FontsOfMapCodedFontFormat1AreMappedByLocalId) {
    constexpr int kGroupLength = 0x1C;
    const std::string group = u8(1) + u8(0) + u8(0) + u8(0) + name("X0FONT01") + name("T1V10500") + name("C0FONT01");
    const std::string withoutCodedFont = u8(2) + u8(0) + u8(0) + u8(0) + name("") + name("T1V10500") + name("C0FONT02");
    const std::string mapping =
        field(FieldId::MapCodedFontFormat1, u8(kGroupLength) + u16(0) + u8(0) + group + withoutCodedFont);
    const auto document = read(afp::document(plainPage("P1", {}, afp::pageDescriptor() + mapping)));

    woxPtocaPage& page = pageOf(*document, 1);
    ASSERT_NE(page.getMappedRes(1), nullptr);
    EXPECT_STREQ(page.getMappedRes(1)->getMappedResName(), "X0FONT01");
    ASSERT_NE(page.getMappedRes(2), nullptr);
    EXPECT_STREQ(page.getMappedRes(2)->getMappedResName(), "C0FONT02");
    EXPECT_STREQ(page.getMappedRes(2)->getMapCodedFont()->getCodePageNameReference(), "T1V10500");
}

TEST_F(PageParserTest, InputCutInsideAPageEndsWithTheErrorOfTheOutermostBegin) {
    const std::string page = plainPage("P1", includeOverlay("O1", 1, 2));
    const std::string cutPage = page.substr(0, page.find(field(FieldId::EndPage, name("P1"))));
    EXPECT_NE(messageThrownBy([&] { read(cutPage); }).find("E014"), std::string::npos);
    EXPECT_NE(messageThrownBy([&] { read(afp::document(page).substr(0, cutPage.size() + 20)); }).find("E006"),
              std::string::npos);
}

TEST_F(PageParserTest, InputCutAtAnyByteEndsWithoutHanging) {
    const std::string whole =
        afp::document(plainPage("P1", includeOverlay("O1", 1, 2) + includeObject("OBJ1", 0x92, u24(1), u24(1))) +
                      enclosed(FieldId::BeginOverlay, "OVL1",
                               afp::environment(afp::pageDescriptor()) + includeSegment("S1", u24(1), u24(2))));
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        woxGlobalDSPool::destroy();
        prepareRegistry();
        try {
            const auto document = read(whole.substr(0, length));
            EXPECT_LE(document ? document->getPageCount() : 0, 1);
        } catch (woxException* caught) {
            EXPECT_TRUE(std::unique_ptr<woxException>(caught)->isError());
        }
    }
}

class EnvironmentGroupTest : public PoolTest {
protected:
    /// Reads a group into a page, and gives its text conditions.
    std::unique_ptr<textCondition> readGroup(const std::string& fields) {
        input_ = afp::environment(fields);
        theModcaParser();  // the shared reader
        woxParser::pmIOStream->open(std::make_unique<woxBufferStream>(
            woxByteSpan(reinterpret_cast<const uint8_t*>(input_.data()), input_.size()), true));
        woxAEGParser& parser = *woxGlobalDSPool::getSingleton()->getAEGParser();
        parser.parse(&page_, parser.getSFIBlock());
        return parser.getTextCondition();
    }

    static std::string textDescriptor(std::string_view conditions) {
        return field(FieldId::PresentationTextDescriptor,
                     u8(0) + u8(0) + u16(2400) + u16(2400) + u24(1000) + u24(1000) + u16(0) + std::string(conditions));
    }

    woxPtocaPage page_{theIni()};

private:
    std::string input_;
};

TEST_F(EnvironmentGroupTest, InitialTextConditionsComeFromTheTextDescriptor) {
    const auto conditions =
        readGroup(textDescriptor(hex("2BD3 04C7") + u16(150) + hex("04D3") + u16(300) + hex("03F1 05 04D1") + u16(40) +
                                 hex("0575 0003 01") + hex("06F6 5A00 8700")));
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->inlinePosition, 150);
    EXPECT_EQ(conditions->baselinePosition, 300);
    EXPECT_EQ(conditions->fontLocalId, 5);
    EXPECT_EQ(conditions->baselineIncrement, 40);
    EXPECT_EQ(conditions->color, 3u);
    EXPECT_EQ(conditions->inlineDegrees, 180);
    EXPECT_EQ(conditions->baselineDegrees, 270);
}

TEST_F(EnvironmentGroupTest, TextOrientationFallsBackToTheDefaults) {
    struct Case {
        uint16_t inlineValue;
        uint16_t baselineValue;
        int inlineDegrees;
        int baselineDegrees;
    };
    for (const Case& c : {Case{0x2D00, 0x8700, 0, 90}, Case{0x2D00, 0x5A00, 90, 180}, Case{45 << 7, 135 << 7, 0, 90},
                          Case{0x2D00, 0x2D00, 0, 90}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.inlineValue << ", " << c.baselineValue);
        const auto conditions = readGroup(textDescriptor(hex("2BD3 06F6") + u16(c.inlineValue) + u16(c.baselineValue)));
        ASSERT_NE(conditions, nullptr);
        EXPECT_EQ(conditions->inlineDegrees, c.inlineDegrees);
        EXPECT_EQ(conditions->baselineDegrees, c.baselineDegrees);
    }
}

TEST_F(EnvironmentGroupTest, ExtendedTextColorThatCannotBeHadKeepsTheDefaultColor) {
    // Reserved, colour space, four reserved bytes, the bits of each component, and the value.
    const auto extendedColor = [](int space, std::string_view value) {
        const std::string parameters = u8(0) + u8(space) + u32(0) + hex("08080808") + hex(value);
        return u8(parameters.size() + 2) + u8(0x81) + parameters;
    };
    const auto red = readGroup(textDescriptor(hex("2BD3") + extendedColor(0x01, "FF0000")));
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->colorSpace, woxColorSpace::RGB);

    // Each follows the red one of the page before, which the reader must not hand on.
    for (const auto& [space, value] : {std::pair{0x77, "FF0000"}, {0x08, "FF0000"}, {0x01, "FF"}}) {
        SCOPED_TRACE(testing::Message() << "colour space " << space << ", value " << value);
        const auto conditions = readGroup(textDescriptor(hex("2BD3") + extendedColor(space, value)));
        ASSERT_NE(conditions, nullptr);
        EXPECT_EQ(conditions->color, textCondition::kDefaultColor);
        EXPECT_EQ(conditions->colorSpace, woxColorSpace::SOCA);
    }
}

TEST_F(EnvironmentGroupTest, FontNamedOnlyByItsGlobalIdGetsACharacterSetOfItsSize) {
    struct Case {
        int fgid;
        int size;  ///< twice the width, in 1/720 inch
        int height;
        const char* characterSet;
    };
    for (const Case& c : {Case{416, 240, 200, "C0H200J0"}, Case{3840, 200, 167, "C0H200F0"},
                          Case{2304, 40, 60, "C0H20060"}, Case{416, 60, 50, "C0H20050"}}) {
        SCOPED_TRACE(testing::Message() << "FGID " << c.fgid << ", size " << c.size);
        const std::string group =
            triplet(TripletId::FullyQualifiedName, hex("84 00") + u16(1269) + u16(1252) + u16(c.fgid) + u16(c.size)) +
            triplet(TripletId::ResourceLocalId, hex("05 01"));
        page_.removeAllMappedRes();
        readGroup(field(FieldId::MapCodedFont, u16(group.size() + 2) + group));

        const woxMappedRes* font = page_.getMappedRes(1);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->isFGIDFont());
        EXPECT_STREQ(font->getMappedResName(), c.characterSet);
        EXPECT_EQ(font->getMapCodedFont()->getFontHeight(), c.height);
        EXPECT_STREQ(font->getMapCodedFont()->getCodePageNameReference(), "T1001252");
    }
    EXPECT_NE(console.take().find("Using default codepage T1001252\n"), std::string::npos);
}

TEST_F(EnvironmentGroupTest, GroupWithoutTextDescriptorGivesNoConditions) {
    EXPECT_EQ(readGroup(afp::pageDescriptor()), nullptr);
    EXPECT_EQ(page_.getSize().cx, 1984);
}

}  // namespace

// ---- Documents

namespace {

/// An Object Classification that names no known object: W016.
std::string unknownClassification() {
    std::string typeName = "webp";
    typeName.resize(32, ' ');
    return triplet(TripletId::ObjectClassification,
                   u8(0) + u8(0x01) + u16(0) + u16(0) + std::string(16, '\0') + ebcdic(typeName));
}

}  // namespace

TEST_F(PageParserTest, AnObjectOfUnknownClassificationCostsNoPage) {
    const std::string unknownObject =
        field(FieldId::IncludeObject, name("OBJ1") + u8(0) + u8(0x92) + u24(1) + u24(1) + u16(0) + u16(0) +
                                          u24(0xFFFF) + u24(0xFFFF) + u8(1) + unknownClassification());
    const std::string unknownResource = field(FieldId::BeginResource, name("R1") + u16(0) + unknownClassification()) +
                                        field(FieldId::NoOperation, "x") + field(FieldId::EndResource, name("R1"));
    const auto document =
        read(afp::resourceGroup(unknownResource) +
             afp::document(plainPage("P1", unknownObject + includeOverlay("O1", 1, 2)) + plainPage("P2")));
    ASSERT_EQ(document->getPageCount(), 2);
    EXPECT_EQ(includesOf(pageOf(*document, 1)), (std::vector<Include>{{"O1", woxRes::ResType::Overlay, 1, 2}}));
    EXPECT_EQ(theModcaParser().parseNext(nullptr)->getPageCount(), 0);  // the end of the input
    EXPECT_EQ(theModcaParser().parseNext(nullptr), nullptr);
}

TEST_F(PageParserTest, AnEndDocumentInsideAPageGroupLeavesTheNextDocumentWhole) {
    const std::string cutGroup = field(FieldId::BeginDocument, name("D1")) +
                                 field(FieldId::BeginPageGroup, name("G1")) + plainPage("P1") +
                                 field(FieldId::EndDocument, name("D1"));
    const auto first = read(cutGroup + afp::document(afp::pageGroup("G2", plainPage("P2")) + plainPage("P3")));
    EXPECT_EQ(first->getPageCount(), 1);
    EXPECT_NE(console.take().find("EDT occurs within nested pagegroup at level 1"), std::string::npos);

    const auto second = theModcaParser().parseNext(nullptr);
    ASSERT_EQ(second->getPageCount(), 2);
    EXPECT_STREQ(pageOf(*second, 1).getPageGroupName(), "G2");
    EXPECT_EQ(pageOf(*second, 2).getPageGroupName(), nullptr);
}

/// The pages of each document that a run gives, as "id:pages", leaving out those without pages.
std::string documentsRead(std::unique_ptr<woxDocument> document) {
    std::string read;
    for (; document; document = theModcaParser().parseNext(nullptr)) {
        if (document->getPageCount() == 0) continue;
        read += std::to_string(document->getId()) + ":" + std::to_string(document->getPageCount()) + " ";
    }
    return read;
}

TEST_F(PageParserTest, ThePageModeGivesOnePageAtATimeFromNestedGroups) {
    theIni().setOPFileCreationMode("PAGE");
    const std::string nested =
        afp::pageGroup("G1", afp::pageGroup("G2", plainPage("P1") + plainPage("P2")) + plainPage("P3"));
    EXPECT_EQ(documentsRead(read(afp::document(nested + plainPage("P4")))), "0:1 0:1 0:1 0:1 ");
}

TEST_F(PageParserTest, AStartingDocumentIsTheOneThatAFullRunNumbersSo) {
    const std::string input =
        afp::document(plainPage("P1") + afp::pageGroup("G1", plainPage("P2") + plainPage("P3")) + plainPage("P4"));
    const std::pair<int, const char*> cases[] = {{1, "1:1 2:2 3:1 "}, {2, "2:2 3:1 "}, {3, "3:1 "}};
    for (const auto& [start, expected] : cases) {
        woxGlobalDSPool::destroy();
        prepareRegistry();
        theIni().setOPFileCreationMode("DOC_INDEX");
        theIni().setStartDocumentID(start);
        EXPECT_EQ(documentsRead(read(input)), expected) << start;
    }
}

TEST_F(PageParserTest, DocumentLevelOverlaysOfOneNameEachShowTheirOwn) {
    const auto overlay = [](int width) {
        return enclosed(FieldId::BeginOverlay, "OVL1", afp::environment(afp::pageDescriptor(0, 2400, width, 100)));
    };
    const auto document = read(afp::document(overlay(1000) + overlay(2000)));
    ASSERT_EQ(document->getPageCount(), 2);
    for (const auto& [id, width] : {std::pair{1u, 1000}, std::pair{2u, 2000}}) {
        woxIncludedRes& shown = *pageOf(*document, id).getInclResList()->getFirst()->getInfo();
        const auto* overlayShown = dynamic_cast<woxResOverlay*>(shown.getIncludeRes());
        ASSERT_NE(overlayShown, nullptr);
        EXPECT_EQ(overlayShown->getSize().cx, width) << id;
    }
}

TEST_F(PageParserTest, AMissingEndFieldCostsNoPage) {
    const std::string text = afp::text("Hello");
    const std::string firstPage = plainPage("P1", text + includeOverlay("O1", 1, 2));
    const std::string input = afp::document(firstPage + plainPage("P2", includeOverlay("O2", 3, 4)));
    const std::pair<const char*, std::string> missing[] = {
        {"End Page", field(FieldId::EndPage, name("P1"))},
        {"End Presentation Text", field(FieldId::EndPresentationText, name(""))},
        {"End Active Environment Group", field(FieldId::EndActiveEnvironmentGroup, name(""))},
    };
    for (const auto& [what, end] : missing) {
        SCOPED_TRACE(what);
        woxGlobalDSPool::destroy();
        prepareRegistry();
        std::string cut = input;
        cut.erase(cut.find(end), end.size());

        const auto document = read(cut);
        ASSERT_EQ(document->getPageCount(), 2);
        EXPECT_EQ(includesOf(pageOf(*document, 1)), (std::vector<Include>{{"O1", woxRes::ResType::Overlay, 1, 2}}));
        EXPECT_EQ(includesOf(pageOf(*document, 2)), (std::vector<Include>{{"O2", woxRes::ResType::Overlay, 3, 4}}));
        EXPECT_NE(console.take().find("Warning! Missing SFType ID"), std::string::npos);
    }
}

TEST_F(PageParserTest, APageWithoutItsBeginPageIsCountedAsLeftOut) {
    const std::string lost = afp::environment(afp::pageDescriptor()) + field(FieldId::EndPage, name("P1"));
    const auto document = read(afp::document(lost + plainPage("P2")));
    ASSERT_EQ(document->getPageCount(), 1);
    EXPECT_EQ(theModcaParser().getUnsupportedObjectCount(), 1);
    EXPECT_NE(console.take().find("Unexpected SFType ID : 0xa9af"), std::string::npos);
}

namespace {

/// The attributes that the registry holds for the document being read, as "group:name=value".
std::vector<std::string> documentAttributes() {
    std::vector<std::string> found;
    const woxIndexEntryList* entries = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex()->getDocIndexList();
    for (const woxPagePageGroupIndex* entry : elementsOf(entries)) {
        for (const woxAttributeElement* attribute : elementsOf(entry->getAttributeList())) {
            found.push_back(std::string(orEmpty(entry->getIndexedObjectName())) + ":" + attribute->getAttributeName() +
                            "=" + attribute->getAttributeValue());
        }
    }
    return found;
}

}  // namespace

// A spool of one document and many page groups would otherwise hold the attributes of every group to its end.
TEST_F(PageParserTest, KeepsTheAttributesOfAnEndedPageGroupOnlyForWhatReadsThemLater) {
    std::string groups;
    for (const char* group : {"G1", "G2", "G3"}) {
        groups += afp::pageGroup(group, afp::tag("Account", group) + plainPage("P1") + plainPage("P2"));
    }
    const std::vector<std::string> all = {"G1:Account=G1", "G2:Account=G2", "G3:Account=G3"};
    const struct {
        const char* what;
        const char* pageWrite;
        OutputFormat format;
        const char* bookmarks;
        std::vector<std::string> heldAtTheEnd;
    } cases[] = {
        {"pages written as they are read", "on", OutputFormat::PDF, "off", {}},
        {"to AFP", "on", OutputFormat::AFP, "off", {}},
        {"bookmarks, which read each group's attributes at the next page",
         "on",
         OutputFormat::PDF,
         "on",
         {"G3:Account=G3"}},
        {"bookmarks of an output that has none", "on", OutputFormat::AFP, "on", {}},
        {"HTML, which a script writes", "on", OutputFormat::HTML, "off", all},
        {"the document written whole", "off", OutputFormat::PDF, "off", all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        woxGlobalDSPool::destroy();
        prepareRegistry();
        theIni().setImmediatePageWrite(c.pageWrite);
        theIni().setOutputFormat(c.format);
        theIni().setPDFBookMark(c.bookmarks);

        std::vector<std::string> seen;
        int pages = 0;
        for (auto document = read(afp::document(groups)); document; document = theModcaParser().parseNext(nullptr)) {
            pages += document->getPageCount();
            // What reads a group's attributes as its pages are written finds them.
            for (const std::string& attribute : documentAttributes()) {
                if (std::find(seen.begin(), seen.end(), attribute) == seen.end()) seen.push_back(attribute);
            }
        }
        EXPECT_EQ(pages, 6);
        EXPECT_EQ(seen, all);
        EXPECT_EQ(documentAttributes(), c.heldAtTheEnd);
    }
}

namespace {

/// Hands out the one archived document, whose index list has an attribute and a node without a key.
_zul_DocumentObject* archivedDocument(char* /*name*/) {
    static const std::string input = field(FieldId::InvokeMediumMap, name("M1")) + afp::document(plainPage("P1"));
    static char key[] = "Account", value[] = "AC42";
    auto* document = static_cast<_zul_DocumentObject*>(std::calloc(1, sizeof(_zul_DocumentObject)));
    document->data = static_cast<unsigned char*>(std::malloc(input.size()));
    std::memcpy(document->data, input.data(), input.size());
    document->length = input.size();
    auto* keyless = static_cast<_zul_AttributeKeyValue*>(std::calloc(1, sizeof(_zul_AttributeKeyValue)));
    keyless->value = value;
    document->indexList = static_cast<_zul_AttributeKeyValue*>(std::malloc(sizeof(_zul_AttributeKeyValue)));
    *document->indexList = {key, value, keyless};
    return document;
}

}  // namespace

TEST_F(PageParserTest, AnArchivedDocumentBringsTheIndexAttributesOfItsReader) {
    zulDocumentReaderHandler = archivedDocument;
    char documentName[] = "archived";
    _zul_NameElement list{documentName, nullptr};
    woxCheckoutStream stream(&list);
    woxModcaParser& parser = theModcaParser();
    parser.setFileName(documentName);
    parser.setStreamType(woxStream::TYPE_CHECKOUT);
    parser.setStream(&stream);

    const std::unique_ptr<woxDocument> document = parser.parseFirst(nullptr);
    zulDocumentReaderHandler = nullptr;
    ASSERT_NE(document, nullptr);
    const woxPagePageGroupIndex* index = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex()->getAFPIndex(
        document->getDocName(), ObjectType::PageGroup);
    ASSERT_NE(index, nullptr);
    std::vector<std::string> attributes;
    for (const woxAttributeElement* attribute : elementsOf(index->getAttributeList())) {
        attributes.push_back(std::string(orEmpty(attribute->getAttributeName())) + "=" +
                             orEmpty(attribute->getAttributeValue()));
    }
    EXPECT_EQ(attributes, std::vector<std::string>{"Account=AC42"});
}
