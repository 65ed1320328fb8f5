#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Images/ImImageFields.h"
#include "deplibs/wox/libafp/Neutral/Image.h"

namespace wox::afp {

/// An IM image: the bits of the whole picture, or else cells. It is written once.
class ImImage : public Image {
public:
    using Image::Image;

    void setXMap(uint16_t value) { xMap_ = value; }
    uint16_t getXMap() const { return xMap_; }
    void setYMap(uint16_t value) { yMap_ = value; }
    uint16_t getYMap() const { return yMap_; }
    void setXSize(uint16_t value) { xSize_ = value; }
    uint16_t getXSize() const { return xSize_; }
    void setYSize(uint16_t value) { ySize_ = value; }
    uint16_t getYSize() const { return ySize_; }
    void setXCSizeD(uint16_t value) { xCellSize_ = value; }
    uint16_t getXCSizeD() const { return xCellSize_; }
    void setYCSizeD(uint16_t value) { yCellSize_ = value; }
    uint16_t getYCSizeD() const { return yCellSize_; }
    int addCell(woxByteSpan data, const CellGeometry& geometry);

    // Writing calls these. Inserting puts the field in front of the cells.
    int initialize() override;
    void addImImageOutputControl() { children_.add(outputControl()); }
    void insertImImageOutputControl() { children_.insert(outputControl(), 1); }
    void addImImageInputDescriptor() { children_.add(inputDescriptor()); }
    void insertImImageInputDescriptor() { children_.insert(inputDescriptor(), 2); }
    void addImImageRasterData();
    int finalize() override;

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    Ref<Writable> outputControl() const;
    Ref<Writable> inputDescriptor() const;

    uint16_t xMap_ = 0, yMap_ = 0;
    uint16_t xSize_ = 0, ySize_ = 0;
    uint16_t xCellSize_ = 0, yCellSize_ = 0;
};

}  // namespace wox::afp
