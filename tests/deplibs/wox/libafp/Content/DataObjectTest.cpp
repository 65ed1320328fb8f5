#include <gmock/gmock.h>

#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/Graphics/GOCA.h"
#include "deplibs/wox/libafp/Graphics/Orders.h"
#include "deplibs/wox/libafp/Images/IOCAFields.h"
#include "deplibs/wox/libafp/Images/IOCAImage.h"
#include "deplibs/wox/libafp/Images/ImImage.h"
#include "deplibs/wox/libafp/Images/ImImageFields.h"
#include "deplibs/wox/libafp/ObjectArea/ObjectEnvironmentGroup.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"

namespace wox::afp {
namespace {

using test::dataOf, test::hex, test::idsOf, test::walkAfp, test::written;
using testing::ElementsAre, testing::SizeIs;
using enum FieldId;

constexpr wox::Image::Geometry kGeometry{6000, 100, 0, 0, 2400, 2400, 90, 180};

TEST(DrawingOrders, WriteExactlyTheBytesThatTheyAnnounce) {
    using Space = SetProcessColorOrder::eColorSpace;
    const auto line = make<LineOrder>();
    int added = 0;
    while (line->addEndPoint(0, 0) == 0) ++added;
    EXPECT_EQ(added, 62);
    const auto lineAtPosition = make<LineAtCPOrder>();
    std::string points;
    while (lineAtPosition->addEndPoint(-1, 1) == 0) points += hex("FFFF 0001");
    const auto named = make<BeginSegmentOrder>();
    named->setSegmentName("ABCDEF");
    named->setPredecessorSuccessorName("AB");
    const std::pair<Ref<GOCAOrder>, std::string> cases[] = {
        {line, hex("C1 FC") + std::string(252, '\0')},
        {lineAtPosition, hex("81 FC") + points},
        {make<BeginSegmentOrder>(), hex("70 0C 00000000 00 06 0000 00000000")},
        {named, hex("70 0C 41424344 00 06 0000 41420000")},
        {make<SetBackgroundMixOrder>(SetBackgroundMixOrder::kLeaveAlone), hex("0D 05")},
        {make<SetExtendedColorOrder>(SetExtendedColorOrder::eColor{0xFF08}), hex("26 02 FF08")},
        {make<BeginAreaOrder>(), hex("68 C0")},
        {make<EndAreaOrder>(), hex("60 00")},
        {make<SetCurrentPositionOrder>(_SPOINT{-1, 2}), hex("21 04 FFFF 0002")},
        {make<SetFractionalLineWidthOrder>(1, 128), hex("11 02 01 80")},
        {make<SetProcessColorOrder>(Space::RGB, 0x336699), hex("B2 0D 0001 00000000 08080800 996633")},
        {make<SetProcessColorOrder>(Space::CMYK, 0x11223344), hex("B2 0E 0004 00000000 08080808 11223344")},
        {make<SetProcessColorOrder>(Space::Highlight, 0x00050000), hex("B2 0C 0006 00000000 10000000 0005")},
        {make<SetProcessColorOrder>(Space::StandardOCA, 2), hex("B2 0C 0040 00000000 10000000 0002")},
    };
    for (const auto& [order, expected] : cases) {
        EXPECT_EQ(order->evaluateLength(), expected.size());
        EXPECT_EQ(written(order), expected);
    }
}

// Identifiers and layouts are spelt out rather than taken from the library's vocabulary, so that a wrong one shows.
TEST(ObjectFields, HaveTheirExactBytes) {
    ImageSpace points;
    points.setXResol(2400);
    points.setYResol(2400);
    points.setXSize(100);
    points.setYSize(50);
    ImageSpace bilevel = points;
    bilevel.setIOCA_FCNSET(ImageSpace::kBilevelFunctionSet);
    const std::string size = "0960 0960 0064 0032";
    const std::pair<Ref<Writable>, std::string> cases[] = {
        {make<afp::BeginGraphicsObject>("G1"), hex("5A 0010 D3A8BB 000000 C7F1 404040404040")},
        {make<afp::EndGraphicsObject>("GRAPHICS01"), hex("5A 0010 D3A9BB 000000") + test::name("GRAPHICS")},
        {make<afp::BeginImageObject>("I1"), hex("5A 0010 D3A8FB 000000") + test::name("I1")},
        {make<afp::EndImageObject>(nullptr), hex("5A 0010 D3A9FB 000000") + test::name("")},
        {make<afp::BeginImImageObject>("M1"), hex("5A 0010 D3A87B 000000") + test::name("M1")},
        {make<afp::EndImImageObject>("M1"), hex("5A 0010 D3A97B 000000") + test::name("M1")},
        {make<afp::GraphicsDataDescriptor>(), hex("5A 0008 D3A6BB 000000")},
        {make<afp::ImageDataDescriptor>(points), hex("5A 0011 D3A6FB 000000 00") + hex(size)},
        {make<afp::ImageDataDescriptor>(bilevel, 8),
         hex("5A 001B D3A6FB 000000 00") + hex(size + "F702010A F60400000008")},
        {make<afp::ImageDataDescriptor>(bilevel, 0xFFFF), hex("5A 0015 D3A6FB 000000 00") + hex(size + "F702010A")},
        {make<afp::MapImageObject>(0x20), hex("5A 000D D3ABFB 000000 0005 030420")},
    };
    for (const auto& [field, expected] : cases) EXPECT_EQ(written(field), expected);

    const auto stream = test::memoryStream();
    stream->open();
    EXPECT_EQ(make<afp::GraphicsDataDescriptor>()->write(stream.get(), WriteMode::Plain, nullptr), kNothingToWrite);
    EXPECT_EQ(make<afp::ImagePictureData>()->write(stream.get(), WriteMode::Plain, nullptr), kRefused);
    EXPECT_EQ(test::contentOf(*stream), hex("0008 D3A6BB 000000"));
}

TEST(PictureData, ComesInFieldsOf8192DataBytes) {
    std::string data(20'000, '\0');
    for (size_t at = 0; at < data.size(); ++at) data[at] = static_cast<char>(at * 13 + at / 256);
    const auto fields = walkAfp(written(make<afp::ImagePictureData>(asBytes(data))));
    EXPECT_THAT(dataOf(fields, FieldId::ImagePictureData), ElementsAre(SizeIs(8192), SizeIs(8192), SizeIs(3616)));
    std::string joined;
    for (const std::string& piece : dataOf(fields, FieldId::ImagePictureData)) joined += piece;
    EXPECT_EQ(joined, data);
    EXPECT_THAT(walkAfp(written(make<afp::ImagePictureData>(asBytes(data.substr(0, 8192))))), SizeIs(1));
}

TEST(GraphicsObject, ContinuesOneSegmentAcrossItsFields) {
    GOCA graphics("G1", kGeometry, {});
    std::string orders;
    for (int16_t i = 0; i < 10'000; ++i) {
        const auto line = make<LineAtCPOrder>();
        line->addEndPoint(i, -i);
        graphics.addOrder(line);
        orders += hex("81 04") + test::u16(i) + test::u16(-i);
    }
    const auto fields = walkAfp(written(&graphics));
    std::string joined;
    for (const std::string& data : dataOf(fields, FieldId::GraphicsData)) {
        EXPECT_LE(data.size() + 8, 8192u);
        EXPECT_EQ(data.substr(0, 16), hex("700C 00000000 00") + test::u8(joined.empty() ? 0 : 6) +
                                          test::u16(data.size() - 14) + hex("00000000 0D05"));
        joined += data.substr(16);
    }
    EXPECT_EQ(joined, orders);
    EXPECT_THAT(dataOf(fields, FieldId::GraphicsDataDescriptor),
                ElementsAre(hex("F707B0000002000100 F612") + std::string(18, '\0')));

    const auto window = make<WSControlInstruction>(GraphicsWindow{1, 2, 3, 4, 5, -6, 7, -8, 9, 0x10});
    EXPECT_EQ(window->evaluateLength(), 20);
    EXPECT_EQ(written(window), hex("F6 12 10 00 01 02 0003 0004 0005 FFFA 0007 FFF8 0009"));
}

TEST(ObjectEnvironmentGroup, PlacesItsObjectAsGivenOutsideTheInterchangeSets) {
    using Space = ColorSpecificationTriplet::ColorSpace;
    ObjectEnvironmentGroup group;
    group.addObjectAreaDescriptor({0, 0, 2400, 2400, 100, 200},
                                  {.positionId = 1, .sizeType = 2, .color = 0x336699, .colorSpace = Space::RGB});
    group.addObjectAreaPosition(1, AreaPlacement({-10, 100, 90, 0x2D00}, {6000, -5, 45, 0x5A00}, 0));
    group.addMapImageObject(MapImageObject::kNoMapping);
    group.addGraphicsDataDesriptor({});
    const auto fields = walkAfp(written(&group));

    ASSERT_THAT(idsOf(fields),
                ElementsAre(BeginObjectEnvironmentGroup, FieldId::ObjectAreaDescriptor, FieldId::ObjectAreaPosition,
                            FieldId::GraphicsDataDescriptor, EndObjectEnvironmentGroup));
    EXPECT_EQ(fields[1].data, hex("034301 084B000009600960 094C02000064 0000C8 104E0001 00000000 08080800 99663300"));
    EXPECT_EQ(fields[2].data, hex("01 17 FFFFF6 000064 2D00 2D00 00 001770 FFFFFB 0000 5A00 00"));
}

TEST(IOCAImageObject, WrapsItsSegmentAndKeepsToTheInterchangeRange) {
    outputProfile().setActiveComplianceLevel(OutputProfile::eComplianceLevel::ModcaIS2);
    const std::string segment = std::string(8192, 'a') + 'b';
    IOCAImage image("I1", asBytes(segment), kGeometry);
    image.setMappingOption(0x20);
    image.setIOCA_FCNSET(ImageSpace::kBilevelFunctionSet);
    image.setColor(8);
    image.setYocPos(-5);
    const auto fields = walkAfp(written(&image));
    finalizeLibrary();

    ASSERT_THAT(idsOf(fields),
                ElementsAre(FieldId::BeginImageObject, BeginObjectEnvironmentGroup, FieldId::ObjectAreaDescriptor,
                            FieldId::ObjectAreaPosition, FieldId::MapImageObject, FieldId::ImageDataDescriptor,
                            EndObjectEnvironmentGroup, FieldId::ImagePictureData, FieldId::ImagePictureData,
                            FieldId::EndImageObject));
    EXPECT_EQ(fields[2].data, hex("034300 084B000009600960 094C00000000000000"));
    EXPECT_EQ(fields[3].data, hex("00 17 001555 000064 2D00 5A00 00 000000 000000 0000 0000 00"));
    EXPECT_EQ(fields[4].data, hex("0005 030420"));
    EXPECT_EQ(fields[5].data, hex("00 0000 0000 0000 0000 F702010A F60400000008"));
    EXPECT_EQ(fields[7].data + fields[8].data, segment);
}

TEST(IMImageObject, PutsItsDescriptionBeforeTheBitsOrCells) {
    const std::string bits(32760, 'a');
    ImImage whole("I1", asBytes(bits), kGeometry);
    const auto fields = walkAfp(written(&whole));
    EXPECT_THAT(dataOf(fields, ImageRasterData), ElementsAre(SizeIs(32759), SizeIs(1)));
    EXPECT_THAT(dataOf(fields, ImageOutputControl),
                ElementsAre(hex("001770 000064 2D00 5A00 0000000000000000 0000 0000 FFFF")));
    EXPECT_THAT(dataOf(fields, ImageInputDescriptor), ElementsAre(SizeIs(36)));

    ImImage celled("I2", {}, kGeometry);
    celled.addCell(asBytes("c"), {1, 2, 8, 1, 8, 1});
    EXPECT_THAT(idsOf(walkAfp(written(&celled))), ElementsAre(BeginIMImage, ImageOutputControl, ImageInputDescriptor,
                                                              ImageCellPosition, ImageRasterData, EndIMImage));
}

}  // namespace
}  // namespace wox::afp
