// A small file may state a picture of any size: what it states is checked against what one image may take before
// anything is decoded, so that a few hundred bytes cannot take gigabytes.

#include <gmock/gmock.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// A JPEG 2000 codestream of 16 x 16 grey pixels, a gradient.
std::string gradientCodestream() {
    return hex(
        "ff4fff510029000000000010000000100000000000000000000000100000001000000000000000000001070101ff52000c00000001"
        "000404040001ff5c00104040484850484850484850484850ff640025000143726561746564206279204f70656e4a5045472076657273"
        "696f6e20322e352e30ff90000a0000000000330001ff93c7d404087fa7e0040427a3ed03000b3d7da1f50280037fdd5d37a0f9c380"
        "3da6345f370603ffd9");
}

/// The same codestream stating an image and a tile of `side` pixels square, which its decoder would make whole.
std::string codestreamClaiming(uint32_t side) {
    std::string claimed = gradientCodestream();
    for (const size_t at : {8, 12, 24, 28}) claimed.replace(at, 4, u32(side));
    return claimed;
}

/// A page of one JPEG 2000 image whose dictionary says 16 x 16.
std::string pdfOfCodestream(const std::string& codestream) {
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 5 0 R >>", "q 500 0 0 500 50 150 cm /Im0 Do Q");
    pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray /BitsPerComponent 8 "
        "/Filter /JPXDecode",
        codestream);
    return pdf.text();
}

constexpr int kStatusLeftOut = 2;

TEST(ImageClaims, AJPEG2000CodestreamBeyondTheBoundIsLeftOutOnEveryRoadBeforeItIsDecoded) {
    // 30,000 pixels square, 858 MiB of grey that the decoder holds four times over.
    const std::string input = pdfOfCodestream(codestreamClaiming(30000));
    const std::vector<std::vector<std::string>> roads = {{"-c"},   {"-PDFA"},  {"-TIFF"},        {"-AFP"},
                                                         {"-PNG"}, {"-ASCII"}, {"-PNG", "-nco"}, {"-of:HTML"}};
    for (const std::vector<std::string>& road : roads) {
        SCOPED_TRACE(road.front() + (road.size() > 1 ? " " + road.back() : ""));
        const Converter converter;
        ProcessResult result;
        {
            const RunMemoryBound bound(rlim_t{700} << 20);
            result = converter.convert(input, road, "input.pdf");
        }
        EXPECT_EQ(result.status, kStatusLeftOut) << result.out << result.err;
        EXPECT_THAT(
            result.out + result.err,
            HasSubstr("(as its codestream states) of 30000 x 30000 pixels needs 858 MiB, more than the 256 MiB"));
        EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(300 * 1024));
    }
}

TEST(ImageClaims, AJPEG2000CodestreamWithinTheBoundIsDrawn) {
    const Converter converter;
    const ProcessResult result = converter.convert(pdfOfCodestream(gradientCodestream()), {"-c"}, "input.pdf");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("codestream")));
    EXPECT_EQ(imagesDrawnIn(converter.onlyOutput()), 1);
}

// ASCII output writes no picture, so it decodes none: a page of a 244 MiB image and a line of text is read in the
// memory of the text.
TEST(ImageClaims, ThePicturesOfAPDFAreNotDecodedForASCIIOutput) {
    constexpr int kSide = 16000;
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 6 0 R >> /Font << /F1 5 0 R >>",
                                      "q 500 0 0 500 50 150 cm /Im0 Do Q BT /F1 12 Tf 72 720 Td (Dear customer) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 16000 /Height 16000 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /FlateDecode",
        deflated(std::string(size_t{kSide} * kSide, '\0')));
    const Converter converter;
    const ProcessResult result = converter.convert(pdf.text(), {"-ASCII"}, "input.pdf");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Dear customer"));
    EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(100 * 1024));
}

/// A picture of `side` pixels square, its top half black on the left and white on the right, its bottom half the other
/// way round: the Flate data of a few kilobytes, the bitmap of up to 256 MiB.
std::string halvedPicture(int side, int bitsPerComponent, const char* colorSpace, int components) {
    const size_t rowBytes = (size_t{static_cast<unsigned>(side)} * components * bitsPerComponent + 7) / 8;
    std::string row(rowBytes, '\xff');
    std::fill_n(row.begin(), rowBytes / 2, '\0');
    std::string samples;
    samples.reserve(rowBytes * side);
    std::string turned = row;
    for (char& byte : turned) byte = static_cast<char>(~byte);
    for (int y = 0; y < side; ++y) samples += y < side / 2 ? row : turned;
    return "/Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " + std::to_string(side) +
           " /ColorSpace /" + colorSpace + " /BitsPerComponent " + std::to_string(bitsPerComponent) +
           " /Filter /FlateDecode\n" + deflated(samples);
}

