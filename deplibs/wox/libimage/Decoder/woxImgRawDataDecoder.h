#pragma once

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferStream.h"

/// Reads uncompressed rows that come without any file format. The caller describes them and keeps them alive.
/// The data is read once: `decode` goes on from where `readNextLine` stands, and nothing rewinds.
class woxImgRawDataDecoder final : public woxImgDecoder {
public:
    woxImgRawDataDecoder(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette = {});
    /// Without a description until `setImgInfo`.
    explicit woxImgRawDataDecoder(woxByteSpan data);
    /// Both always raise TIL026.
    explicit woxImgRawDataDecoder(const char* path);
    explicit woxImgRawDataDecoder(int fileDescriptor);

    /// Takes over size, depth, colours and coding, but neither the image type nor tiles or transparency.
    void setImgInfo(const _woxImgInfo* info);
    _woxImgInfo* getImgInfo() { return info_ ? &*info_ : nullptr; }

    woxImgDecoderKind getType() const override { return woxImgDecoderKind::RawData; }
    const char* getTypeString() const override { return "Raw Image Decoder"; }

    void initialize() override {}
    void finalize() override {}
    void reset() override;
    void readHeader() override {}
    void chkDecodable() override {}

    int getPageCount() override { return 1; }
    bool doesPageExist(int page) override { return page == 0; }
    void setPageNumber(int page) override;

    /// Without a description the depth is -1 and the size 0.
    int getDecodeBPS() override;
    size_t getScanLineSize() override;
    /// Raises TIL055 for a row that the data cannot fill.
    woxImgRowStatus readNextLine(std::span<uint8_t> row) override;
    void decode(const woxImgParams* parameters) override;
    woxBytes getEncodedData() override;

    _woxImgBandData getEncodedBandData() override;
    woxBytes getEncodedTileData(int tile) override;
    void decodeTileImage(const woxImgParams* parameters, int tile) override;

private:
    bool expandsPalette() const;
    void readStoredRow(std::span<uint8_t> row);

    woxImgBufferStream dataStream_{""};
    int lastRow_ = -1;
};
