// The bar codes of an AFP page through every output that draws, read back by programs that share no code with ours.

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Process.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// A bar code object of one symbol, an inch from the left edge and `top` units of 240 to the inch down the page,
/// with bars 15 thousandths of an inch wide and half an inch high, and no readable text.
std::string barcodeObject(int type, int modifier, std::string_view data, int top) {
    const std::string descriptor =
        field(FieldId::BarCodeDataDescriptor, u8(0) + u8(0) + u16(2400) + u16(2400) + u16(0xFFFF) + u16(0xFFFF) +
                                                  u16(0) + u8(type) + u8(modifier) + u8(0xFF) + u16(0x0008) + u8(15) +
                                                  u16(120) + u8(1) + u16(3));
    const std::string symbol = field(FieldId::BarCodeData, u8(0x80) + u16(240) + u16(top) + std::string(data));
    return enclosed(FieldId::BeginBarCodeObject, "BC" + std::to_string(top),
                    enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", descriptor) + symbol);
}

/// Data Matrix data begin with their parameters: translation from EBCDIC, the size left to the encoder.
std::string matrixData(std::string_view text) {
    return hex("80 0000 0000 00 00 00 00 00") + ebcdic(text);
}

const std::string kPage = afp::document(afp::page(
    "P1", barcodeObject(1, 1, ebcdic("CODE39"), 240) + barcodeObject(17, 2, ebcdic("Code 128"), 480) +
              barcodeObject(9, 0, ebcdic("590123412345"), 720) + barcodeObject(12, 1, ebcdic("12345678"), 960) +
              barcodeObject(8, 0, ebcdic("9638507"), 1200) + barcodeObject(33, 0, ebcdic("CODE 93"), 1440) +
              barcodeObject(28, 0, matrixData("Matrix 1"), 1680)));

const std::string kLinear =
    "CODE-128:Code 128\nCODE-39:CODE39\nCODE-93:CODE 93\nEAN-13:5901234123457\n"
    "EAN-8:96385074\nI2/5:12345678\n";

/// The symbols that zbar finds, one a line and sorted, and what the Data Matrix reader finds.
std::pair<std::string, std::string> symbolsIn(const Converter& converter, const std::string& picture) {
    const std::string png = converter.dir / "page.png";
    outputOf({"convert", picture, "-colorspace", "Gray", png});
    std::istringstream found(run({"zbarimg", "-q", "--nodbus", png}).out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(found, line);) lines.push_back(line);
    std::ranges::sort(lines);
    std::string sorted;
    for (const std::string& line : lines) sorted += line + "\n";
    return {sorted, run({"dmtxread", "-N1", png}).out};
}

TEST(BarcodeRoad, EveryOutputThatDrawsShowsEveryBarCodeTheLibraryCanDraw) {
    const std::vector<std::string> roads[] = {{"-PNG"}, {"-TIFF:G4"},     {"-TIFF:LZW"}, {"-JPEG"},
                                              {"-GIF"}, {"-PNG", "-nco"}, {"-PDF"}};
    for (const std::vector<std::string>& road : roads) {
        SCOPED_TRACE(testing::PrintToString(road));
        Converter converter;
        std::vector<std::string> options = road;
        options.insert(options.end(), {"-c", "-pr:300"});
        const ProcessResult result = converter.convert(kPage, options);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        std::string picture = converter.onlyOutput();
        if (road.front() == "-PDF") {
            outputOf({"pdftoppm", "-r", "300", "-gray", "-singlefile", picture, converter.dir / "pdf"});
            picture = converter.dir / "pdf.pgm";
        }
        const auto [linear, matrix] = symbolsIn(converter, picture);
        EXPECT_EQ(linear, kLinear);
        EXPECT_EQ(matrix, "Matrix 1");
    }
}

TEST(BarcodeRoad, AFPOutputKeepsTheBarCodeObjectsForThePrinter) {
    Converter converter;
    const ProcessResult result = converter.convert(kPage, {"-AFP"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto fields = walkAfp(readFile(converter.onlyOutput()));
    EXPECT_EQ(dataOf(fields, FieldId::BeginBarCodeObject).size(), 7u);
    EXPECT_EQ(dataOf(fields, FieldId::BarCodeData).size(), 7u);
}

TEST(BarcodeRoad, AFPOutputPassesOnTheSymbolsThatNoOtherOutputDrawsAndEndsWithStatusZero) {
    // QR Code, PDF417 and MaxiCode: the printer draws them from the objects that AFP output copies.
    const std::string symbols = barcodeObject(32, 2, hex("00 00 00 00 00 00 00 00 00 00") + ebcdic("QR"), 240) +
                                barcodeObject(30, 0, hex("00 00 00 00 00 00 00 00") + ebcdic("PDF417"), 480) +
                                barcodeObject(29, 0, hex("00 00 00 00 00 00 00 00") + ebcdic("MAXI"), 720);
    struct Case {
        const char* where;
        std::string input;
    };
    const Case cases[] = {
        {"on the page", afp::document(afp::page("P1", symbols))},
        {"in an overlay",
         afp::resourceGroup(afp::overlay("O1", symbols)) +
             afp::document(afp::page("P1", field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0))))},
        {"in a page segment",
         afp::resourceGroup(enclosed(FieldId::BeginPageSegment, "S1", symbols)) +
             afp::document(afp::page("P1", field(FieldId::IncludePageSegment, name("S1") + u24(0) + u24(0))))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Converter converter;
        const ProcessResult result = converter.convert(c.input, {"-AFP"});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("not supported")));
        // The print file, and its resource file when a resource is included.
        size_t symbolsWritten = 0;
        for (const std::string& output : converter.outputs()) {
            symbolsWritten += dataOf(walkAfp(readFile(converter.outputPath(output))), FieldId::BarCodeData).size();
        }
        EXPECT_EQ(symbolsWritten, 3u);
    }
}

TEST(BarcodeRoad, ABarCodeThatNothingDrawsIsNamedAndEndsTheRunWithStatusTwo) {
    // The two-digit supplement of UPC stands beside a UPC symbol; no encoder of ours draws it alone.
    const std::string page = afp::document(afp::page("P1", barcodeObject(6, 0, ebcdic("12"), 240)));
    for (const char* output : {"-PNG", "-TIFF:G4", "-PDF", "-HTML"}) {
        SCOPED_TRACE(output);
        Converter converter;
        const ProcessResult result = converter.convert(page, {output});
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr("Barcode Type: 0x6 (UPC Two-digit Supplemental"));
    }
}

}  // namespace
}  // namespace test
