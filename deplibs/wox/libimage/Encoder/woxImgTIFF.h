#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/General/woxImgImage.h"

/// Where the coded strips of any number of pages wait: memory up to a budget, then one nameless temporary file, so
/// that a long run of pages holds no more than the budget. Its file operations raise TIL018, TIL039 and TIL007.
class woxImgTIFFSpool {
public:
    static constexpr uint64_t kMemoryBudget = uint64_t{8} << 20;

    explicit woxImgTIFFSpool(uint64_t memoryBudget = kMemoryBudget) : memoryLeft_(memoryBudget) {}

    /// Whether `size` more bytes may stay in memory; if so they are counted against the budget.
    bool takeMemory(uint64_t size);
    /// Gives the offset of the data in the file.
    uint64_t append(woxByteSpan data);
    void read(uint64_t offset, std::span<uint8_t> data);

private:
    woxFileHandle file_;
    uint64_t length_ = 0;
    uint64_t memoryLeft_;
};

/// A piece of a page's coded data: in `data`, or in `spool` at `offset`.
struct _woxImgTIFFStrip {
    woxBytes data;
    std::shared_ptr<woxImgTIFFSpool> spool;
    uint64_t offset = 0;
    uint64_t length = 0;
};

/// A coded page that waits for its TIFF file to be assembled.
class woxImgTIFF final : public woxImgImage {
public:
    using ColorMap = std::vector<uint16_t>;

    woxImgTIFF() : woxImgImage("TIFF") {}

    /// Each takes as many entries as the colour table size says.
    void setRed(std::span<const uint16_t> values) { red_ = copyMap(values); }
    void setGreen(std::span<const uint16_t> values) { green_ = copyMap(values); }
    void setBlue(std::span<const uint16_t> values) { blue_ = copyMap(values); }
    const ColorMap& getRed() const { return red_; }
    const ColorMap& getGreen() const { return green_; }
    const ColorMap& getBlue() const { return blue_; }

    void setJPEGTableData(woxByteSpan tables) { jpegTables_.assign(tables.begin(), tables.end()); }
    woxByteSpan getJPEGTableData() const { return jpegTables_; }

    void setRowsPerStrip(int rows) { rowsPerStrip_ = rows; }
    int getRowsPerStrip() const { return rowsPerStrip_; }
    void setPlanarConfiguration(uint16_t configuration) { planarConfiguration_ = configuration; }
    uint16_t getPlanarConfiguration() const { return planarConfiguration_; }
    void setScanLineSize(int size) { scanLineSize_ = size; }
    int getScanLineSize() const { return scanLineSize_; }
    void setPredictor(int predictor) { predictor_ = predictor; }
    int getPredictor() const { return predictor_; }

    /// Keeps a copy of the data with `spool`: in its file when the library is to use temporary files or the spool's
    /// memory is spent, else in memory. False for no data.
    bool addStripData(woxByteSpan data, const std::shared_ptr<woxImgTIFFSpool>& spool);
    int getStripCount() const { return static_cast<int>(strips_.size()); }
    uint64_t getEncodedDataLength() const;
    /// All strips joined.
    woxBytes getEncodedData() const;

private:
    ColorMap copyMap(std::span<const uint16_t> values) const;

    ColorMap red_;
    ColorMap green_;
    ColorMap blue_;
    woxBytes jpegTables_;
    int rowsPerStrip_ = 0;
    uint16_t planarConfiguration_ = 0;
    int scanLineSize_ = 0;
    int predictor_ = 0;
    std::vector<_woxImgTIFFStrip> strips_;
};