/// A page of `count` uses of a large picture, each of its own, 60 points square side by side.
std::string pdfOfLargePictures(int count) {
    std::string names, content;
    for (int i = 0; i < count; ++i) {
        names += "/Im" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R ";
        content += "q 60 0 0 60 " + std::to_string(50 + 65 * i) + " 150 cm /Im" + std::to_string(i) + " Do Q ";
    }
    PdfText pdf = PdfText::letterPage("/XObject << " + names + ">>", content);
    for (int i = 0; i < count; ++i) {
        pdf.addStream(
            "/Type /XObject /Subtype /Image /Width 16000 /Height 16000 /ColorSpace /DeviceGray /BitsPerComponent 8 "
            "/Filter /FlateDecode",
            deflated(std::string(size_t{16000} * 16000, '\0')));
    }
    return pdf.text();
}

// Eight pictures of 244 MiB each, drawn 60 points square: each is read row by row and keeps only the samples that
// its place shows, so that the page takes megabytes where the bitmaps would take gigabytes.
TEST(ImageClaims, LargePicturesOnASmallPlaceAreReadWithTheSamplesThatThePageShows) {
    static const std::string input = pdfOfLargePictures(8);
    for (const char* road : {"-TIFF", "-c", "-AFP"}) {
        SCOPED_TRACE(road);
        const Converter converter;
        ProcessResult result;
        {
            const RunMemoryBound bound(rlim_t{700} << 20);
            result = converter.convert(input, {road}, "input.pdf");
        }
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err,
                    HasSubstr("Image Im7 of 16000 x 16000 pixels is drawn with 2667 x 2667, as many as its place"));
        EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(700 * 1024));
    }
}

