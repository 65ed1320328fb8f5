#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeImplementor.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

WOX_POOL_SERVICE(wox2DDataMatrixBarcodeImplementor, 2DDataMatrixBarcodeImplementor, DS_DATAMATRIX_IMPLEMENTOR);

namespace {

/// A symbol size. Its data regions stand side by side, each within a border of one module.
struct SymbolSize {
    int rows;
    int columns;
    int regions;
    int dataCodewords;
    int errorCodewords;

    int columnsPerRegion() const { return columns / regions; }
};

constexpr SymbolSize ecc200Attrs[] = {
    {10, 10, 1, 3, 5},   {12, 12, 1, 5, 7},   {14, 14, 1, 8, 10},  {16, 16, 1, 12, 12}, {18, 18, 1, 18, 14},
    {20, 20, 1, 22, 18}, {22, 22, 1, 30, 20}, {24, 24, 1, 36, 24}, {26, 26, 1, 44, 28}, {8, 18, 1, 5, 7},
    {8, 32, 2, 10, 11},  {12, 26, 1, 16, 14}, {12, 36, 2, 22, 18}, {16, 36, 2, 32, 24}, {16, 48, 2, 49, 28},
};
static_assert(std::size(ecc200Attrs) == wox2DDataMatrixBarcodeImplementor::kSizeCount);

constexpr uint8_t kPad = 129;
constexpr uint8_t kFirstDigitPair = 130;
constexpr uint8_t kUpperShift = 235;

struct GaloisField {
    static constexpr int kSize = 256;
    static constexpr int kPrimePolynomial = 301;

    constexpr GaloisField() {
        int value = 1;
        for (int power = 0; power < kSize - 1; ++power) {
            antilog[power] = static_cast<uint8_t>(value);
            log[value] = static_cast<uint8_t>(power);
            value *= 2;
            if (value >= kSize) value ^= kPrimePolynomial;
        }
    }

    uint8_t log[kSize] = {};
    uint8_t antilog[kSize] = {};
};

constexpr GaloisField kField;

const char* nameOf(const woxBarcodeObject& barcode) {
    return barcode.getName() ? barcode.getName() : "None";
}

/// Draws the modules of one symbol.
class SymbolBitmap {
public:
    SymbolBitmap(const woxBarcodeObject& barcode, const SymbolSize& size, const woxDataMatrixPlacement& placement,
                 woxByteSpan codewords)
        : barcode_(barcode),
          size_(size),
          placement_(placement),
          codewords_(codewords),
          modulePixels_(wox2DDataMatrixBarcodeSymbol::modulePixels(barcode.getBarWidth(), barcode.getUnitsPerInch())) {}

    woxBarcodePrint createImageBuffer() const {
        woxBarcodePrint print;
        for (int row = 0; row < size_.rows - 1; ++row) appendRow(print.data, buildImageBuffer(row));
        appendRow(print.data, buildBottomRow());
        print.width = static_cast<float>(rowLength() * 8);
        print.height = static_cast<float>(modulePixels_ * size_.rows);
        return print;
    }

private:
    size_t rowLength() const { return bytesPerRow(modulePixels_ * size_.columns, 1); }

    void appendRow(std::string& bitmap, woxByteSpan pixels) const {
        for (size_t i = 0; i < modulePixels_; ++i) bitmap += asText(pixels);
    }

    woxBytes buildImageBuffer(int row) const {
        woxBytes pixels(rowLength());
        for (int column = 0; column < size_.columns; ++column) {
            if (isDark(row, column)) setCellBits(pixels, column);
        }
        return pixels;
    }

    woxBytes buildBottomRow() const {
        woxBytes pixels(rowLength());
        for (int column = 0; column < size_.columns; ++column) setCellBits(pixels, column);
        return pixels;
    }

    void setCellBits(woxBytes& pixels, int column) const {
        for (size_t x = column * modulePixels_; x < (column + 1) * modulePixels_; ++x) pixels[x / 8] |= 0x80 >> x % 8;
    }

    bool isDark(int row, int column) const {
        const int width = size_.columnsPerRegion();
        const int inRegion = column % width;
        if (row == 0) return column % 2 == 0;
        if (inRegion == 0) return true;
        if (inRegion == width - 1) return row % 2 == 1;
        return getBitValue(placement_.at(row - 1, column / width * (width - 2) + inRegion - 1));
    }

