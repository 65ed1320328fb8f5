#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/AFPParser/Barcode/woxBarcodeParser.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using namespace test;

struct Descriptor {
    int type = 1;
    int modifier = 1;
    int unitsPerTenInches = 2400;
    int width = 0xFFFF;
    int height = 0xFFFF;
    int moduleWidth = 0xFF;
    int elementHeight = 0xFFFF;
    int multiplier = 1;
    int ratio = 0xFFFF;
    int fontId = 0xFF;
};

std::string descriptorData(const Descriptor& d) {
    return u8(0) + u8(0) + u16(d.unitsPerTenInches) + u16(d.unitsPerTenInches) + u16(d.width) + u16(d.height) + u16(0) +
           u8(d.type) + u8(d.modifier) + u8(d.fontId) + u16(0x0008) + u8(d.moduleWidth) + u16(d.elementHeight) +
           u8(d.multiplier) + u16(d.ratio);
}

std::string descriptor(const Descriptor& d) {
    return field(FieldId::BarCodeDataDescriptor, descriptorData(d));
}

std::string symbolData(std::string_view data, int flags = 0x80, int x = 10, int y = 20) {
    return field(FieldId::BarCodeData, u8(flags) + u16(x) + u16(y) + std::string(data));
}

std::string barcodeObject(const std::string& environment, const std::string& symbols) {
    return enclosed(FieldId::BeginBarCodeObject, "BC1",
                    enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", environment) + symbols);
}

class BarcodeParser : public PoolTest {
protected:
    BarcodeParser() {
        theIni().setQuiet("on");
        theIni().setCodePagePath((dir / "cp").c_str());
    }
    ~BarcodeParser() override { woxParser::pmIOStream = nullptr; }

    woxBarcodeParser& parser() { return *woxGlobalDSPool::getSingleton()->getBarcodeParser(); }

    std::unique_ptr<woxBarcodeObject> parse(const std::string& object) {
        woxIOStream stream;
        stream.open(asBytes(object));
        woxParser::pmIOStream = &stream;
        std::unique_ptr<woxBarcodeObject> barcode = parser().parse(parser().getSFIBlock());
        woxParser::pmIOStream = nullptr;
        return barcode;
    }

    static std::vector<woxBarcodeSymbol*> symbolsOf(const woxBarcodeObject& barcode) {
        std::vector<woxBarcodeSymbol*> symbols;
        if (const auto* list = barcode.getBarcodeSymbolsList()) {
            for (auto* node = list->getFirst(); node; node = list->getNext(node)) symbols.push_back(node->getInfo());
        }
        return symbols;
    }

    /// What a scanner reads from the symbol's bars.
    std::string scanLinear(woxBarcodeObject& barcode, woxBarcodeSymbol& symbol) {
        symbol.generatePrintData(&barcode);
        const int narrow = 2;
        const int wide = static_cast<int>(narrow * barcode.getWeNeRatio() + 0.5F);
        std::string row(40, '0');
        bool isBar = true;
        for (const char element : symbol.getPrintDataView()) {
            const bool dark = element == 'b' || (element != 's' && isBar);
            row.append(element == 'W' ? wide : narrow, dark ? '1' : '0');
            isBar = !isBar;
        }
        row.append(40, '0');
        std::string picture = formatText("P1\n%zu 20\n", row.size());
        for (int y = 0; y < 20; ++y) picture += row + '\n';
        return run({"zbarimg", "-q", "--raw", "--oneshot", "--nodbus", dir.write("bars.pbm", picture)}).out;
    }

    std::string scanMatrix(woxBarcodeObject& barcode, woxBarcodeSymbol& symbol) {
        symbol.generatePrintData(&barcode);
        const std::string bare =
            formatText("P4\n%.0f %.0f\n", symbol.getWidth(), symbol.getHeight()).append(symbol.getPrintDataView());
        outputOf({"convert", dir.write("bare.pbm", bare), "-bordercolor", "white", "-border", "12", "-scale", "200%",
                  dir / "matrix.png"});
        return run({"dmtxread", "-N1", "-C0", dir / "matrix.png"}).out;
    }
};

TEST_F(BarcodeParser, Code39SymbolsAreReadBackWithTheirRatio) {
    for (const int ratio : {3, 25}) {
        Descriptor d;
        d.ratio = ratio;
        const auto barcode =
            parse(barcodeObject(descriptor(d), symbolData(hex("F1F2F3")) + symbolData(ebcdic("AB-12"), 0x00)));
        EXPECT_STREQ(barcode->getName(), "BC1");
        EXPECT_EQ(barcode->getBarcodeType(), BarcodeType::Code39);
        // A single digit is a whole ratio: 3 is 3.0, so wide bars stay wider than narrow ones.
        EXPECT_FLOAT_EQ(barcode->getWeNeRatio(), ratio == 3 ? 3.0F : 2.5F);
        const std::vector<woxBarcodeSymbol*> symbols = symbolsOf(*barcode);
        ASSERT_EQ(symbols.size(), 2u);
        EXPECT_EQ(symbols[0]->getDataView(), "123");
        EXPECT_EQ(symbols[0]->getXPosition(), 10);
        EXPECT_EQ(symbols[0]->getYPosition(), 20);
        EXPECT_EQ(scanLinear(*barcode, *symbols[0]), "123");
        EXPECT_EQ(scanLinear(*barcode, *symbols[1]), "AB-12");
    }
}

TEST_F(BarcodeParser, Code128DataGoThroughItsOwnCodePage) {
    Descriptor d;
    d.type = 17;
    d.modifier = 2;
    const auto barcode = parse(barcodeObject(descriptor(d), symbolData(hex("C1F1 4A C2"))));
    const std::vector<woxBarcodeSymbol*> symbols = symbolsOf(*barcode);
    ASSERT_EQ(symbols.size(), 1u);
    // X'4A' is no character of Code 128's code page, and becomes a blank.
    EXPECT_EQ(symbols[0]->getDataView(), "A1 B");
    EXPECT_EQ(scanLinear(*barcode, *symbols[0]), "A1 B");
}

TEST_F(BarcodeParser, ACodePageFileReplacesTheBuiltInTable) {
    dir.write("cp/1303.cp", "LA020000 C1 0041 5A\nND010000 F1 0031 39\n");
    Descriptor d;
    d.type = 17;
    const auto barcode = parse(barcodeObject(descriptor(d), symbolData(hex("C1F1C2"))));
    EXPECT_EQ(symbolsOf(*barcode).front()->getDataView(), "Z9 ");
    EXPECT_EQ(parser().fillCodePageArray(BarcodeType::Code128), 1303);

    // The table stays loaded until another code page is needed.
    std::filesystem::remove(dir / "cp/1303.cp");
    EXPECT_EQ(symbolsOf(*parse(barcodeObject(descriptor(d), symbolData(hex("C1")))))[0]->getDataView(), "Z");
    d.type = 1;
    EXPECT_EQ(symbolsOf(*parse(barcodeObject(descriptor(d), symbolData(hex("C1")))))[0]->getDataView(), "A");
    EXPECT_EQ(parser().fillCodePageArray(BarcodeType::QRCode), woxBarcodeParser::kNoCodePage);
    EXPECT_EQ(parser().fillCodePageArray(BarcodeType::EAN13), 893);
}

TEST_F(BarcodeParser, ShippedCodePagesReadAsTheBuiltInTables) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    const auto translated = [&](BarcodeType type) {
        std::string bytes(everyByte.size(), '\0');
        parser().fillCodePageArray(type);
        parser().mapData(asBytes(everyByte), reinterpret_cast<uint8_t*>(bytes.data()));
        // Loaded again at the next symbology.
        parser().fillCodePageArray(BarcodeType::QRCode);
        return bytes;
    };
    for (const auto& [type, cpgid] : {std::pair{BarcodeType::EAN13, 893}, std::pair{BarcodeType::Code128, 1303}}) {
        const std::string builtIn = translated(type);
        uint8_t table[256];
        theIni().setCodePagePath(test::programPath("afpcp/").c_str());
        EXPECT_EQ(woxCodePage::fillCodePageArray(table, cpgid, theIni()), 1) << cpgid;
        EXPECT_EQ(translated(type), builtIn) << static_cast<int>(type);
        theIni().setCodePagePath((dir / "cp").c_str());
    }
}