// The samples kept are the image's own, in their places, at every depth that is read row by row, and the page image
// too keeps no more of a large picture than it shows.
TEST(ImageClaims, AReducedPictureShowsItsSamplesWhereTheyWere) {
    struct Case {
        int side, bits, components;
        const char* space;
        int inches;  ///< the side of its place
    };
    for (const Case& c :
         {Case{16000, 8, 1, "DeviceGray", 1}, Case{24000, 1, 1, "DeviceGray", 1}, Case{9000, 8, 3, "DeviceRGB", 1},
          Case{16000, 4, 1, "DeviceGray", 1}, Case{9000, 8, 1, "DeviceGray", 4}, Case{24000, 1, 1, "DeviceGray", 4}}) {
        SCOPED_TRACE(c.space + (" " + std::to_string(c.bits)) + " " + std::to_string(c.inches));
        // A place of that many inches square, an inch from the left and bottom edges of the page.
        const std::string points = std::to_string(72 * c.inches);
        PdfText pdf =
            PdfText::letterPage("/XObject << /Im0 5 0 R >>", "q " + points + " 0 0 " + points + " 72 72 cm /Im0 Do Q");
        const std::string picture = halvedPicture(c.side, c.bits, c.space, c.components);
        const size_t split = picture.find('\n');
        pdf.addStream(picture.substr(0, split), picture.substr(split + 1));
        const Converter converter;
        const ProcessResult result = converter.convert(pdf.text(), {"-TIFF"}, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        // At 240 dpi the place runs from `left` to `right` across and from `top` to `bottom` down.
        const int left = 240, right = left + 240 * c.inches, bottom = 2400, top = bottom - 240 * c.inches;
        const int across = (left + right) / 2, down = (top + bottom) / 2;
        const GreyPage page = greyPictureOf(converter.onlyOutput());
        for (const int y : {top + 10, down - 10, down + 10, bottom - 10}) {
            const bool upper = y < down;
            EXPECT_FALSE(page.isInk(left - 10, y)) << y;
            EXPECT_EQ(page.isInk(left + 10, y), upper) << y;
            EXPECT_EQ(page.isInk(across - 10, y), upper) << y;
            EXPECT_EQ(page.isInk(across + 10, y), !upper) << y;
            EXPECT_EQ(page.isInk(right - 10, y), !upper) << y;
            EXPECT_FALSE(page.isInk(right + 10, y)) << y;
        }
        EXPECT_FALSE(page.isInk(left + 10, top - 10));
        EXPECT_FALSE(page.isInk(right - 10, bottom + 10));
    }
}

/// A TIFF file of one white page of `side` pixels square at `dpi`, coded as Group 4: each row is one code, "the same
/// as the row above", so that the file holds a byte for every eight rows.
std::string groupFourTiff(uint32_t side, uint32_t dpi) {
    const std::string data = std::string(side / 8, '\xff') + hex("001001");
    const auto u16le = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
    const auto u32le = [&](uint32_t v) { return u16le(uint16_t(v & 0xffff)) + u16le(uint16_t(v >> 16)); };
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;
    constexpr uint32_t kIfd = 8, kEntries = 12, kResolutions = kIfd + 2 + 12 * kEntries + 4, kData = kResolutions + 16;
    const Entry entries[kEntries] = {{256, kLong, side},
                                     {257, kLong, side},
                                     {258, kShort, 1},
                                     {259, kShort, 4},
                                     {262, kShort, 0},
                                     {273, kLong, kData},
                                     {277, kShort, 1},
                                     {278, kLong, side},
                                     {279, kLong, uint32_t(data.size())},
                                     {282, kRational, kResolutions},
                                     {283, kRational, kResolutions + 8},
                                     {296, kShort, 2}};
    std::string tiff = "II*" + std::string(1, '\0') + u32le(kIfd) + u16le(kEntries);
    for (const Entry& e : entries) {
        tiff += u16le(e.tag) + u16le(e.type) + u32le(1);
        tiff += e.type == kShort ? u16le(uint16_t(e.value)) + u16le(0) : u32le(e.value);
    }
    tiff += u32le(0) + u32le(dpi) + u32le(1) + u32le(dpi) + u32le(1);
    return tiff + data;
}

/// A letter page (2,040 pixels across at 240 dpi) of a white Group 4 image of `side` pixels square, 552 points so.
std::string pdfOfGroupFour(int side) {
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 5 0 R >>", "q 552 0 0 552 20 20 cm /Im0 Do Q");
    const std::string n = std::to_string(side);
    pdf.addStream("/Type /XObject /Subtype /Image /Width " + n + " /Height " + n +
                      " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << /K -1 "
                      "/Columns " +
                      n + " /Rows " + n + " >>",
                  std::string(size_t(side) / 8, '\xff') + hex("001001"));
    return pdf.text();
}

/// An AFP page of a white IOCA image of `side` pixels square in Group 4, at 5,568 pixels to the inch: 1,983 pixels of a
/// page image at 240 dpi.
std::string afpOfGroupFour(int side) {
    constexpr int kTenthsPerInch = 55680;
    const std::string area = u24(1983);
    const std::string environment =
        field(FieldId::ObjectAreaDescriptor,
              hex("03 43 01") + hex("08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + area + area) +
        field(FieldId::ObjectAreaPosition,
              hex("01 17") + u24(0) + u24(0) + hex("0000 2D00 000000 000000 0000 2D00 00")) +
        field(FieldId::MapImageObject, hex("0005 03 04 00")) +
        field(FieldId::ImageDataDescriptor,
              hex("00") + u16(kTenthsPerInch) + u16(kTenthsPerInch) + u16(side) + u16(side) + hex("F7 02 01 0A"));
    const std::string segment =
        ioca::segment(ioca::sdf(ioca::Field::ImageSize,
                                hex("00") + u16(kTenthsPerInch) + u16(kTenthsPerInch) + u16(side) + u16(side)) +
                      ioca::encoding(ioca::Compression::G4) + ioca::sdf(ioca::Field::IdeSize, u8(1)) +
                      ioca::imageData(std::string(size_t(side) / 8, '\xff') + hex("001001")));
    const std::string image = enclosed(FieldId::BeginImageObject, "IMG1",
                                       enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) +
                                           field(FieldId::ImagePictureData, segment));
    return afp::document(afp::page("P1", image));
}

/// An AFP page of an object container that holds `tiff`, included in an area of 1,983 pixels square at 240 dpi.
std::string afpOfContainedTiff(const std::string& tiff) {
    const std::string tiffClassification = triplet(
        TripletId::ObjectClassification, hex("00 01 0000 0000") + hex("06072B12000401010E") + std::string(7, '\0'));
    std::string data;
    constexpr size_t kMostPerField = 32000;
    for (size_t at = 0; at < tiff.size(); at += kMostPerField) {
        data += field(FieldId::ObjectContainerData, tiff.substr(at, kMostPerField));
    }
    const std::string container = enclosed(FieldId::BeginObjectContainer, "OBJ1", data, tiffClassification);
    const std::string include = field(
        FieldId::IncludeObject,
        name("OBJ1") + hex("00 92") + u24(0) + u24(0) + hex("0000 2D00") + u24(0xFFFFFF) + u24(0xFFFFFF) + u8(1) +
            tiffClassification + triplet(TripletId::ObjectAreaMeasurementUnits, hex("00 00") + u16(2400) + u16(2400)) +
            triplet(TripletId::ObjectAreaSize, u8(2) + u24(1983) + u24(1983)));
    return afp::resourceGroup(container) + afp::document(afp::page("P1", include));
}

// A Group 4 image of 46,000 pixels square, 5.9 KB, that a page image shows in 1,983 pixels: its copy for the page
// image holds no more than those, and so does the picture that HTML output saves of it, where they took gigabytes.
TEST(ImageClaims, AGroupFourPageOfManyPixelsIsDrawnInThePixelsOfThePage) {
    static const std::string tiff = groupFourTiff(46000, 5568), pdf = pdfOfGroupFour(46000),
                             afp = afpOfGroupFour(46000), contained = afpOfContainedTiff(tiff);
    struct Input {
        const std::string& bytes;
        const char* name;
        int pageWidth;
    };
    for (const Input& input : {Input{tiff, "input.tif", 1983}, Input{pdf, "input.pdf", 2040},
                               Input{afp, "input.afp", 0}, Input{contained, "contained.afp", 0}})
        for (const char* road : {"-TIFF", "-PNG", "-of:HTML"}) {
            SCOPED_TRACE(input.name + std::string(" ") + road);
            const Converter converter;
            ProcessResult result;
            {
                const RunMemoryBound bound(rlim_t{700} << 20);
                result = converter.convert(input.bytes, {road}, input.name);
            }
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(700 * 1024));
            // The HTML output saves the picture beside the page, with no more pixels than the page shows of it.
            const bool html = std::string_view(road) == "-of:HTML";
            const GreyPage page =
                greyPictureOf(html ? converter.outputEndingIn("_picture1.png") : converter.onlyOutput());
            if (html) {
                EXPECT_THAT(result.out + result.err, HasSubstr("is drawn with"));
                EXPECT_LE(page.width(), 2040);
            } else if (input.pageWidth) {
                EXPECT_EQ(page.width(), input.pageWidth);
            }
            EXPECT_FALSE(page.isInk(page.width() / 2, page.height() / 2));
        }
}

/// The bytes of a number, least significant first.
std::string little(uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xff);
    return text;
}

