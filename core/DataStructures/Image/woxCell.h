#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Image/woxImageData.h"
#include "core/DataStructures/Image/woxImageHandle.h"
#include "core/DataStructures/Image/woxMappingOption.h"

class woxIni;

/// A rectangle of an IM image: one bit per pixel, 1 for black, optionally repeated over a larger fill rectangle.
///
/// The rows of the cell data follow each other bit by bit. Filling makes the fill rectangle data of them, whose rows
/// are whole bytes.
class woxCell : public woxGraphicObject {
public:
    woxCell() = default;
    woxCell(_woxFloatPoint position, tagSIZE cellSize, woxByteSpan data);
    /// Of the base it takes only position and units. The DIB buffer and the handle stay with the source.
    woxCell(const woxCell& source);
    woxCell& operator=(const woxCell&) = delete;

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override { setInAbsPosition(true); }
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::Cell; }

    /// Forgets sizes, data, reference cell and name, so that a parser can collect the next cell.
    void clear();

    _woxFloatPoint getAbsPos() const { return cellPos_; }
    void setAbsPos(_woxFloatPoint position) { cellPos_ = position; }
    uint16_t getScaleFactor() const { return scaleFactor_; }
    void setScaleFactor(uint16_t factor) { scaleFactor_ = factor; }
    woxMappingOption getImageMapOption() const { return mapOption_; }
    void setImageMapOption(woxMappingOption option) { mapOption_ = option; }
    const char* getUniqueImgName() const { return uniqueName_.get(); }
    void setUniqueImgName(const char* name) { uniqueName_ = name; }

    // The cell

    tagSIZE getCellSize() const { return cellSize_; }
    void setCellSize(tagSIZE size) { cellSize_ = size; }
    void setCellSize(long width, long height) { cellSize_ = {width, height}; }
    woxByteSpan getCellData() const { return data_; }
    size_t getDataLength() const { return data_.size(); }
    void setData(woxBytes data) { data_ = std::move(data); }
    void setCellData(woxByteSpan data) { data_ = woxBytes(data.begin(), data.end()); }

    /// The rows and the bytes per row: of the cell data, and after tiling of the fill rectangle data.
    uint16_t getScanLineCount() const { return scanLineCount_; }
    uint16_t getScanLineWidth() const { return scanLineWidth_; }
    void setScanLineCount(uint16_t rows) { scanLineCount_ = rows; }
    void setScanLineWidth(uint16_t bytes) { scanLineWidth_ = bytes; }

    // The fill rectangle

    tagSIZE getFillRectSize() const { return fillSize_; }
    uint16_t getFillRectWidth() const { return static_cast<uint16_t>(fillSize_.cx); }
    uint16_t getFillRectHeight() const { return static_cast<uint16_t>(fillSize_.cy); }
    void setFillRectSize(tagSIZE size) { fillSize_ = size; }
    void setFillRectSize(long width, long height) { fillSize_ = {width, height}; }
    void setFillRectWidth(long width) { fillSize_.cx = width; }
    void setFillRectHeight(long height) { fillSize_.cy = height; }
    /// The reference cell's when that was filled in this one's place.
    woxByteSpan getFillRectData() const { return sharesFill_ ? refCell_->getFillRectData() : woxByteSpan(fillData_); }
    size_t getFillRectDataLength() const { return getFillRectData().size(); }
    void setFillRectData(woxBytes data);
    bool isDataFilled() const { return dataFilled_; }
    void setDataFilled(bool filled) { dataFilled_ = filled; }

    /// An equal cell, which the resource registry owns.
    woxCell* getRefCell() const { return refCell_; }
    void setRefCell(woxCell* cell);

    bool hasToBeTiled() const { return fillSize_.cx != 0 && fillSize_.cy != 0 && fillSize_ != cellSize_; }
    /// Fills the cell, or shares the reference cell's result if the configuration asks that for this image.
    void fillData(const woxIni& settings, const char* imageName);
    /// A cell without data, or without width, stays unfilled.
    void createFillRectAndTileCellData();
    /// Widens the cell to whole bytes, and makes it its own fill rectangle.
    void adjustData();

    // For the outputs

    /// Encodes the fill rectangle or the cell as G4 or Flate, once. The output image stays empty when down-sampling
    /// has made it grey. Raises E013.
    void createOPImageForPDF(const woxIni& settings, bool useFillRect);
    woxByteSpan getOPImageBuffer() const { return output_.bytes; }
    size_t getOPImageLength() const { return output_.bytes.size(); }
    void setOPImageBuffer(woxBytes data) { output_.bytes = std::move(data); }
    _woxImgInfo* getOPImgInfo() const { return output_.info.get(); }
    void setOPImgInfo(const _woxImgInfo* info) { output_.info.setNormalized(info); }

    tagSIZE getDIBSize() const { return dibSize_; }
    void setDIBSize(tagSIZE size) { dibSize_ = size; }
    woxByteSpan getDIBBuffer() const { return dib_; }
    size_t getDIBLength() const { return dib_.size(); }
    void setDIBBuffer(woxBytes data) { dib_ = std::move(data); }

    woxImageHandle* getHandle() const { return handle_.get(); }
    void setHandle(std::unique_ptr<woxImageHandle> handle) { handle_ = std::move(handle); }

private:
    void tileOverFillRect();

    _woxFloatPoint cellPos_;
    tagSIZE cellSize_;
    tagSIZE fillSize_;
    tagSIZE dibSize_;
    woxBytes data_;
    woxBytes fillData_;
    woxBytes dib_;
    woxImageData output_;
    std::unique_ptr<woxImageHandle> handle_;
    woxCell* refCell_ = nullptr;
    woxNullableText uniqueName_;
    uint16_t scanLineCount_ = 0;
    uint16_t scanLineWidth_ = 0;
    uint16_t scaleFactor_ = 1;
    woxMappingOption mapOption_ = woxMappingOption::Position;
    bool dataFilled_ = false;
    bool sharesFill_ = false;
};
