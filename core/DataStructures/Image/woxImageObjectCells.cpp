#include <algorithm>
#include <new>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxBitRuns.h"
#include "core/DataStructures/Image/woxImageObject.h"

namespace {

bool coversPixels(tagSIZE size) {
    return size.cx > 0 && size.cy > 0;
}

long wholePixels(float position) {
    return saturatingCast<int32_t>(position);
}

long farEdge(float position, long cellExtent, long fillExtent) {
    return static_cast<uint16_t>(wholePixels(position)) + std::max(cellExtent, fillExtent);
}

}  // namespace

void woxImageObject::addCell(std::unique_ptr<woxCell> cell) {
    if (!cell) return;
    cell->setUnitsPerInch(getUnitsPerInch());
    cell->setScaleFactor(scaleFactor_);
    addToOwningList(cells_, std::move(cell));
}

void woxImageObject::removeAllCells() {
    if (cells_) cells_->removeAll();
}

void woxImageObject::processCells() {
    cellsProcessed_ = true;
    if (isIocaImage() || isGocaImage()) {
        if (size_.cx != 0 && size_.cy != 0) fullSize_ = size_;
        return;
    }
    if (getCellCount() == 0) return;

    const bool fillsCells = simple_ || settings_.isCustomer(switches::kCells);
    tagSIZE extent;
    int number = 0;
    for (woxCell* cell : *cells_) {
        ++number;
        if (!cell) continue;
        if (fillsCells && !cell->isDataFilled()) cell->fillData(settings_, getImgName());
        const tagSIZE fill = cell->getFillRectSize();
        if (coversPixels(fill)) {
            extent.cx = std::max(extent.cx, farEdge(cell->getAbsoluteXPos(), cell->getCellSize().cx, fill.cx));
            extent.cy = std::max(extent.cy, farEdge(cell->getAbsoluteYPos(), cell->getCellSize().cy, fill.cy));
        } else {
            printUnlessQuiet("Warning! Cell (%d) of image (%s) has Zero fill size (W=%ld,H=%ld), Skipping the cell\n",
                             number, name_.orElse(""), fill.cx, fill.cy);
        }
    }
    if (coversPixels(extent)) {
        setFullImageSize(extent.cx, extent.cy);
    } else {
        setSuppress(true);
    }
}

void woxImageObject::mergeCells() {
    if (getCellCount() == 0) return;
    createImageBuffer();
    for (const woxCell* cell : *cells_) {
        if (!cell || !coversPixels(cell->getFillRectSize())) continue;
        cell->hasToBeTiled() ? copyCellTiledToImg(*cell) : copyCellToImg(*cell);
    }
}

size_t woxImageObject::createImageBuffer() {
    const auto length = checkedProduct<size_t>(bytesPerRow(std::max(fullSize_.cx, 0L), 1), std::max(fullSize_.cy, 0L));
    if (!length) throw std::bad_alloc();
    input_.bytes.assign(*length, 0);
    return *length;
}

void woxImageObject::copyCellToImg(const woxCell& cell, long x, long y, long width, long height) {
    const tagSIZE whole = cell.getCellSize();
    const tagSIZE part{width == 0 ? whole.cx : std::min(width, whole.cx),
                       height == 0 ? whole.cy : std::min(height, whole.cy)};
    if (!coversPixels(part)) return;
    warnIfDataEndsBefore(cell, (part.cy - 1) * whole.cx + part.cx);
    copyRowsToImg(cell.getCellData(), part, whole.cx, part.cy, x == -1 ? wholePixels(cell.getAbsoluteXPos()) : x,
                  y == -1 ? wholePixels(cell.getAbsoluteYPos()) : y);
}

void woxImageObject::copyCellTiledToImg(const woxCell& cell) {
    const tagSIZE tile = cell.getCellSize();
    const tagSIZE fill = cell.getFillRectSize();
    if (!coversPixels(tile) || !coversPixels(fill)) return;

    const long bandRows = std::min(tile.cy, fill.cy);
    const auto rowBits = static_cast<long>(bytesPerRow(fill.cx, 1) * 8);
    warnIfDataEndsBefore(cell, (bandRows - 1) * tile.cx + std::min(tile.cx, fill.cx));
    woxBytes band(rowBits / 8 * bandRows);
    for (long y = 0; y < bandRows; ++y) {
        for (long x = 0; x < fill.cx; x += tile.cx) {
            copyBitRun(band, y * rowBits + x, cell.getCellData(), y * tile.cx, std::min(tile.cx, fill.cx - x));
        }
    }
    copyRowsToImg(band, fill, rowBits, bandRows, wholePixels(cell.getAbsoluteXPos()),
                  wholePixels(cell.getAbsoluteYPos()));
}

/// Covers `size` pixels at (x, y) with `rowCount` rows that begin `rowBits` apart, over and over.
void woxImageObject::copyRowsToImg(woxByteSpan rows, tagSIZE size, long rowBits, long rowCount, long x, long y) {
    const auto rowLength = static_cast<long>(bytesPerRow(std::max(fullSize_.cx, 0L), 1));
    const long height = rowLength > 0 ? std::ssize(input_.bytes) / rowLength : 0;
    const long left = std::max(x, 0L);
    const long top = std::max(y, 0L);
    const long right = std::min(x + size.cx, rowLength * 8);
    const long bottom = std::min(y + size.cy, height);
    if (right - left != size.cx || bottom - top != size.cy) {
        logLine(LogFlag::Detail, "Warning! Image Data out of index for image \"%s\"", name_.orElse(""));
    }
    if (right <= left) return;

    for (long row = top; row < bottom; ++row) {
        const long sourceBit = (row - y) % rowCount * rowBits + (left - x);
        copyBitRun(input_.bytes, row * rowLength * 8 + left, rows, sourceBit, right - left);
    }
}

void woxImageObject::byteAlignImageBuffer() {
    const woxCell* cell = cells_ ? cells_->getElementAt(0) : nullptr;
    if (cell && coversPixels(fullSize_))
        copyRowsToImg(cell->getCellData(), fullSize_, fullSize_.cx, fullSize_.cy, 0, 0);
}

uint8_t woxImageObject::getCellImageByte(const woxCell& cell, int row, int bitOffset, int rowBits) const {
    const int64_t position = bitOffset + int64_t{row} * rowBits;
    warnIfDataEndsBefore(cell, position + 8);
    return byteAtBit(cell.getCellData(), position);
}

void woxImageObject::warnIfDataEndsBefore(const woxCell& cell, int64_t bitCount) const {
    if (cell.getCellData().empty()) {
        logLine(LogFlag::Detail, "Warning! Insufficient cell image data. Name: %s", name_.orElse(""));
    } else if (std::ssize(cell.getCellData()) * 8 < bitCount) {
        logLine(LogFlag::Detail, "Warning! Insufficient Cell Image Data. Name: %s", name_.orElse(""));
    }
}

woxByteSpan woxImageObject::getInputImageBuffer() const {
    if (!simple_ || !isPtocaImage()) return input_.bytes;

    if (getCellCount() == 0) {
        logLine(LogFlag::General, "Warning! AFP IM Raster simple image does not have single cell to write");
        return {};
    }
    const woxCell* cell = cells_->getElementAt(0);
    if (!cell) {
        logLine(LogFlag::General, "Warning! AFP IM Raster simple image's first cell is null, skip writing");
        return {};
    }
    return cell->getFillRectData();
}
