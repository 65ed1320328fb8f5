#include "deplibs/wox/libafp/Document/Document.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>

#include "core/DataStructures/Streams/woxFileStream.h"
#include "deplibs/wox/libafp/Document/DocumentIndex.h"
#include "deplibs/wox/libafp/Document/PageGroup.h"
#include "deplibs/wox/libafp/Document/Spool.h"
#include "deplibs/wox/libafp/FormMap/ResFormMap.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Neutral/ResFont.h"
#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"
#include "deplibs/wox/libafp/Page/Includes.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Resources/ResPageSegment.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"
#include "deplibs/wox/libafp/Text/TextItems.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/PoolTest.h"

namespace wox::afp {
namespace {

using test::dataOf, test::ebcdic, test::field, test::hex, test::idsOf, test::name, test::walkAfp, test::written;
using testing::ElementsAre;

Ref<Page> page(const char* pageName) {
    return make<Page>(pageName, 0, 2400, 2040, 2640);
}

Ref<Text> textIn(ResFont* font) {
    const auto text = make<Text>("x", Placement{}, TextOrientation{0, 90});
    text->setFont(font);
    return text;
}

Ref<ResFont> font(const char* fontName, float size, const char* codedFont = nullptr) {
    return make<ResFont>(fontName, codedFont, nullptr, nullptr, size, ResFont::Weight::Bold, false, 0);
}

/// Groups, an empty open group, loose pages after a closed group, and medium maps on both levels.
std::string writeTree(bool flushEachTime, bool with5A = true) {
    Spool spool;
    spool.set5A(with5A);
    spool.attachOutputStream(test::memoryStream());
    spool.initialize();
    const auto document = make<Document>("D");
    const auto group = make<PageGroup>("G1");
    const std::function<int()> steps[] = {
        [&] { return spool.addDocument(document); },
        [&] { return document->addInvokeMediumMap("M1"); },
        [&] { return document->addInvokeMediumMap("M1"); },
        [&] { return document->addPageGroup(group); },
        [&] { return kDone; },
        [&] { return group->addInvokeMediumMap("M2"); },
        [&] { return group->addPage(page("P1")); },
        [&] { return group->addPage(page("P2")); },
        [&] { return group->finalize(); },
        [&] { return document->addInvokeMediumMap("M1"); },
        [&] { return document->addPage(page("P3")); },
        [&] { return document->addPageGroup(make<PageGroup>("G2")); },
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step(), kDone);
        if (flushEachTime) spool.flush(spool.getOutputStream(), spool.getWriteControlFlags(), nullptr);
    }
    EXPECT_EQ(document->addNoOperation(make<NoOperation>()), kRefused);
    EXPECT_EQ(spool.addDocument(make<Document>("E")), kRefused);
    spool.finalize();
    return test::contentOf(*spool.getOutputStream());
}

TEST(AfpSpool, WritesTheSameHoweverOftenItIsFlushed) {
    const std::string output = writeTree(true);
    EXPECT_EQ(output, writeTree(false));
    const auto fields = walkAfp(output);
    std::string plain;
    for (const test::WalkedField& each : fields) plain += test::field(each.id, each.data).substr(1);
    EXPECT_EQ(writeTree(true, false), plain);
    EXPECT_THAT(dataOf(fields, FieldId::BeginPage), ElementsAre(name("P1"), name("P2"), name("P3")));
    EXPECT_THAT(dataOf(fields, FieldId::InvokeMediumMap), ElementsAre(name("M1"), name("M2"), name("M1")));
    EXPECT_THAT(dataOf(fields, FieldId::EndPageGroup), ElementsAre(name("G1"), name("G2")));
}

TEST(AfpSpool, LetsGoOfEveryFlushedPageInADocumentOrAnOpenGroup) {
    Spool spool;
    spool.attachOutputStream(test::memoryStream());
    spool.initialize();
    const auto document = make<Document>("D");
    spool.addDocument(document);
    const auto loose = page("P0");
    document->addPage(loose);
    spool.flush(spool.getOutputStream(), WriteMode::Plain, nullptr);
    EXPECT_EQ(loose->getReferenceCount(), 1);

    const auto group = make<PageGroup>("G1");
    document->addPageGroup(group);
    for (int number = 1; number <= 1000; ++number) {
        const auto grouped = page("P");
        group->addPage(grouped);
        spool.flush(spool.getOutputStream(), WriteMode::Plain, nullptr);
        ASSERT_EQ(grouped->getReferenceCount(), 1) << "page " << number;
    }
    spool.finalize();
    EXPECT_EQ(test::dataOf(walkAfp(test::contentOf(*spool.getOutputStream())), FieldId::BeginPage).size(), 1001u);
}

TEST(AfpSpool, ReportsAFullDiskUnderItsResources) {
    auto file = std::make_unique<woxFileStream>("/dev/full");
    file->setOperationType(woxFileStream::Operation::Write);
    const auto resources = make<ResourceGroup>(std::make_unique<DataStream>(std::move(file)));
    resources->open();
    const auto overlay = make<Resource>();
    overlay->setName("O1");
    overlay->add(make<NoOperation>(asBytes(std::string(10'000, 'a'))));
    resources->addResource(overlay, ResourceGroup::ResType::Overlay, true);

    Spool spool;
    spool.attachOutputStream(test::memoryStream());
    spool.setResourceGroup(resources);
    spool.initialize();
    spool.addDocument(make<Document>("D"));
    const std::string message = test::messageThrownBy([&] {
        spool.finalize();
        resources->close();
    });
    EXPECT_THAT(message, testing::StartsWith("E075"));
}

TEST(AfpFields, HaveTheirExactBytes) {
    const auto begin = make<BeginDocument>("LONGERNAME");
    begin->setCPGID(500);
    const auto container = make<IncludeObject>("O1", -1, 2, 0);
    container->setXOrientation(90);
    const auto turnedSegment = make<IncludeRotatedPageSegment>("S1", 3, -4);
    turnedSegment->setXOrientation(180);
    turnedSegment->setYOrientation(270);
    turnedSegment->setXOriginOfObjectContent(5);
    const auto chart = make<IncludeObject>("CHART", 10, 20, 0);
    chart->setObjectType(IncludeObject::ObjectType::JPEG);
    chart->setXoaUnits(2400);
    chart->setYoaUnits(2400);
    chart->setSizeType(2);
    chart->setXoaSize(100);
    const auto fonts = make<MapCodedFont1>();
    fonts->setRepeatingGroupLength(30);
    fonts->addRepeatingGroup(5, 0, nullptr, "C0", "T1", MapCodedFont1::kNoRotation);
    for (uint8_t refused : {0, 128, 253, 255}) fonts->addRepeatingGroup(refused, 0, "X0", nullptr, nullptr, 0);
    fonts->addRepeatingGroup(254, 1, "X0LONGNAME", nullptr, nullptr, 0x2D00);
    const std::string comment(8193, 'a');
    const std::pair<Ref<Writable>, std::string> cases[] = {
        {begin,
         field(FieldId::BeginDocument, name("LONGERNA") + hex("0000 0601FFFF01F4 0E020100") + ebcdic("LONGERNAME"))},
        {make<NoOperation>(asBytes(comment)),
         field(FieldId::NoOperation, std::string(8192, '\x81')) + field(FieldId::NoOperation, "\x81")},
        {make<TagLogicalElement>("N", "V", 0, 0), field(FieldId::TagLogicalElement, hex("05020B00 4E 05360000 56"))},
        {make<InvokeMediumMap>(), field(FieldId::InvokeMediumMap, std::string(8, '\0'))},
        {make<IncludePageOverlay>("O1", 1, 2, 90),
         field(FieldId::IncludePageOverlay, name("O1") + hex("000001 000002 2D00"))},
        {make<IncludePageOverlay>("OVERLAY12", -1, 0, 0x5A00),
         field(FieldId::IncludePageOverlay, name("OVERLAY1") + hex("FFFFFF 000000 5A00"))},
        {make<IncludePageOverlay>("O1", 0, 0, 45),
         field(FieldId::IncludePageOverlay, name("O1") + hex("000000 000000 0000"))},
        {make<IncludePageSegment>("S1", -1, 2), field(FieldId::IncludePageSegment, name("S1") + hex("FFFFFF 000002"))},
        {chart, field(FieldId::IncludeObject, name("CHART") + hex("0092 00000A 000014 0000 0000 000000 000000 00") +
                                                  hex("1810 0001 00000000 06072B1200040101 17 00000000000000") +
                                                  hex("084B 0000 0960 0960 094C 02 000064 000000 030420"))},
        {container,
         field(FieldId::IncludeObject, name("O1") + hex("0092 FFFFFF 000002 2D00 0000 000000 000000 00 030420"))},
        // A page segment has no content offsets, and its offsets are the page's.
        {turnedSegment,
         field(FieldId::IncludeObject, name("S1") + hex("005F 000003 FFFFFC 5A00 8700 FFFFFF FFFFFF 01"))},
        {fonts, field(FieldId::MapCodedFontFormat1, hex("1E000000 05000000 0000000000000000") + name("T1") +
                                                        name("C0") + hex("FE000100") + name("X0LONGNA") +
                                                        std::string(16, '\0') + hex("2D00"))},
    };
    for (const auto& [object, expected] : cases) EXPECT_EQ(written(object), expected);

    // Both groups of an id are written, but the last one answers for it.
    fonts->addRepeatingGroup(254, 0, "X0OTHER", nullptr, nullptr, MapCodedFont1::kNoRotation);
    EXPECT_STREQ(fonts->getRepeatingGroup(254)->getCodedFontName(), "X0OTHER");
    EXPECT_EQ(walkAfp(written(fonts)).at(0).data.size(), 4 + 28 + 30 + 28u);
}

// Identifiers and layouts are spelt out rather than taken from the library's vocabulary, so that a wrong one shows.
TEST(AfpFields, BracketsAndDescriptorsHaveTheirExactBytes) {
    const auto named = [](const char* introducer, std::string_view objectName) {
        return hex(introducer) + name(objectName);
    };
    const auto index = make<DocumentIndex>("XY");
    index->initialize();
    index->finalize();
    const auto group = make<PageGroup>("GROUPNAME");
    group->finalize();
    const auto resources = make<ResourceGroup>();
    resources->setName("RG");
    resources->addResource(make<ResPageSegment>("SEGMENT123", 12), ResourceGroup::ResType::PageSegment, true);
    int pageId = 0;
    EXPECT_TRUE(resources->isResourceFound("SEGMENT123", ResourceGroup::ResType::PageSegment, &pageId));
    EXPECT_EQ(pageId, 12);
    const auto segment = make<ResPageSegment>("S1", 0);
    segment->add(make<NoOperation>(asBytes("a")));
    const auto sheet = make<Page>("P1", Descriptor::Measures{2, 1, 2400, 1000, 2040, 65535},
                                  Descriptor::Measures{0, 0, 2400, 2400, 2040, 2640});

    const std::pair<Ref<Writable>, std::string> cases[] = {
        {make<EndDocument>("LONGERNAME"), named("5A 0010 D3A9A8 000000", "LONGERNA")},
        {index, named("5A 0010 D3A8A7 000000", "XY") + named("5A 0010 D3A9A7 000000", "XY")},
        {group, named("5A 0010 D3A8AD 000000", "GROUPNAM") + named("5A 0010 D3A9AD 000000", "GROUPNAM")},
        {resources, named("5A 0010 D3A8C6 000000", "RG") + named("5A 001C D3A8CE 000000", "SEGMENT1") +
                        hex("0000 0A21FB00000000000000") + named("5A 0010 D3A9CE 000000", "SEGMENT1") +
                        named("5A 0010 D3A9C6 000000", "RG")},
        {segment,
         named("5A 0010 D3A85F 000000", "S1") + hex("5A 0009 D3EEEE 000000 81") + named("5A 0010 D3A95F 000000", "S1")},
        {make<NoOperation>(asBytes(std::string(20'000, 'a'))),
         hex("5A 2008 D3EEEE 000000") + std::string(8192, '\x81') + hex("5A 2008 D3EEEE 000000") +
             std::string(8192, '\x81') + hex("5A 0E28 D3EEEE 000000") + std::string(3616, '\x81')},
    };
    for (const auto& [object, expected] : cases) EXPECT_EQ(written(object), expected);

    const auto fields = walkAfp(written(sheet));
    EXPECT_THAT(dataOf(fields, FieldId::BeginPage), ElementsAre(name("P1")));
    EXPECT_THAT(dataOf(fields, FieldId::PageDescriptor), ElementsAre(hex("02 01 0960 03E8 0007F8 00FFFF 000000")));
    EXPECT_THAT(dataOf(fields, FieldId::EndPage), ElementsAre(name("P1")));
}

TEST(AfpPage, StartsANewTextObjectAfterAnythingThatMayPaint) {
    const auto sheet = page("P1");
    const auto passedThrough = make<StructuredField>();
    passedThrough->setData(asBytes(field(FieldId::ObjectContainerData).substr(1)));
    sheet->addText(textIn(nullptr));
    sheet->addNoOperation(make<NoOperation>(asBytes("a")));
    sheet->addText(textIn(nullptr));
    sheet->includeObject(make<IncludePageOverlay>("O1", 0, 0, 0));
    sheet->addText(textIn(nullptr));
    sheet->addStructuredField(passedThrough, Position::Back);
    sheet->addText(textIn(nullptr));
    sheet->finalize();

    std::vector<FieldId> order = idsOf(walkAfp(written(sheet)));
    std::erase_if(
        order, [](FieldId id) { return id == FieldId::BeginPresentationText || id == FieldId::EndPresentationText; });
    EXPECT_THAT(order, ElementsAre(FieldId::BeginPage, FieldId::BeginActiveEnvironmentGroup, FieldId::MapPageOverlay,
                                   FieldId::PageDescriptor, FieldId::PresentationTextDescriptor,
                                   FieldId::EndActiveEnvironmentGroup, FieldId::PresentationTextData,
                                   FieldId::NoOperation, FieldId::IncludePageOverlay, FieldId::PresentationTextData,
                                   FieldId::ObjectContainerData, FieldId::PresentationTextData, FieldId::EndPage));
    EXPECT_EQ(written(sheet), "");
}

TEST(AfpPage, LeavesOutWhatInterchangeSet2Forbids) {
    outputProfile().setActiveComplianceLevel(OutputProfile::eComplianceLevel::ModcaIS2);
    const auto begin = make<BeginDocument>("INVOICE1");
    begin->setCPGID(500);
    EXPECT_EQ(written(begin), field(FieldId::BeginDocument, name("INVOICE1") + hex("0000 0601FFFF01F4 0518010C00")));
    const auto sheet = page("P1");
    sheet->includeObject(make<IncludePageSegment>("S1", 0, 0));
    sheet->addTaglogicalElement(make<TagLogicalElement>("N", "V", 0, 0));
    EXPECT_THAT(idsOf(walkAfp(written(sheet))),
                ElementsAre(FieldId::BeginPage, FieldId::BeginActiveEnvironmentGroup, FieldId::PageDescriptor,
                            FieldId::EndActiveEnvironmentGroup, FieldId::EndPage));
    finalizeLibrary();
}

TEST(AfpPage, MapsEachFontOnce) {
    const auto sheet = page("P1");
    ActiveEnvironmentGroup& environment = *sheet->getActiveEnvironmentGroup();
    const auto outline = font(nullptr, 11.5f, "DEFAULT");
    outline->setType(ResFont::Type::Type1Outline);
    for (int run = 0; run < 300; ++run) {
        EXPECT_EQ(environment.generateFontLocalId(font("Times New Roman", 12)), 1);
        EXPECT_EQ(environment.generateFontLocalId(outline), 2);
    }
    EXPECT_THAT(dataOf(walkAfp(written(sheet)), FieldId::MapCodedFont),
                ElementsAre(hex("0012 0C028600") + name("C0N400B0") + hex("04240501 0026 0C028E00") + name("DEFAULT") +
                            hex("141F 0705 00E6 0000 00 00000000000000000000 60 04240502")));

    for (int size = 13; size < 13 + 252; ++size) environment.generateFontLocalId(font("A", size));
    try {
        environment.generateFontLocalId(font("One too many", 10));
        FAIL();
    } catch (Error* caught) {
        EXPECT_EQ(std::unique_ptr<Error>(caught)->getCode(), Error::AddingText);
    }
}

TEST(AfpEnvironmentGroup, MapsEveryInclusionOfAnOverlay) {
    ActiveEnvironmentGroup environment({0, 0, 2400, 2400, 2040, 2640}, {0, 0, 2400, 2400, 2040, 2640});
    const auto overlay = make<IncludePageOverlay>("O1", 0, 0, 0);
    EXPECT_EQ(environment.generateOlyLocalId(overlay), 0);
    EXPECT_EQ(environment.generateOlyLocalId(overlay), 1);
    EXPECT_EQ(environment.generateOlyLocalId(make<IncludePageOverlay>("", 0, 0, 0)), kRefused);
    EXPECT_EQ(environment.generateOlyLocalId(nullptr), kRefused);
    environment.setWritePresentationTextDescriptor(false);

    const auto fields = walkAfp(written(&environment));
    EXPECT_THAT(idsOf(fields), ElementsAre(FieldId::BeginActiveEnvironmentGroup, FieldId::MapPageOverlay,
                                           FieldId::PageDescriptor, FieldId::EndActiveEnvironmentGroup));
    EXPECT_EQ(fields[1].data,
              hex("0012 0C028400") + name("O1") + hex("04240201 0012 0C028400") + name("O1") + hex("04240202"));
}

TEST(AfpEnvironmentGroup, NamesAFontByItsTypefaceStyleAndSize) {
    struct Case {
        const char* fontName;
        float size;
        bool bold, italic;
        const char* characterSet;
    };
    const Case cases[] = {
        {"Times New Roman", 10, true, false, "C0N40000"}, {"Times New Roman", 12, true, false, "C0N400B0"},
        {"Arial", 8, false, false, "C0H20080"},           {"Courier New", 5.9f, false, true, "C0430060"},
        {"OCR-B", 36.5f, true, true, "C09500Z0"},         {"Helvetica", 99, false, false, "C0H200Z0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActiveEnvironmentGroup::buildCharacterSetName(c.fontName, c.size, c.bold, c.italic).view(),
                  c.characterSet)
            << c.fontName << " " << c.size;
    }
    EXPECT_EQ(ActiveEnvironmentGroup::buildCodedFontName("Letter Gothic", 11, false, false).view(), "X0521EA2");
    EXPECT_FALSE(ActiveEnvironmentGroup::buildName(nullptr, 10, false, false));
    EXPECT_FALSE(ActiveEnvironmentGroup::buildName("Arial", 0, false, false));

    const std::tuple<char, char, int> codePages[] = {
        {'\0', '1', 2}, {'3', '\0', 2}, {'8', 'A', 1}, {'4', '0', 2}, {'5', 'D', 2}, {'5', '0', 1},
        {'6', 'E', 2},  {'6', '0', 1},  {'7', 'C', 1}, {'7', '1', 2}, {'9', '0', 2},
    };
    for (const auto& [first, second, type] : codePages)
        EXPECT_EQ(ActiveEnvironmentGroup::detectCodePageType(first, second), type) << first << second;
}

TEST(AfpResourceGroup, WritesEachResourceOnceAndKindByKind) {
    using enum ResourceGroup::ResType;
    ResourceGroup group;
    EXPECT_EQ(written(&group), "");
    for (ResourceGroup::ResType type : {CodePage, Overlay, FormMap, CharacterSet, Overlay}) {
        const auto resource = make<Resource>(7);
        resource->setName("R1");
        group.addResource(resource, type, true);
    }
    int pageId = 0;
    EXPECT_FALSE(group.isResourceFound("R1", PageSegment, &pageId));
    EXPECT_TRUE(group.isResourceFound("R1", Overlay, &pageId));
    EXPECT_EQ(pageId, 7);
    std::string types;
    for (const std::string& data : dataOf(walkAfp(written(&group)), FieldId::BeginResource)) types += data[12];
    EXPECT_EQ(types, hex("FE FC 40 41"));
}

TEST(AfpMediumCopyCount, TakesNoMoreThan128Groups) {
    const auto copies = make<MediumCopyCount>();
    std::string groups;
    for (int group = 1; group <= 128; ++group) {
        EXPECT_EQ(copies->addRepeatingGroup(group, group, 1), kDone);
        groups += test::u16(group) + test::u16(group) + hex("00 01");
    }
    EXPECT_EQ(copies->addRepeatingGroup(129, 129, 1), kRefused);
    const std::string expected = field(FieldId::MediumCopyCount, groups);
    EXPECT_EQ(expected.size(), 1 + 776u);
    EXPECT_EQ(written(copies), expected);
}

TEST(AfpFormMap, BeginAndEndFieldsHaveTheirExactBytes) {
    const auto coded = make<BeginFormMap>("F1");
    coded->setCPGID(500);
    // A begin field without triplets, or a copy count without groups, is complete all the same.
    const struct {
        Ref<StructuredField> field;
        std::string bytes;
        int result;
    } cases[] = {
        {make<BeginFormMap>("F1"), hex("5A 0010 D3A8CD 000000") + name("F1"), kNothingToWrite},
        {coded, hex("5A 0016 D3A8CD 000000") + name("F1") + hex("0601 FFFF 01F4"), kDone},
        {make<BeginDocumentEnvironmentGroup>(), hex("5A 0010 D3A8C4 000000") + name(""), kNothingToWrite},
        {make<BeginMediumMap>("MEDIUMMAP2"), hex("5A 0010 D3A8CC 000000") + name("MEDIUMMA"), kNothingToWrite},
        {make<EndMediumMap>(), hex("5A 0008 D3A9CC 000000"), kDone},
        {make<EndFormMap>("F1"), hex("5A 0010 D3A9CD 000000") + name("F1"), kDone},
        {make<MediumCopyCount>(), hex("5A 0008 D3A288 000000"), kNothingToWrite},
    };
    for (const auto& [field, bytes, result] : cases) {
        const auto stream = test::memoryStream();
        stream->open();
        EXPECT_EQ(field->write(stream.get(), WriteMode::With5A, nullptr), result);
        EXPECT_EQ(test::contentOf(*stream), bytes);
    }
}

TEST(AfpFormMap, HasItsExactBytes) {
    ResFormMap form("F1");
    form.initialize();
    form.getDocumentEnvironmentGroup()->createAndSetPagePosition1(100, 200);
    EXPECT_EQ(form.getDocumentEnvironmentGroup()->createAndSetPagePosition2(), kRefused);
    const auto map = make<MediumMap>("M1");
    map->createAndSetPagePosition2();
    map->addPGP2RepeatingGroup({.xOffset = -10, .modificationId = 3});
    map->createAndSetMediumDescriptor({0, 0, 14400, 14400, 0, 0}, 0, MediumDescriptor::eOrientation::Landscape);
    map->createAndSetMediumCopyCount();
    map->addMCCRepeatingGroup(1, 1, 1);
    map->createAndAddMediumModificationControl(1)->setKeyword(MediumModificationControl::eKeyword{0xF4}, 1);
    form.addMediumMap(map);

    const std::string environment = field(FieldId::BeginDocumentEnvironmentGroup, name("")) +
                                    field(FieldId::PagePositionFormat1, hex("000064 0000C8")) +
                                    field(FieldId::EndDocumentEnvironmentGroup);
    const std::string medium = field(FieldId::PagePosition, hex("01 0C FFFFF6 000000 0000 00 00 03")) +
                               field(FieldId::MediumDescriptor, hex("0000 3840 3840 000000 000000 00 036801")) +
                               field(FieldId::MediumCopyCount, hex("0001 0001 00 01")) +
                               field(FieldId::MediumModificationControl, hex("01FF F401"));
    EXPECT_EQ(written(&form), test::enclosed(FieldId::BeginFormMap, "F1",
                                             environment + test::enclosed(FieldId::BeginMediumMap, "M1", medium)));
}

}  // namespace
}  // namespace wox::afp