    bool getBitValue(int entry) const {
        if (entry <= woxDataMatrixPlacement::kDark) return entry == woxDataMatrixPlacement::kDark;
        const size_t codeword = entry / 10;
        if (codeword <= codewords_.size()) return codewords_[codeword - 1] & 0x100 >> entry % 10;

        warnLineAndLog(LogFlag::General,
                       "Warning! Mapping Matrix value(%d) exceeeds Codeword length(%zu) for barcode(type=%s, name=%s)",
                       entry, codewords_.size(), barcode_.getTypeAsString(), nameOf(barcode_));
        return false;
    }

    const woxBarcodeObject& barcode_;
    const SymbolSize& size_;
    const woxDataMatrixPlacement& placement_;
    woxByteSpan codewords_;
    size_t modulePixels_;
};

// What a development test shows of the encoder's work

bool wantsDiagnostics(const woxBarcodeObject& barcode) {
    return barcode.settings().isDevTest() && logWants(LogFlag::All);
}

void logCodewords(int index, const woxBarcodeSymbol& symbol, woxByteSpan padded, size_t used) {
    woxLogStream& log = theLog();
    log.logInfo("Barcode index: %d", index);
    log.logInfo("Barcode data: %s len: %d", symbol.getData(), symbol.getDataLength());
    if (used < padded.size()) {
        log.logInfo("Generated data codeword length %zu is less than max data count %zu, so codeword padded with %c",
                    used, padded.size(), kPad);
    }
    for (const char* format : {"%c", "%02X "}) {
        log.logInfo("Generated data codeword (len: %04zu): ", padded.size());
        for (const uint8_t codeword : padded) log.log(format, codeword);
    }
}

woxBytes bmpFileOf(const woxBarcodePrint& print) {
    constexpr int32_t kPixelsPerMetre = 9449;
    constexpr size_t kFileHeaderSize = 14;
    constexpr _woxRGBQuad kPalette[] = {_woxRGBQuad::gray(0xFF), _woxRGBQuad::gray(0)};
    constexpr size_t kPixelOffset = kFileHeaderSize + sizeof(tagBITMAPINFOHEADER) + sizeof kPalette;

    tagBITMAPINFOHEADER header{.biWidth = static_cast<int32_t>(print.width),
                               .biHeight = static_cast<int32_t>(print.height),
                               .biBitCount = 1,
                               .biXPelsPerMeter = kPixelsPerMetre,
                               .biYPelsPerMeter = kPixelsPerMetre};
    const size_t rowLength = bytesPerRow(header.biWidth, 1);
    const size_t paddedLength = (rowLength + 3) / 4 * 4;
    header.biSizeImage = static_cast<uint32_t>(paddedLength * header.biHeight);

    woxBytes file{'B', 'M'};
    for (const size_t field : {kPixelOffset + header.biSizeImage, size_t{0}, kPixelOffset}) {
        appendLittleEndian<4>(file, field);
    }
    appendBytes(file, {reinterpret_cast<const uint8_t*>(&header), sizeof header});
    appendBytes(file, {reinterpret_cast<const uint8_t*>(kPalette), sizeof kPalette});
    for (size_t y = header.biHeight; y-- > 0;) {
        appendBytes(file, asBytes(print.data).subspan(y * rowLength, rowLength));
        file.resize(file.size() + paddedLength - rowLength);
    }
    return file;
}

void dumpBitmap(const woxBarcodeObject& barcode, const woxBarcodePrint& print) {
    theLog().logInfo("Built image (w=%d, h=%d) buffer: %p len: %zu", static_cast<int>(print.width),
                     static_cast<int>(print.height), static_cast<const void*>(print.data.data()), print.data.size());

    const std::string path =
        orEmpty(barcode.settings().getTempPath()) + woxFontUtils::toFileName(nameOf(barcode)) + ".bmp";
    const woxBytes content = bmpFileOf(print);
    woxFileHandle file = createFileNoFollow(path.c_str());
    if (file && std::fwrite(content.data(), content.size(), 1, file.get()) == 1 && std::fclose(file.release()) == 0) {
        theLog().logInfo("Dumped barcode print data to %s file", path.c_str());
    }
}

}  // namespace