// A picture file of 16,000 x 5,000 RGB pixels, 229 MiB decoded, its left half red and its right half blue.
constexpr uint32_t kWideWidth = 16000, kWideHeight = 5000;

/// One row of the picture, as red, green and blue, or as blue, green and red.
std::string wideRow(bool blueFirst) {
    std::string row;
    row.reserve(size_t{kWideWidth} * 3);
    const std::string red = blueFirst ? std::string("\0\0\xff", 3) : std::string("\xff\0\0", 3);
    const std::string blue = blueFirst ? std::string("\xff\0\0", 3) : std::string("\0\0\xff", 3);
    for (uint32_t x = 0; x < kWideWidth; ++x) row += x < kWideWidth / 2 ? red : blue;
    return row;
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return u32(static_cast<int64_t>(data.size())) + typed + u32(static_cast<int64_t>(crc));
}

/// At `dotsPerInch`, or without a stated resolution.
std::string widePng(int dotsPerInch = 0) {
    const std::string row = std::string(1, '\0') + wideRow(false);  // each row unfiltered
    std::string rows;
    rows.reserve(row.size() * kWideHeight);
    for (uint32_t y = 0; y < kWideHeight; ++y) rows += row;
    const auto perMetre = static_cast<int64_t>(std::lround(dotsPerInch / 0.0254));
    const std::string resolution = dotsPerInch ? pngChunk("pHYs", u32(perMetre) + u32(perMetre) + u8(1)) : "";
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", u32(kWideWidth) + u32(kWideHeight) + hex("08 02 00 00 00")) +
           resolution + pngChunk("IDAT", deflated(rows)) + pngChunk("IEND", "");
}