TEST_F(BarcodeParser, DataMatrixIsTranslatedOnlyWhenItsFlagsSaySo) {
    Descriptor d;
    d.type = 28;
    d.modifier = 0;
    d.moduleWidth = 20;
    const std::string parameters = hex("00 0000 0000 00 00 00 00 00");
    const auto barcode =
        parse(barcodeObject(descriptor(d), symbolData(parameters + "Plain ASCII 123") +
                                               symbolData(hex("80 0000 0000 00 00 00 00 00") + ebcdic("EBCDIC 45"))));
    const std::vector<woxBarcodeSymbol*> symbols = symbolsOf(*barcode);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0]->getDataView(), "Plain ASCII 123");
    EXPECT_FALSE(dynamic_cast<wox2DDataMatrixBarcodeSymbol&>(*symbols[0]).isEBCDIC2ASCII());
    EXPECT_EQ(symbols[1]->getDataView(), "EBCDIC 45");
    EXPECT_EQ(scanMatrix(*barcode, *symbols[0]), "Plain ASCII 123");
    EXPECT_EQ(scanMatrix(*barcode, *symbols[1]), "EBCDIC 45");
}

TEST_F(BarcodeParser, AQRCodeGivesNoSymbolAndTheObjectGoesOnAndIsCountedAsNotDrawn) {
    Descriptor d;
    d.type = 32;
    const int before = theResources().getUndrawnObjectCount();
    const auto barcode =
        parse(barcodeObject(descriptor(d), symbolData(ebcdic("NOT SHOWN")) + field(FieldId::BeginPage, name("P"))));
    EXPECT_EQ(barcode->getBarcodeType(), BarcodeType::QRCode);
    EXPECT_EQ(barcode->getBarcodeSymbolsList(), nullptr);
    EXPECT_EQ(theResources().getUndrawnObjectCount() - before, 1);
}