woxBarcodeImplementor::Result wox2DDataMatrixBarcodeImplementor::generatePrintData(const woxBarcodeObject* barcode,
                                                                                   woxBarcodeSymbol* symbol,
                                                                                   woxBarcodePrint& print) {
    const auto* matrix = dynamic_cast<const wox2DDataMatrixBarcodeSymbol*>(symbol);
    if (!barcode || !matrix) return kFailed;
    const char* type = barcode->getTypeAsString();

    const int index = getIndex(matrix->getRowCount(), matrix->getRowSize());
    if (index == kSizeCount) {
        warnAndLogAs(LogFlag::General, "Barcode Symbol Size (%dx%d) not supported for %s\n",
                     "Warning! Barcode Symbol Size (%dx%d) not supported for %s", matrix->getRowCount(),
                     matrix->getRowSize(), type);
        return kUnsupportedSize;
    }
    const SymbolSize& size = ecc200Attrs[index];

    woxBytes codewords;
    switch (generateDataCodeword(asBytes(matrix->getDataView()), size.dataCodewords, codewords)) {
    case kEncoded: break;
    case kNothingToEncode:
        warnLineAndLog(LogFlag::General, "Warning! Barcode data is null or empty for barcode(type=%s, name=%s)", type,
                       nameOf(*barcode));
        return kNoData;
    case kDoesNotFit:
        warnLineAndLog(LogFlag::General,
                       "Warning! Generated data codeword length of barcode(type=%s, name=%s, data=%s) exceeds the "
                       "Maximum Data Codeword Length(%d) defined for symbol size (%dx%d)",
                       type, nameOf(*barcode), matrix->getData(), size.dataCodewords, size.rows, size.columns);
        return kFailed;
    }
    const size_t used = codewords.size();
    codewords.resize(size.dataCodewords, kPad);
    if (wantsDiagnostics(*barcode)) logCodewords(index, *matrix, codewords, used);
    reedSolomon(codewords, size.errorCodewords);

    print = SymbolBitmap(*barcode, size, placementOf(index), codewords).createImageBuffer();
    if (wantsDiagnostics(*barcode)) dumpBitmap(*barcode, print);
    return kGenerated;
}

int wox2DDataMatrixBarcodeImplementor::getIndex(int rows, int columns) {
    const auto matches = [=](const SymbolSize& size) { return size.rows == rows && size.columns == columns; };
    return static_cast<int>(std::ranges::find_if(ecc200Attrs, matches) - ecc200Attrs);
}

const woxDataMatrixPlacement& wox2DDataMatrixBarcodeImplementor::placementOf(int index) {
    const SymbolSize& size = ecc200Attrs[index];
    if (!placements_[index]) placements_[index].emplace(size.rows - 2, size.columns - 2 * size.regions);
    return *placements_[index];
}

wox2DDataMatrixBarcodeImplementor::Encodation wox2DDataMatrixBarcodeImplementor::generateDataCodeword(
    woxByteSpan data, size_t capacity, woxBytes& codewords) {
    if (data.empty()) return kNothingToEncode;
    const auto isDigitAt = [&](size_t i) { return i < data.size() && data[i] >= '0' && data[i] <= '9'; };

    codewords.clear();
    for (size_t i = 0; i < data.size(); ++i) {
        if (isDigitAt(i) && isDigitAt(i + 1)) {
            codewords.push_back(static_cast<uint8_t>(kFirstDigitPair + (data[i] - '0') * 10 + (data[i + 1] - '0')));
            ++i;
        } else {
            if (data[i] >= 0x80) codewords.push_back(kUpperShift);
            codewords.push_back(static_cast<uint8_t>(data[i] % 0x80 + 1));
        }
    }
    return codewords.size() <= capacity ? kEncoded : kDoesNotFit;
}

uint8_t wox2DDataMatrixBarcodeImplementor::prod(uint8_t a, uint8_t b) {
    return a && b ? kField.antilog[(kField.log[a] + kField.log[b]) % (GaloisField::kSize - 1)] : 0;
}

void wox2DDataMatrixBarcodeImplementor::reedSolomon(woxBytes& codewords, int errorCount) {
    // Both polynomials have their highest coefficient first.
    woxBytes generator{1};
    for (int power = 1; power <= errorCount; ++power) {
        generator.push_back(0);
        for (int i = power; i > 0; --i) generator[i] ^= prod(generator[i - 1], kField.antilog[power]);
    }

    woxBytes remainder = codewords;
    remainder.resize(codewords.size() + errorCount);
    for (size_t i = 0; i < codewords.size(); ++i) {
        for (int j = 1; j <= errorCount; ++j) remainder[i + j] ^= prod(remainder[i], generator[j]);
    }
    appendBytes(codewords, woxByteSpan(remainder).last(errorCount));
}
