#include <gmock/gmock.h>
#include <zint.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "barcode/woxBarcodeProcessor.h"
#include "barcode/woxBarcodeTypeParms.h"
#include "barcode/woxZintBarcodeRenderer.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeImplementor.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Barcode/woxLibraryBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxLinearBarcodeSymbols.h"
#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"
#include "tests/support/StubResourceSource.h"

namespace {

using testing::HasSubstr;
using Encoder = wox2DDataMatrixBarcodeImplementor;

std::string bytesFrom(int first, int last) {
    std::string bytes;
    for (int byte = first; byte <= last; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

class Barcode : public test::PoolTest {
protected:
    Barcode() {
        barcode.setUnitsPerInch(240);
        barcode.setBarWidth(woxBarcodeObject::kDefaultBarWidth);
        barcode.setBarHeight(woxBarcodeObject::kDefaultBarHeight);
        barcode.setWeNeRatio(3);
    }

    template <typename Symbol>
    Symbol& add(BarcodeType type, std::string_view data) {
        auto symbol = std::make_unique<Symbol>();
        Symbol& added = *symbol;
        symbol->setData(data.data(), static_cast<int>(data.size()));
        barcode.setBarcodeType(type);
        barcode.addBarcodeSymbol(std::move(symbol));
        return added;
    }

    woxBarcodeSymbol& generated(woxBarcodeSymbol& symbol) {
        symbol.generatePrintData(&barcode);
        return symbol;
    }

    woxBarcodeSymbol& code39(std::string_view data) {
        return generated(add<woxCODE39BarcodeSymbol>(BarcodeType::Code39, data));
    }
    woxBarcodeSymbol& code128(std::string_view data) {
        return generated(add<woxCODE128BarcodeSymbol>(BarcodeType::Code128, data));
    }
    wox2DDataMatrixBarcodeSymbol& matrix(std::string_view data, int rows, int columns) {
        auto& symbol = add<wox2DDataMatrixBarcodeSymbol>(BarcodeType::DataMatrix, data);
        symbol.setRowCount(rows);
        symbol.setRowSize(columns);
        return symbol;
    }

    std::string scanLinear(const woxBarcodeSymbol& symbol) {
        std::string row(40, '0');
        bool isBar = true;
        for (const char element : symbol.getPrintDataView()) {
            const bool dark = element == 'b' || (element != 's' && isBar);
            row.append(element == 'W' ? 6 : 2, dark ? '1' : '0');
            isBar = !isBar;
        }
        row.append(40, '0');
        std::string picture = formatText("P1\n%zu 20\n", row.size());
        for (int y = 0; y < 20; ++y) picture += row + '\n';
        return test::run({"zbarimg", "-q", "--raw", "--oneshot", "--nodbus", dir.write("bars.pbm", picture)}).out;
    }

    std::string scanMatrix(std::string_view bitmap, float width, float height) {
        const std::string bare = formatText("P4\n%.0f %.0f\n", width, height).append(bitmap);
        test::outputOf({"convert", dir.write("bare.pbm", bare), "-bordercolor", "white", "-border", "12", "-scale",
                        "200%", dir / "matrix.png"});
        return test::run({"dmtxread", "-N1", "-C0", dir / "matrix.png"}).out;
    }

    woxBarcodeObject barcode{theIni()};
};

TEST_F(Barcode, Code39IsReadBack) {
    const std::string all = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    EXPECT_EQ(scanLinear(code39(all)), all);
    EXPECT_EQ(scanLinear(code39("a$")), "+A$");
    EXPECT_EQ(scanLinear(code39(std::string("\0\1\32\33\37!#&*,:;?@[_`z{~\177", 21))),
              "%U$A$Z%A%E/A/C/F/J/L/Z%F%J%V%K%O%W+Z%P%S%T");

    auto& padded = add<woxCODE39BarcodeSymbol>(BarcodeType::Code39, "AB \t ");
    padded.setSuppressBlanks(true);
    EXPECT_EQ(scanLinear(generated(padded)), "AB");

    barcode.setModifier(barcodeModifier::kCode39CheckDigit);
    const woxBarcodeSymbol& checked = code39("ABC");
    EXPECT_EQ(scanLinear(checked), "ABCX");
    EXPECT_EQ(checked.getCheckSumDigit(), 33);
    EXPECT_EQ(checked.getPrintDataLength(), 59u);
}

TEST_F(Barcode, Code128IsReadBack) {
    std::string pairs;
    for (int pair = 0; pair < 100; ++pair) pairs += formatText("%02d", pair);
    // "AB" and "@B" have the check values 102 and 101, which no data character has.
    for (const std::string& data :
         {bytesFrom(32, 127), pairs, std::string("12345"), std::string("7"), std::string("AB"), std::string("@B")}) {
        EXPECT_EQ(scanLinear(code128(data)), data);
    }
    EXPECT_EQ(code128("1234").getCheckSumDigit(), 82);
    EXPECT_EQ(code128("").getPrintDataLength(), 35u);
}

TEST_F(Barcode, LinearDataThatCannotBeEncodedGivesAWarningAndNoBars) {
    EXPECT_EQ(code39("").getPrintData(), nullptr);
    EXPECT_EQ(console.take(), "Code39 Barcode Symbol Data is NULL. Object Name:None\n");
    EXPECT_EQ(code39("A\xE4").getPrintData(), nullptr);
    EXPECT_THAT(console.take(), HasSubstr("not ASCII"));
    for (const char* data : {"A\x1F", "A\xE4"}) {
        EXPECT_EQ(code128(data).getPrintData(), nullptr);
        EXPECT_THAT(console.take(), HasSubstr("does not belong to CharsetB"));
    }
}

TEST_F(Barcode, LinearSizeComesFromSettingsThenDescriptorThenDefaults) {
    const auto expectSize = [](const woxBarcodeSymbol& symbol, float width, float height) {
        EXPECT_NEAR(symbol.getWidth(), width, 0.01);
        EXPECT_NEAR(symbol.getHeight(), height, 0.01);
    };
    expectSize(code128("1234"), 171, 60);
    expectSize(code39("A"), 0.33525f * 240, 60);

    barcode.setBarWidth(20);
    barcode.setBarHeight(100);
    expectSize(code128("1234"), 273.6f, 100);
    expectSize(code39("A"), 216, 100);

    theIni().setBarcodeWidth("0.01");
    theIni().setBarcodeHeight("0.5");
    expectSize(code128("1234"), 136.8f, 120);
    expectSize(code39("A"), 69.6f, 120);
}

TEST_F(Barcode, OwnDataMatrixEncoderIsReadBackInEverySize) {
    const std::tuple<int, int, int> sizes[] = {
        {10, 10, 3},  {12, 12, 5}, {14, 14, 8}, {16, 16, 12}, {18, 18, 18}, {20, 20, 22}, {22, 22, 30}, {24, 24, 36},
        {26, 26, 44}, {8, 18, 5},  {8, 32, 10}, {12, 26, 16}, {12, 36, 22}, {16, 36, 32}, {16, 48, 49},
    };
    Encoder encoder;
    for (const auto& [rows, columns, capacity] : sizes) {
        SCOPED_TRACE(formatText("%d x %d", rows, columns));
        const std::string data = "\xC8" + bytesFrom('A', 'A' + capacity - 4) + "42";
        woxBarcodePrint print;
        ASSERT_EQ(encoder.generatePrintData(&barcode, &matrix(data, rows, columns), print), Encoder::kGenerated);
        EXPECT_EQ(print.width, (3 * columns + 7) / 8 * 8);
        EXPECT_EQ(scanMatrix(print.data, print.width, print.height), data);
        EXPECT_EQ(encoder.generatePrintData(&barcode, &matrix(data + "x", rows, columns), print), Encoder::kFailed);
    }
}

TEST_F(Barcode, OwnDataMatrixEncoderMakesTheCodewordsOfTheStandard) {
    woxBytes codewords;
    ASSERT_EQ(Encoder::generateDataCodeword(asBytes("123456"), 3, codewords), Encoder::kEncoded);
    Encoder::reedSolomon(codewords, 5);
    EXPECT_EQ(codewords, (woxBytes{142, 164, 186, 114, 25, 5, 88, 102}));
}

TEST_F(Barcode, OwnDataMatrixEncoderDumpsItsBitmapInsideTheTemporaryDirectory) {
    theIni().setDevTest("on");
    theIni().setTempPath((dir / "").c_str());
    startLog("1");
    barcode.setName("../x");
    woxBarcodePrint print;
    Encoder().generatePrintData(&barcode, &matrix("A", 10, 10), print);

    EXPECT_THAT(finishLog(), HasSubstr("42 81 81"));
    EXPECT_EQ(test::outputOf({"convert", dir / ".._x.bmp", "pbm:-"}), "P4\n32 30\n" + print.data);
}

TEST_F(Barcode, DataMatrixComesFromTheLibrary) {
    auto& symbol = matrix("123456", 10, 10);
    generated(symbol);
    EXPECT_EQ(symbol.getWidth(), 30);
    EXPECT_EQ(symbol.getHeight(), 30);
    EXPECT_NE(symbol.getUniqueName(), nullptr);
    EXPECT_EQ(scanMatrix(symbol.getPrintDataView(), 30, 30), "123456");

    const woxBarcodeSymbol& high = generated(matrix(std::string("A\xC8\0B", 4), 12, 12));
    EXPECT_EQ(scanMatrix(high.getPrintDataView(), high.getWidth(), high.getHeight()), std::string("A\xC8\0B", 4));

    const woxBarcodeSymbol& unsized = generated(matrix(std::string(100, 'x'), 0, 0));
    EXPECT_EQ(scanMatrix(unsized.getPrintDataView(), unsized.getWidth(), unsized.getHeight()), std::string(100, 'x'));
}

TEST_F(Barcode, DataMatrixFallsBackOnTheOwnEncoder) {
    startLog("1");
    EXPECT_EQ(generated(matrix("1234567", 10, 10)).getPrintData(), nullptr);
    EXPECT_THAT(console.take(),
                HasSubstr("exceeds the Maximum Data Codeword Length(3) defined for symbol size (10x10)"));
    EXPECT_EQ(generated(matrix(std::string(200, '\1'), 32, 32)).getPrintData(), nullptr);
    EXPECT_EQ(console.take(), "Barcode Symbol Size (32x32) not supported for 2D Data Matrix\n");

    // The library draws no module wider than 200 pixels.
    barcode.setUnitsPerInch(1440);
    barcode.setBarWidth(150);
    EXPECT_EQ(generated(matrix("12", 10, 10)).getHeight(), 2160);
    EXPECT_THAT(finishLog(), HasSubstr("using barcode library. Reason: Zint Renderer: Rendering failed."));
}

TEST_F(Barcode, LibraryChoosesSymbologyAndSize) {
    woxBarcodeProcessor processor;
    const auto codeOf = [&](tblType type, const char* data) {
        return processor.render(type, asBytes(data), nullptr)->code;
    };
    EXPECT_EQ(codeOf(tblType::None, "1"), -1);
    EXPECT_EQ(codeOf(tblType::Code39, ""), -2);
    EXPECT_EQ(codeOf(tblType::UPCTwoDigit, "12"), -3);
    EXPECT_EQ(codeOf(tblType::UPCA, "letters"), -106);
    EXPECT_EQ(codeOf(tblType::UPCA, "03600029145"), 0);
    EXPECT_EQ(codeOf(tblType::UPCE, "123456"), 0);

    const std::tuple<int, int, int, int> sizes[] = {
        {12, 12, 2, 100}, {144, 144, 24, 100}, {8, 18, 25, 0}, {48, 16, 30, 0}, {0, 0, 0, 100}, {9, 18, 0, 0},
    };
    for (const auto& [rows, columns, sizeCode, shape] : sizes) {
        const woxHandle<zint_symbol, ZBarcode_Delete> symbol(ZBarcode_Create());
        symbol->symbology = BARCODE_DATAMATRIX;
        const woxBarcodeTypeParms parameters(&matrix("1", rows, columns));
        woxZintBarcodeRenderer::fillIn(symbol.get(), &parameters);
        EXPECT_EQ(std::pair(symbol->option_2, symbol->option_3), std::pair(sizeCode, shape)) << rows << "x" << columns;
    }
}

struct CountingVisitor : test::NullVisitor {
    int writeBarcodeObject(woxBarcodeObject*) override { return ++count; }
    int count = 0;
};

TEST_F(Barcode, OnlyTheTypesThatCanBeDrawnReachAnOutput) {
    CountingVisitor visitor;
    add<woxCODE39BarcodeSymbol>(BarcodeType::Code39, "");
    barcode.write(&visitor);
    barcode.write(&visitor);
    EXPECT_EQ(visitor.count, 2);
    EXPECT_EQ(console.take(), "Code39 Barcode Symbol Data is NULL. Object Name:None\n") << "generated only once";

    // The barcode library draws the postal codes.
    barcode.setBarcodeType(BarcodeType::Postnet);
    barcode.write(&visitor);
    EXPECT_EQ(visitor.count, 3);

    const int undrawn = theResources().getUndrawnObjectCount();
    barcode.setBarcodeType(BarcodeType::UPCTwoDigit);
    barcode.write(&visitor);
    EXPECT_EQ(visitor.count, 3);
    EXPECT_EQ(console.take(), "Warning! Barcode Type: 0x6 (UPC Two-digit Supplemental (Periodicals)) not supported\n");
    EXPECT_EQ(theResources().getUndrawnObjectCount(), undrawn + 1) << "the run ends with status 2";
}

TEST_F(Barcode, TheLibraryDrawsTheOtherLinearSymbologiesAtTheBarWidthAndHeight) {
    struct Case {
        BarcodeType type;
        const char* data;
        const char* read;
    };
    const Case cases[] = {
        {BarcodeType::EAN13, "590123412345", "5901234123457"},  {BarcodeType::EAN8, "9638507", "96385074"},
        {BarcodeType::UPCA, "03600029145", "0036000291452"},  // read as its EAN-13
        {BarcodeType::Interleaved2of5, "12345678", "12345678"}, {BarcodeType::Code93, "CODE 93", "CODE 93"},
    };
    barcode.setBarWidth(10);  // 2 units at 240 units to the inch
    barcode.setBarHeight(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(woxBarcodeObject::getTypeAsString(c.type));
        ASSERT_TRUE(woxLibraryBarcodeSymbol::serves(c.type));
        auto symbol = std::make_unique<woxLibraryBarcodeSymbol>(c.type);
        symbol->setData(c.data, static_cast<int>(std::strlen(c.data)));
        barcode.setBarcodeType(c.type);
        generated(*symbol);
        ASSERT_TRUE(symbol->isBitmapPrint());
        // The guard bars of EAN and UPC reach five modules lower; the readable text is not in the bitmap.
        EXPECT_GE(symbol->getHeight(), 120);
        EXPECT_LE(symbol->getHeight(), 130);
        const std::string bare =
            formatText("P4\n%.0f %.0f\n", symbol->getWidth(), symbol->getHeight()).append(symbol->getPrintDataView());
        test::outputOf(
            {"convert", dir.write("bare.pbm", bare), "-bordercolor", "white", "-border", "40", dir / "linear.png"});
        EXPECT_EQ(test::run({"zbarimg", "-q", "--raw", "--oneshot", "--nodbus", dir / "linear.png"}).out, c.read);
    }
    EXPECT_FALSE(woxLibraryBarcodeSymbol::serves(BarcodeType::QRCode)) << "its data begin with parameters";
    EXPECT_FALSE(woxLibraryBarcodeSymbol::serves(BarcodeType::UPCTwoDigit)) << "the library draws none";
}

TEST_F(Barcode, IsPlacedThroughTheResourcesThatHoldIt) {
    woxPtocaPage page{theIni()};
    page.setResolution(240);
    woxResPSEG segment;
    segment.setParent(&page);
    segment.setIncludePos({100, 200});
    segment.setIncludedRotation(90);
    barcode.setAbsolutePos(10, 20);
    const auto position = [&] {
        barcode.positionInPage(&segment, nullptr);
        return std::pair(barcode.getNativeAbsX(), barcode.getNativeAbsY());
    };

    barcode.setRefCoordinateSystem(1);
    EXPECT_EQ(position(), std::pair(10.f, 20.f));
    barcode.setRefCoordinateSystem(0);
    EXPECT_EQ(position(), std::pair(80.f, 210.f));

    woxResOverlay overlay;
    overlay.setResolution(480);
    overlay.setParent(&page);
    overlay.setIncludePos({1000, 1000});
    overlay.setIncludedRotation(180);
    segment.setParent(&overlay);
    EXPECT_EQ(position(), std::pair(960.f, 895.f));

    woxIPSLPDPage lineDataPage{theIni()};
    lineDataPage.setResolution(240);
    overlay.setParent(&lineDataPage);
    EXPECT_EQ(position(), std::pair(960.f, 895.f));
}

TEST_F(Barcode, BindsItsOwnFonts) {
    test::StubResourceSource::install();
    barcode.addMappedRes(std::make_unique<woxMappedRes>(1, woxRes::ResType::Font, "NOFONT"));
    barcode.addMappedRes(std::make_unique<woxMappedRes>(5, woxRes::ResType::Font, "X0H210AC"));
    barcode.bindMappedRes(theIni());

    EXPECT_EQ(barcode.getMappedRes(1)->getMappedRes(), nullptr);
    ASSERT_NE(barcode.getMappedRes(5)->getMappedRes(), nullptr);
    EXPECT_STREQ(barcode.getMappedRes(5)->getMappedRes()->getName(), "X0H210AC");
    EXPECT_EQ(barcode.getMappedRes(2), nullptr);
}

}  // namespace
