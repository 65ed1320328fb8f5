#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/libimage/Kit/CxImage.h"

namespace wox::kit {

constexpr int kRgbSize = 3;

/// Between rows of 1, 2, 4 or 8 bits per pixel and rows of one byte per pixel. Padding bits are written as 0.
void unpackIndexes(const uint8_t* packed, int width, int bits, uint8_t* indexes);
void packIndexes(const uint8_t* indexes, int width, int bits, uint8_t* packed);

/// Row `y` of any depth as red, green, blue.
void readRgbRow(const Raster& source, int y, uint8_t* rgb);
/// Row `y` of any depth as grey levels.
void readGrayRow(const Raster& source, int y, uint8_t* gray);

/// The grey level of each palette index.
using GrayLevels = std::array<uint8_t, 256>;

/// Reads the rows of one image as grey levels, working out the grey of each palette entry once.
class GrayRowReader {
public:
    explicit GrayRowReader(const Raster& source);
    void read(int y, uint8_t* gray) const;
    /// Of the palette entries, for indexed images.
    const GrayLevels& levels() const { return levels_; }

private:
    const Raster& source_;
    GrayLevels levels_ = {};
};

/// Sets the bits behind the last pixel of a 1-bit row.
void fillPaddingBits(uint8_t* row, int width, bool withOnes);
/// Keeps the padding bits where they are.
void mirrorRow(uint8_t* row, int width, int bits);

CxImage toRgb(const Raster& source);

}  // namespace wox::kit
