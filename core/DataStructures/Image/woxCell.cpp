#include "core/DataStructures/Image/woxCell.h"

#include <algorithm>
#include <span>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Image/woxBitRuns.h"
#include "core/DataStructures/Image/woxImageEncoding.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"

woxCell::woxCell(_woxFloatPoint position, tagSIZE cellSize, woxByteSpan data)
    : woxGraphicObject(position.x, position.y), cellSize_(cellSize), data_(data.begin(), data.end()) {
    if (cellSize.cx <= 0) return;
    scanLineCount_ = static_cast<uint16_t>(data.size() * 8 / cellSize.cx);
    scanLineWidth_ = static_cast<uint16_t>(cellSize.cx / 8);
}

woxCell::woxCell(const woxCell& source)
    : woxGraphicObject(source.getAbsoluteXPos(), source.getAbsoluteYPos()),
      cellPos_(source.cellPos_),
      cellSize_(source.cellSize_),
      fillSize_(source.fillSize_),
      dibSize_(source.dibSize_),
      data_(source.data_),
      fillData_(source.fillData_),
      output_(source.output_),
      refCell_(source.refCell_),
      uniqueName_(source.uniqueName_),
      scanLineCount_(source.scanLineCount_),
      scanLineWidth_(source.scanLineWidth_),
      scaleFactor_(source.scaleFactor_),
      mapOption_(source.mapOption_),
      dataFilled_(source.dataFilled_),
      sharesFill_(source.sharesFill_) {
    setUnitsPerInch(source.getUnitsPerInch());
}

void woxCell::write(woxVisitor* visitor) {
    visitor->writeCellObject(this);
}

void woxCell::clear() {
    dataFilled_ = false;
    cellSize_ = fillSize_ = {};
    data_.clear();
    fillData_.clear();
    scanLineCount_ = scanLineWidth_ = 0;
    scaleFactor_ = 1;
    setRefCell(nullptr);
    uniqueName_.reset();
}

void woxCell::setFillRectData(woxBytes data) {
    fillData_ = std::move(data);
    sharesFill_ = false;
}

void woxCell::setRefCell(woxCell* cell) {
    refCell_ = cell;
    sharesFill_ = false;
}

void woxCell::fillData(const woxIni& settings, const char* imageName) {
    const bool shares =
        refCell_ && refCell_ != this && settings.isCustomer(switches::kKorvane) && settings.isInPKEYParam(imageName);
    if (!shares) return createFillRectAndTileCellData();

    if (!refCell_->dataFilled_) refCell_->createFillRectAndTileCellData();
    fillSize_ = refCell_->fillSize_;
    scanLineCount_ = refCell_->scanLineCount_;
    scanLineWidth_ = refCell_->scanLineWidth_;
    dataFilled_ = refCell_->dataFilled_;
    sharesFill_ = true;
}

void woxCell::createFillRectAndTileCellData() {
    if (data_.empty() || cellSize_.cx <= 0) return;
    if (hasToBeTiled()) {
        if (scanLineCount_ == 0) return;
        tileOverFillRect();
    } else {
        adjustData();
    }
    dataFilled_ = true;
}

void woxCell::tileOverFillRect() {
    const size_t width = getFillRectWidth();
    const size_t height = getFillRectHeight();
    const size_t rowLength = bytesPerRow(width, 1);
    woxBytes filled(rowLength * height);

    // The rows of the cell data follow each other bit by bit, as they do for `adjustData`, so a tile is as wide as the
    // cell and not as the whole bytes that hold a row of it.
    const size_t bandRows = std::min<size_t>(scanLineCount_, height);
    const auto patternBits = static_cast<size_t>(cellSize_.cx);
    for (size_t y = 0; y < bandRows; ++y) {
        for (size_t x = 0; x < width; x += patternBits) {
            copyBitRun(filled, y * rowLength * 8 + x, data_, y * patternBits, std::min(patternBits, width - x));
        }
    }
    const size_t bandLength = bandRows * rowLength;
    for (size_t offset = bandLength; offset < filled.size(); offset += bandLength) {
        std::copy_n(filled.data(), std::min(bandLength, filled.size() - offset), filled.data() + offset);
    }

    setFillRectData(std::move(filled));
    scanLineWidth_ = static_cast<uint16_t>(rowLength);
    scanLineCount_ = static_cast<uint16_t>(height);
}

void woxCell::adjustData() {
    const size_t width = std::max(cellSize_.cx, 0L);
    const size_t height = std::max(cellSize_.cy, 0L);
    const size_t rowLength = bytesPerRow(width, 1);

    woxBytes rows;
    if (width % 8 == 0) {
        rows = data_;
        rows.resize(std::max(rows.size(), rowLength * height));
    } else {
        rows.resize(rowLength * height);
        for (size_t y = 0; y < height; ++y) copyBitRun(rows, y * rowLength * 8, data_, y * width, width);
        data_ = rows;
        cellSize_.cx = static_cast<long>(rowLength * 8);
    }
    fillSize_ = cellSize_;
    setFillRectData(std::move(rows));
}

void woxCell::createOPImageForPDF(const woxIni& settings, bool useFillRect) {
    if (!output_.bytes.empty()) return;
    const _woxImgInfo rows = useFillRect
                                 ? describeBilevelRows(getFillRectWidth(), getFillRectHeight(), getUnitsPerInch())
                                 : describeBilevelRows(woxImgDIBUtils::getByteAlignedWidth(cellSize_.cx, 1),
                                                       cellSize_.cy, getUnitsPerInch());
    callImageLibrary([&] {
        woxImgDIBPtr halved;
        auto processor = std::make_unique<woxImgProcessor>(&rows, useFillRect ? getFillRectData() : getCellData());
        halved = downSample(settings, *processor, mapOption_, getUniqueImgName(), "cell");
        if (halved) processor = std::make_unique<woxImgProcessor>(halved->block());

        setOPImgInfo(processor->getInfo());
        _woxImgInfo& info = *output_.info;
        if (info.compression != WOXIMG_COMPRESSION::Uncompressed) {
            throwMessage(ErrorId::UnsupportedImageCompression, woxImgProcessor::getCompressionName(info.compression),
                         "Raster Cell");
        }
        if (info.bitsPerPixel != 1) return;

        constexpr WOXIMG_ENCODETYPE kCandidates[] = {WOXIMG_ENCODETYPE::CcittG4, WOXIMG_ENCODETYPE::Flate};
        const size_t count = settings.isIPFBestMatchAlgorithmEnabled() ? std::size(kCandidates) : 1;
        output_.bytes = findBestCompression(*processor, {kCandidates, count}, info);
    });
}