TEST_F(BarcodeParser, DescriptorSetsSizesUnitsAndBars) {
    Descriptor d;
    d.unitsPerTenInches = 14400;
    d.width = 0xFFFF;
    d.height = 300;
    d.elementHeight = 30;
    d.multiplier = 2;
    d.moduleWidth = 15;
    auto barcode = parse(barcodeObject(descriptor(d), ""));
    EXPECT_EQ(barcode->getUnitsPerInch(), 1440);
    EXPECT_EQ(barcode->getWidth(), 0);
    EXPECT_EQ(barcode->getHeight(), 300);
    EXPECT_EQ(barcode->getBarHeight(), 60);
    EXPECT_EQ(barcode->getBarWidth(), 15);
    EXPECT_FLOAT_EQ(barcode->getWeNeRatio(), 2.2F);
    EXPECT_EQ(barcode->getForeColor(), 8);
    EXPECT_EQ(barcode->getFGColorSpace(), woxColorSpace::SOCA);

    d.elementHeight = 0xFFFF;
    EXPECT_EQ(parse(barcodeObject(descriptor(d), ""))->getBarHeight(), 0xFFFF);
    // Cut before the multiplier, the bars have no height.
    d.elementHeight = 30;
    const std::string cut = field(FieldId::BarCodeDataDescriptor, descriptorData(d).substr(0, 20));
    EXPECT_EQ(parse(barcodeObject(cut, ""))->getBarHeight(), 0);
}

