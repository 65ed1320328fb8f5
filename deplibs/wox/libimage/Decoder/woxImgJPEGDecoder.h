#pragma once

#include <memory>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"

/// Decodes one JPEG image through libjpeg, and finds a resolution for it where it states none.
///
/// Construction reads the header. Data that ends early is no failure: the image just ends there. Any other damage
/// raises TIL044, unless libjpeg can go on and the library-wide parameter says to ignore decompression errors.
/// CMYK samples are handed out as stored; the photometric BlackIsZero marks Adobe's inverted form.
class woxImgJPEGDecoder final : public woxImgDecoder {
public:
    explicit woxImgJPEGDecoder(const char* path);
    /// The data must outlive the decoder.
    explicit woxImgJPEGDecoder(woxByteSpan data);
    /// The description is not used.
    woxImgJPEGDecoder(const _woxImgInfo& info, woxByteSpan data);
    /// Always raises TIL026.
    explicit woxImgJPEGDecoder(int fileDescriptor);
    ~woxImgJPEGDecoder() override;

    static bool isJPEG(woxByteSpan data);

    woxImgDecoderKind getType() const override { return woxImgDecoderKind::Jpeg; }
    const char* getTypeString() const override { return "JPEG Decoder"; }

    void initialize() override;
    void finalize() override;
    void reset() override;

    void readHeader() override;
    void chkDecodable() override;
    void decode(const woxImgParams* parameters) override;
    woxImgRowStatus readNextLine(std::span<uint8_t> row) override;
    size_t getScanLineSize() override;
    int getDecodeBPS() override;
    /// Reads one row; 0 when the data ends in it.
    int getWidthFromData() override;
    woxBytes getEncodedData() override;

    int getPageCount() override { return 1; }
    bool doesPageExist(int page) override { return page == 0; }
    void setPageNumber(int) override { pageNumber_ = 0; }

    // These raise TIL026.
    _woxImgBandData getEncodedBandData() override;
    woxBytes getEncodedTileData(int tile) override;
    void decodeTileImage(const woxImgParams* parameters, int tile) override;

private:
    struct Decompressor;

    woxImgJPEGDecoder(woxByteSpan data, const char* createCall);

    void createDecompressor(const char* createCall);
    Decompressor& decompressor() const;
    void startDecompressor();
    void findResolution();
    void takeResolutionFromExif();

    woxByteSpan data_;
    std::unique_ptr<Decompressor> decompressor_;
};
