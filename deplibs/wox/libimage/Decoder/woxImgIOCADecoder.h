#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"

struct _woxIOCA;
struct _woxImageContent;
struct _woxImageProps;
struct _woxTile;

/// Decodes an IOCA image segment. It has one page, and each of its tiles is a segment:
///
///     while (decoder.hasMoreSegments()) {
///         decoder.readNextSegment();
///         decoder.decode(parameters);
///
/// A failure of the IOCA library raises TIL015 and closes the image. The descriptions stay readable after it, and
/// whatever needs the data raises TIL014.
class woxImgIOCADecoder final : public woxImgDecoder {
public:
    explicit woxImgIOCADecoder(const char* path);
    /// The data must outlive the decoder.
    explicit woxImgIOCADecoder(woxByteSpan data);
    /// Opens nothing: a segment describes itself.
    woxImgIOCADecoder(const _woxImgInfo& info, woxByteSpan data);
    /// Always raises TIL026.
    explicit woxImgIOCADecoder(int fileDescriptor);
    ~woxImgIOCADecoder() override;

    static bool isIOCA(woxByteSpan data);

    woxImgDecoderKind getType() const override { return woxImgDecoderKind::Ioca; }
    const char* getTypeString() const override { return "IOCA Decoder"; }
    void initialize() override;
    void finalize() override;

    int getPageCount() override { return 1; }
    bool doesPageExist(int page) override { return page == 0; }
    void setPageNumber(int) override { pageNumber_ = 0; }

    /// The first call parses the segment and describes its first tile; each later one moves to the next tile.
    void readHeader() override;
    bool hasMoreSegments() override;
    void readNextSegment() override;

    void chkDecodable() override;
    /// With IgnoreDecompressionError, fax data that fails after its first row gives a bitmap of the good rows.
    void decode(const woxImgParams* parameters) override;
    int getDecodeBPS() override;
    /// -1 without a description.
    int getWidthFromData() override;

    /// The first band of the tile. All data is handed out with its first pixel in the most significant bit.
    woxBytes getEncodedData() override;
    _woxImgBandData getEncodedBandData() override;

    bool hasMask() override;
    woxBytes getEncodedMaskData() override;
    void decodeMask(const woxImgParams* parameters) override;

    /// 0: there is no access by rows.
    size_t getScanLineSize() override;
    // These three raise TIL026.
    woxImgRowStatus readNextLine(std::span<uint8_t> row) override;
    woxBytes getEncodedTileData(int tile) override;
    void decodeTileImage(const woxImgParams* parameters, int tile) override;

private:
    static constexpr const char* kClass = "woxImgIOCADecoder";

    struct HandleCloser {
        void operator()(_woxIOCA* handle) const;
    };

    void open(woxByteSpan segment);
    bool selectFirstTile();
    bool selectNextTile();
    void describeTile();
    _woxImgInfo describe(const _woxImageProps& properties, int bandCount) const;
    void checkResult(int result);
    [[noreturn]] void fail(int result, const char* text);
    void requireTile() const;
    woxByteSpan readBand(int index = 0);
    woxByteSpan readMaskData();

    woxImgDIBPtr decodeTile(const woxImgParams* parameters);
    woxImgDIBPtr decodeWithLibrary();
    woxImgDIBPtr decodeMaskWithLibrary();
    woxImgDIBPtr decodeG3G4(const _woxImgInfo& info, woxByteSpan data, bool ignoreErrors, _woxDecodeResults& results);
    woxImgDIBPtr decodeLZW(const woxImgParams* parameters);
    woxImgDIBPtr decodeLZWSinglePlane(const woxImgParams* parameters);
    woxImgDIBPtr decodeJPEG(const woxImgParams* parameters);
    woxImgDIBPtr buildDIB(const woxImgParams* parameters);
    woxImgDIBPtr copyUncompressed();
    woxImgDIBPtr decodeCMYKImage(const woxImgParams* parameters);
    woxImgDIBPtr decodeRGBImage(const woxImgParams* parameters);
    bool hasLayout(int bitsPerPixel, int bandCount) const;
    void chkMaskDecodable() const;

    bool isDataPadded();
    int getWidthFromDataForMMR();
    static int getWidthFromDataForG3G4(const _woxImgInfo& info, woxByteSpan data);
    static int getWidthFromDataForJPEG(woxByteSpan data);

    void logIOCATrace() const;
    void logIOCATileInfo() const;

    woxBytes fileData_;
    std::unique_ptr<_woxIOCA, HandleCloser> handle_;
    bool headerRead_ = false;
    // These belong to the handle.
    _woxImageContent* content_ = nullptr;
    _woxTile* tile_ = nullptr;
    _woxImageProps* properties_ = nullptr;
    _woxImageProps* maskProperties_ = nullptr;
};
