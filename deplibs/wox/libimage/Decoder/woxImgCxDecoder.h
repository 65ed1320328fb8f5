#pragma once

#include <optional>
#include <string>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Kit/woxKitFormats.h"

/// Decodes BMP, PNG, PCX and GIF through the imaging kit; the frames of a GIF are its pages. Construction decodes
/// the first frame, and whatever the kit refuses raises TIL017.
///
/// `decode` makes the frame's pixels the bitmap without copying them, and a file that the decoder has read itself
/// and that holds one frame is let go with them: once a caller has taken that bitmap (`takeDIB`), decoding again
/// raises TIL048. Another frame is decoded from the file anew.
///
/// `decode` gives a transparent image a mask bitmap of 1 bit per pixel, in which 1 is opaque.
class woxImgCxDecoder final : public woxImgDecoder {
public:
    /// For any type but the four, the format is detected.
    woxImgCxDecoder(const char* path, WOXIMG_IMGTYPE type);
    /// The data must outlive the decoder.
    woxImgCxDecoder(woxByteSpan data, WOXIMG_IMGTYPE type);
    /// Both always raise TIL026.
    woxImgCxDecoder(const _woxImgInfo& info, woxByteSpan data);
    explicit woxImgCxDecoder(int fileDescriptor) : woxImgDecoder(fileDescriptor) {}

    static WOXIMG_IMGTYPE getFormat(const char* path);
    static WOXIMG_IMGTYPE getImgType(woxByteSpan) { return WOXIMG_IMGTYPE::Unknown; }
    static WOXIMG_IMGTYPE getImgLibType(wox::kit::Format format);
    static wox::kit::Format getKitFormat(WOXIMG_IMGTYPE type);
    static WOXIMG_COMPRESSION getImgLibCompression(WOXIMG_IMGTYPE type, wox::kit::GifCoding coding);
    /// The kit's version number.
    static std::string getVersion();

    static bool isGIF(woxByteSpan data);
    static bool isBMP(woxByteSpan data);
    static bool isPCX(woxByteSpan data);
    static bool isPNG(woxByteSpan data);

    woxImgDecoderKind getType() const override { return woxImgDecoderKind::Dib; }
    const char* getTypeString() const override { return "DIB Image Decoder"; }

    void initialize() override {}
    void finalize() override;
    void reset() override { nextLine_ = 0; }

    void readHeader() override;
    void chkDecodable() override;
    void decode(const woxImgParams* parameters) override;
    woxImgRowStatus readNextLine(std::span<uint8_t> row) override;
    size_t getScanLineSize() override;
    int getDecodeBPS() override;
    bool hasMask() override { return maskInfo_.has_value(); }

    int getPageCount() override { return 1; }
    bool doesPageExist(int page) override { return page == 0 || (!data_.empty() && page > 0 && page < pageCount_); }
    void setPageNumber(int page) override;

    // These raise TIL026.
    woxBytes getEncodedData() override;
    _woxImgBandData getEncodedBandData() override;
    woxBytes getEncodedTileData(int tile) override;
    void decodeTileImage(const woxImgParams* parameters, int tile) override;

private:
    void open(woxByteSpan data, WOXIMG_IMGTYPE type);
    void loadFrame(wox::kit::Format format);
    /// Makes the decoded frame's own bitmap `dib_`, described by `header`.
    void adoptFrame(const tagBITMAPINFOHEADER& header);
    _woxImgInfo describe(const wox::kit::Raster& image) const;
    void describeTransparency();
    void decodeTransparency();

    woxBytes fileContent_;
    woxByteSpan data_;
    /// The frame last decoded, until its pixels become the bitmap.
    std::optional<wox::kit::Picture> picture_;
    wox::kit::Format format_ = wox::kit::Format::Unknown;
    int loadedFrame_ = 0;
    int nextLine_ = 0;
};