TEST_F(BarcodeParser, WideToNarrowRatios) {
    struct Case {
        uint16_t value;
        int moduleWidth;
        float ratio;
    };
    for (const Case& c : {Case{0, 15, 0}, Case{0xFFFF, 15, 2.2F}, Case{0xFFFF, 21, 3}, Case{0xFFFF, 0xFF, 3},
                          Case{1, 15, 1}, Case{9, 15, 9}, Case{25, 15, 2.5F}, Case{300, 15, 3}, Case{225, 15, 2.25F}}) {
        EXPECT_FLOAT_EQ(woxBarcodeParser::wideToNarrowRatio(c.value, c.moduleWidth), c.ratio) << c.value;
    }
}

TEST_F(BarcodeParser, ReadableTextFollowsTheSymbolFlags) {
    const auto barcode = parse(
        barcodeObject(descriptor({.fontId = 3}), symbolData(hex("C1"), 0x80) + symbolData(hex("C2"), 0x00) +
                                                     symbolData(hex("C3"), 0x20) + symbolData(hex("C4"), 0x60 | 0x14)));
    const std::vector<woxBarcodeSymbol*> symbols = symbolsOf(*barcode);
    ASSERT_EQ(symbols.size(), 4u);
    EXPECT_EQ(symbols[0]->getHRIText(), nullptr);
    ASSERT_NE(symbols[1]->getHRIText(), nullptr);
    EXPECT_STREQ(symbols[1]->getHRIText()->getText(), "B");
    EXPECT_EQ(symbols[1]->getHRIText()->getCodedFontLocalId(), 3);
    EXPECT_TRUE(symbols[1]->getHRIText()->isIAbsolute());
    EXPECT_EQ(symbols[1]->getHRIPosition(), HRIPosition::Default);
    EXPECT_EQ(symbols[2]->getHRIPosition(), HRIPosition::Below);
    EXPECT_EQ(symbols[3]->getHRIPosition(), HRIPosition::Default);
    EXPECT_FALSE(symbols[3]->isPrintAsterisk());
    EXPECT_FALSE(symbols[3]->isPresentSymbol());
    EXPECT_TRUE(symbols[2]->isPresentSymbol());
}

TEST(AFPInputWithObjectsThatCannotBeDrawn, EndsWithTheStatusOfIgnoredObjectsAndNamesThemOnTheConsole) {
    Descriptor qr;
    qr.type = 32;
    const std::string bezier =
        hex("E5 10") + u16(0) + u16(0) + u16(50) + u16(50) + u16(100) + u16(0) + u16(150) + u16(50);
    struct Case {
        const char* what;
        std::string object;
        int status;
        const char* console;
    };
    const Case cases[] = {
        {"a Code 39 symbol", barcodeObject(descriptor({}), symbolData(hex("F1F2F3"))), 0, ""},
        {"a QR Code symbol", barcodeObject(descriptor(qr), symbolData(ebcdic("NOT SHOWN"))), 2,
         "Barcode Type: 0x20(2D QR Code) not supported"},
        {"a Bezier curve", enclosed(FieldId::BeginGraphicsObject, "G1", field(FieldId::GraphicsData, bezier)), 2,
         "drawing orders not drawn: 1"},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.what);
        Converter converter;
        const ProcessResult result =
            converter.convert(afp::document(afp::page("P1", afp::text("WORD") + expected.object)), {"-PDF"});
        EXPECT_EQ(result.status, expected.status) << result.err;
        EXPECT_THAT(result.err, testing::HasSubstr(expected.console));
        // The page is there all the same.
        EXPECT_THAT(outputOf({"pdftotext", converter.onlyOutput(), "-"}), testing::HasSubstr("WORD"));
    }
}

TEST_F(BarcodeParser, ACutObjectEndsWithTheInput) {
    const std::string object = barcodeObject(descriptor({}), symbolData(hex("F1F2")));
    for (size_t cut = 1; cut + 17 < object.size(); ++cut) {
        EXPECT_FALSE(messageThrownBy([&] { parse(object.substr(0, cut)); }).empty()) << cut;
    }
}

}  // namespace
