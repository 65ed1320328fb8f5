#pragma once

#include <optional>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferStream.h"
#include "deplibs/wox/libimage/Kit/CxImage.h"

/// Reads the block of a library bitmap from memory, rows in their stored order. The parameters can ask for palette
/// or CMYK rows as RGB. Data that falls short raises TIL055.
class woxImgDIBDecoder final : public woxImgDecoder {
public:
    /// Reads the header. The data must outlive the decoder.
    explicit woxImgDIBDecoder(woxByteSpan data);
    /// The data describes itself, so the description is not used.
    woxImgDIBDecoder(const _woxImgInfo&, woxByteSpan data) : woxImgDIBDecoder(data) {}
    /// Both always raise TIL026.
    explicit woxImgDIBDecoder(const char* path);
    explicit woxImgDIBDecoder(int fileDescriptor) : woxImgDecoder(fileDescriptor) {}

    static bool isDIB(woxByteSpan data);

    woxImgDecoderKind getType() const override { return woxImgDecoderKind::Dib; }
    const char* getTypeString() const override { return "DIB Image Decoder"; }

    void initialize() override {}
    void finalize() override {}
    void reset() override;

    void readHeader() override;
    void chkDecodable() override {}
    void decode(const woxImgParams* parameters) override;
    woxImgRowStatus readNextLine(std::span<uint8_t> row) override;
    /// The next row where it is stored, without a copy, or the empty span past the last row. It is what
    /// `readNextLine` delivers only of rows of 8 bits or more that are not made RGB.
    woxByteSpan takeStoredLine();
    /// All rows where they are stored, without a copy, when decoding with `parameters` would deliver them unchanged:
    /// rows of more than 8 bits that are not made RGB. Null otherwise.
    std::optional<wox::kit::Raster> storedRows(const woxImgParams* parameters);
    size_t getScanLineSize() override;
    int getDecodeBPS() override;
    /// The rows, without header and palette.
    woxBytes getEncodedData() override;

    int getPageCount() override { return 1; }
    bool doesPageExist(int page) override { return page == 0; }
    void setPageNumber(int page) override;

    // These raise TIL026.
    _woxImgBandData getEncodedBandData() override;
    woxBytes getEncodedTileData(int tile) override;
    void decodeTileImage(const woxImgParams* parameters, int tile) override;

private:
    bool expandsPalette() const;
    bool convertsCmyk() const;
    size_t storedRowSize() const;
    woxByteSpan take(size_t count);
    woxByteSpan allRows();
    [[noreturn]] void throwShortData(size_t expected) const;

    woxImgBufferStream stream_{""};
    int nextLine_ = 0;
};
