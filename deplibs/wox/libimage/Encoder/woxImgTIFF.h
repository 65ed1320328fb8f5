#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/General/woxImgImage.h"

/// What the directory of a coded page says, kept until its TIFF file is assembled.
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

    void setPredictor(int predictor) { predictor_ = predictor; }
    int getPredictor() const { return predictor_; }

    /// The bytes that the description takes in memory.
    uint64_t footprint() const;
    /// The description as bytes, which `fromRecord` reads back.
    woxBytes toRecord() const;
    /// Gives nothing when `record` holds no whole description.
    static std::unique_ptr<woxImgTIFF> fromRecord(woxByteSpan record);

private:
    ColorMap copyMap(std::span<const uint16_t> values) const;

    ColorMap red_;
    ColorMap green_;
    ColorMap blue_;
    woxBytes jpegTables_;
    int predictor_ = 0;
};

/// Where coded pages wait for their file: descriptions and data in memory up to a budget, then, from the first page
/// that does not fit on, in one nameless temporary file, so that a run of any length holds no more than the budget.
/// Its file operations raise TIL018, TIL039 and TIL007.
class woxImgTIFFSpool {
public:
    static constexpr uint64_t kMemoryBudget = uint64_t{8} << 20;

    explicit woxImgTIFFSpool(uint64_t memoryBudget = kMemoryBudget) : memoryLeft_(memoryBudget) {}

    /// Keeps the page after those kept before. Nothing stays in memory when the library is to use temporary files.
    void keep(std::unique_ptr<woxImgTIFF> page, woxBytes data);
    uint64_t pageCount() const { return pages_.size() + filedPages_; }
    /// Hands each page with its data to `use`, in the order they were kept.
    void forEach(const std::function<void(const woxImgTIFF&, woxByteSpan)>& use);

private:
    struct KeptPage {
        std::unique_ptr<woxImgTIFF> description;
        woxBytes data;
    };
    /// What precedes each page in the file.
    struct RecordHead {
        uint64_t descriptionLength;
        uint64_t dataLength;
    };

    bool takeMemory(uint64_t size);
    void append(woxByteSpan data);
    void read(uint64_t offset, std::span<uint8_t> data);

    std::vector<KeptPage> pages_;
    uint64_t filedPages_ = 0;
    woxFileHandle file_;
    uint64_t length_ = 0;
    uint64_t memoryLeft_;
};
