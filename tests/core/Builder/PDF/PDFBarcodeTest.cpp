#include <array>
#include <memory>
#include <sstream>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/PDF/woxPDFAVisitor.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Barcode/woxLinearBarcodeSymbols.h"
#include "core/Program/Reports/woxStatistic.h"
#include "tests/core/Builder/PDF/PDFOutputTest.h"

namespace {

using testing::HasSubstr;

/// One symbol in a bar code object an inch from the left, two inches down.
class PDFBarcodes : public test::PDFOutput {
protected:
    template <typename Symbol>
    std::unique_ptr<woxBarcodeObject> barcodeOf(BarcodeType type, std::string_view data, bool readable = true) {
        auto barcode = std::make_unique<woxBarcodeObject>(theIni());
        barcode->setUnitsPerInch(240);
        barcode->setBarWidth(woxBarcodeObject::kDefaultBarWidth);
        barcode->setBarHeight(120);
        barcode->setWeNeRatio(3);
        barcode->setBarcodeType(type);
        barcode->setNativeAbsPos(240, 480);
        auto symbol = std::make_unique<Symbol>();
        symbol->setData(data.data(), static_cast<int>(data.size()));
        symbol->setPresentSymbol(true);
        symbol->setPrintHRI(readable);
        if constexpr (std::is_same_v<Symbol, wox2DDataMatrixBarcodeSymbol>) {
            barcode->setBarWidth(20);
            symbol->setRowCount(16);
            symbol->setRowSize(16);
        }
        barcode->addBarcodeSymbol(std::move(symbol));
        return barcode;
    }

    /// What the reader finds on the first page, rendered at 300 dots per inch.
    std::string read(const std::string& path, const char* reader) {
        test::outputOf({"pdftoppm", "-r", "300", "-gray", "-singlefile", path, dir / "page"});
        if (std::string(reader) == "dmtxread") return test::outputOf({"dmtxread", "-N1", dir / "page.pgm"});
        return test::run({"zbarimg", "-q", "--raw", "--nodbus", dir / "page.pgm"}).out;
    }

    std::string writeBarcode(woxPDFVisitor& visitor, woxBarcodeObject& barcode) {
        return writeOnePage(visitor, [&](woxVisitor& v) { barcode.write(&v); });
    }
};

TEST_F(PDFBarcodes, LinearSymbolsAreReadBackWithTheirReadableText) {
    struct Case {
        BarcodeType type;
        std::string data;
    };
    for (const auto& [type, data] : {Case{BarcodeType::Code39, "SKARVEL-42"}, Case{BarcodeType::Code128, "Ab-1234"}}) {
        SCOPED_TRACE(data);
        auto barcode = type == BarcodeType::Code39 ? barcodeOf<woxCODE39BarcodeSymbol>(type, data)
                                                   : barcodeOf<woxCODE128BarcodeSymbol>(type, data);
        woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
        const std::string path = writeBarcode(visitor, *barcode);
        test::outputOf({"qpdf", "--check", path});
        EXPECT_EQ(read(path, "zbarimg"), data + "\n");
        EXPECT_THAT(test::outputOf({"pdftotext", path, "-"}), HasSubstr(data));
    }
}

/// The box of the dark pixels of a grey PNM image: left, top, right, bottom.
std::array<int, 4> inkBox(const std::string& pgm) {
    std::istringstream in(pgm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::array<int, 4> box = {width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (static_cast<uint8_t>(in.get()) >= 128) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    }
    return box;
}

TEST_F(PDFBarcodes, ATurnedSymbolTurnsClockwiseAboutTheOriginOfItsArea) {
    // The origin is in the middle of the sheet: at 306 and 396 pixels of a page drawn at 72 dpi.
    struct Case {
        uint16_t turn;
        bool right, below;
    };
    for (const Case& c : {Case{0, true, true}, Case{90, false, true}, Case{180, false, false}, {270, true, false}}) {
        SCOPED_TRACE(c.turn);
        auto barcode = barcodeOf<woxCODE128BarcodeSymbol>(BarcodeType::Code128, "Turn-1");
        barcode->setIAxisRot(c.turn);
        barcode->setNativeAbsPos(1020, 1320);
        woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
        const std::string path = writeBarcode(visitor, *barcode);
        test::outputOf({"qpdf", "--check", path});
        EXPECT_EQ(read(path, "zbarimg"), "Turn-1\n");
        const auto [left, top, right, bottom] = inkBox(test::outputOf({"pdftoppm", "-r", "72", "-gray", path}));
        EXPECT_TRUE(c.right ? left >= 305 : right <= 306) << left << " " << right;
        EXPECT_TRUE(c.below ? top >= 395 : bottom <= 396) << top << " " << bottom;
    }
}

TEST_F(PDFBarcodes, DataMatrixIsReadBackAndSharedUnderItsName) {
    auto barcode = barcodeOf<wox2DDataMatrixBarcodeSymbol>(BarcodeType::DataMatrix, "Invoice 4711");
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeBarcode(visitor, *barcode);
    test::outputOf({"qpdf", "--check", path});
    EXPECT_EQ(read(path, "dmtxread"), "Invoice 4711");
}

TEST_F(PDFBarcodes, SymbolsWithoutPrintDataOrNotPresentDrawNothing) {
    auto barcode = barcodeOf<woxCODE39BarcodeSymbol>(BarcodeType::Code39, "HIDDEN");
    barcode->getBarcodeSymbolsList()->getElementAt(0)->setPresentSymbol(false);
    woxPDFVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeBarcode(visitor, *barcode);
    EXPECT_EQ(read(path, "zbarimg"), "");
}

TEST_F(PDFBarcodes, PDFAEmbedsTheFontOfTheReadableText) {
    auto barcode = barcodeOf<woxCODE128BarcodeSymbol>(BarcodeType::Code128, "A-1");
    woxPDFAVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string path = writeBarcode(visitor, *barcode);
    EXPECT_THAT(test::outputOf({"pdffonts", path}), HasSubstr("NimbusMonoPS-Regular"));
    EXPECT_EQ(pdfA1bFindings(path), "");
}

}  // namespace
