#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

class BeginImImageObject : public MarkerField {
public:
    explicit BeginImImageObject(const char* name);
};

class EndImImageObject : public MarkerField {
public:
    explicit EndImImageObject(const char* name);
};

class ImImageOutputControl : public StructuredField {
public:
    ImImageOutputControl(uint16_t xPosition, uint16_t yPosition, uint16_t xRotation, uint16_t yRotation, uint16_t xMap,
                         uint16_t yMap);
    void setXPosition(uint16_t value) { xPosition_ = value; }
    uint16_t getXPosition() const { return xPosition_; }
    void setYPosition(uint16_t value) { yPosition_ = value; }
    uint16_t getYPosition() const { return yPosition_; }
    void setXRotation(uint16_t value) { xRotation_ = value; }
    uint16_t getXRotation() const { return xRotation_; }
    void setYRotation(uint16_t value) { yRotation_ = value; }
    uint16_t getYRotation() const { return yRotation_; }
    void setXMap(uint16_t value) { xMap_ = value; }
    uint16_t getXMap() const { return xMap_; }
    void setYMap(uint16_t value) { yMap_ = value; }
    uint16_t getYMap() const { return yMap_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t xPosition_, yPosition_, xRotation_, yRotation_, xMap_, yMap_;
};

class ImImageInputDescriptor : public Descriptor {
public:
    ImImageInputDescriptor(const Measures& measures, uint16_t xCellSize, uint16_t yCellSize, uint16_t color);
    void setXCSizeD(uint16_t value) { xCellSize_ = value; }
    uint16_t getXCSizeD() const { return xCellSize_; }
    void setYCSizeD(uint16_t value) { yCellSize_ = value; }
    uint16_t getYCSizeD() const { return yCellSize_; }
    void setColor(uint16_t value) { color_ = value; }
    uint16_t getColor() const { return color_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t xCellSize_, yCellSize_, color_;
};

/// Where a cell lies, how large it is, and the rectangle that it is repeated over.
class CellGeometry {
public:
    CellGeometry(uint16_t xOffset, uint16_t yOffset, uint16_t xSize, uint16_t ySize, uint16_t xFill, uint16_t yFill)
        : xOffset_(xOffset), yOffset_(yOffset), xSize_(xSize), ySize_(ySize), xFill_(xFill), yFill_(yFill) {}
    void setXCOset(uint16_t value) { xOffset_ = value; }
    uint16_t getXCOset() const { return xOffset_; }
    void setYCOset(uint16_t value) { yOffset_ = value; }
    uint16_t getYCOset() const { return yOffset_; }
    void setXCSize(uint16_t value) { xSize_ = value; }
    uint16_t getXCSize() const { return xSize_; }
    void setYCSize(uint16_t value) { ySize_ = value; }
    uint16_t getYCSize() const { return ySize_; }
    void setXFilSize(uint16_t value) { xFill_ = value; }
    uint16_t getXFilSize() const { return xFill_; }
    void setYFilSize(uint16_t value) { yFill_ = value; }
    uint16_t getYFilSize() const { return yFill_; }

protected:
    uint16_t xOffset_, yOffset_, xSize_, ySize_, xFill_, yFill_;
};

class ImImageCellPosition : public StructuredField, public CellGeometry {
public:
    explicit ImImageCellPosition(const CellGeometry& cell);

private:
    void encode(ByteWriter& out) override;
};

class ImImageRasterData : public SplitDataField {
public:
    explicit ImImageRasterData(woxByteSpan data = {});

private:
    void encodePiece(ByteWriter& out, woxByteSpan piece) override;
};

/// The position field and the raster data of one cell.
class ImImageCell : public Writable, public CellGeometry {
public:
    explicit ImImageCell(const CellGeometry& cell) : CellGeometry(cell) {}

    void addImImageCellPosition() { fields_.add(make<ImImageCellPosition>(*this)); }
    void addRasterData(woxByteSpan data) { fields_.add(make<ImImageRasterData>(data)); }
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    Children fields_;
};

}  // namespace wox::afp