std::string wideBmp() {
    const std::string row = wideRow(true);  // 48,000 bytes, a whole number of words
    const uint32_t pixels = static_cast<uint32_t>(row.size()) * kWideHeight;
    std::string bmp = "BM" + little(14 + 40 + pixels, 4) + little(0, 4) + little(14 + 40, 4) + little(40, 4) +
                      little(kWideWidth, 4) + little(kWideHeight, 4) + little(1, 2) + little(24, 2) + little(0, 4) +
                      little(pixels, 4) + little(2835, 4) + little(2835, 4) + little(0, 4) + little(0, 4);
    bmp.reserve(bmp.size() + pixels);
    for (uint32_t y = 0; y < kWideHeight; ++y) bmp += row;
    return bmp;
}

/// An uncompressed TIFF of one strip.
std::string wideTiff() {
    const std::string row = wideRow(false);
    const uint32_t pixels = static_cast<uint32_t>(row.size()) * kWideHeight;
    constexpr uint16_t kShort = 3, kLong = 4;
    constexpr uint32_t kIfd = 8, kEntries = 10, kDepths = kIfd + 2 + 12 * kEntries + 4, kData = kDepths + 6;
    const struct {
        uint16_t tag, type;
        uint32_t count, value;
    } entries[kEntries] = {{256, kLong, 1, kWideWidth}, {257, kLong, 1, kWideHeight}, {258, kShort, 3, kDepths},
                           {259, kShort, 1, 1},         {262, kShort, 1, 2},          {273, kLong, 1, kData},
                           {277, kShort, 1, 3},         {278, kLong, 1, kWideHeight}, {279, kLong, 1, pixels},
                           {284, kShort, 1, 1}};
    std::string tiff = "II*" + std::string(1, '\0') + little(kIfd, 4) + little(kEntries, 2);
    for (const auto& e : entries) {
        tiff += little(e.tag, 2) + little(e.type, 2) + little(e.count, 4);
        tiff += e.type == kShort && e.count == 1 ? little(e.value, 2) + little(0, 2) : little(e.value, 4);
    }
    tiff += little(0, 4) + little(8, 2) + little(8, 2) + little(8, 2);
    tiff.reserve(tiff.size() + pixels);
    for (uint32_t y = 0; y < kWideHeight; ++y) tiff += row;
    return tiff;
}

// A picture file is read into one bitmap that the page takes as it is, where the decoder's picture, its bitmap and
// the page each held a copy, and where a TIFF file was mapped whole; a page image draws it from that bitmap, where it
// decoded a copy of it first: a picture of 229 MiB is converted in under 700 MB. The output's own coding of the picture
// reserves room of its size that it does not touch, so the address space is bounded more loosely than the peak.
TEST(ImageClaims, ALargePictureFileIsHeldOnceByThePage) {
    const struct {
        const char* name;
        std::function<std::string()> make;
        std::vector<const char*> roads;
    } inputs[] = {
        {"wide.png", [] { return widePng(); }, {"-c", "-PDFA", "-of:HTML"}},
        // At the page image's resolution, so that the page has the picture's own pixels.
        {"wide-240.png", [] { return widePng(240); }, {"-TIFF", "-PNG"}},
        {"wide.bmp", wideBmp, {"-c"}},
        {"wide.tif", wideTiff, {"-c"}},
    };
    for (const auto& input : inputs) {
        const std::string bytes = input.make();
        for (const char* road : input.roads) {
            SCOPED_TRACE(input.name + std::string(" ") + road);
            const Converter converter;
            ProcessResult result;
            {
                const RunMemoryBound bound(rlim_t{1} << 30);
                result = converter.convert(bytes, {road}, input.name);
            }
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_THAT(result.out + result.err, Not(HasSubstr("arning")));
            EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(700 * 1024));
            const std::string_view name = road;
            if (name == "-of:HTML") {
                EXPECT_EQ(converter.outputs().size(), 2U);
            } else if (name == "-TIFF" || name == "-PNG") {
                EXPECT_EQ(converter.outputs().size(), 1U);
            } else {
                EXPECT_EQ(imagesDrawnIn(converter.onlyOutput()), 1);
            }
        }
    }
}

}  // namespace
}  // namespace test
