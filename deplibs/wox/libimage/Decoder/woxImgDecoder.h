#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecodeResults.h"
#include "deplibs/wox/libimage/General/woxImgBandData.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"

/// The contract of every image decoder, and the state that they share.
///
/// A decoder stands on one page, segment or tile of its source. It owns that one's description, colour table, bitmap
/// and mask: pointers and spans to them last until it moves on. Encoded data is handed to the caller. Parameter sets
/// are borrowed and may be null.
class woxImgDecoder {
public:
    woxImgDecoder(const woxImgDecoder&) = delete;
    woxImgDecoder& operator=(const woxImgDecoder&) = delete;
    virtual ~woxImgDecoder() = default;

    virtual woxImgDecoderKind getType() const = 0;
    virtual const char* getTypeString() const = 0;

    /// Returns to the state of a new decoder.
    virtual void initialize();
    virtual void finalize();
    /// Makes the rows readable again from the first.
    virtual void reset() {}

    /// Describes the current page, segment or tile in `info_` and `colorTable_`.
    virtual void readHeader() = 0;
    /// Throws the reason why the current page cannot be decoded, if there is one.
    virtual void chkDecodable() = 0;
    /// Decodes the current page into the bitmap, unless there is one already, and keeps the parameters.
    virtual void decode(const woxImgParams* parameters) = 0;
    /// Fills `getScanLineSize()` bytes of `row`.
    virtual woxImgRowStatus readNextLine(std::span<uint8_t> row) = 0;
    virtual size_t getScanLineSize() = 0;
    /// The bits per pixel of decoded rows, which may differ from the source's.
    virtual int getDecodeBPS() = 0;
    /// The width that the coded rows have; here, the described one.
    virtual int getWidthFromData();

    virtual woxBytes getEncodedData() = 0;
    /// A decoder without bands raises TIL026.
    virtual _woxImgBandData getEncodedBandData() = 0;

    // Pages count from 0.
    virtual int getPageCount() = 0;
    virtual bool doesPageExist(int page) = 0;
    virtual void setPageNumber(int page) { pageNumber_ = page; }
    int getPageNumber() const { return pageNumber_; }

    // Unless a decoder knows better, an image is one segment.
    virtual bool hasMoreSegments() { return segmentIndex_ == 0; }
    virtual void readNextSegment() { segmentIndex_ = 1; }
    void setSegmentCount(int count) { segmentCount_ = count; }
    int getSegmentCount() const { return segmentCount_; }

    virtual woxBytes getEncodedTileData(int tile) = 0;
    /// Decodes one tile into the bitmap and makes it the current tile.
    virtual void decodeTileImage(const woxImgParams* parameters, int tile) = 0;
    /// Null unless the bitmap holds that tile.
    _woxImgDIB* getDIBBufferForTile(int tile);
    int getCurrentTileNumber() const { return currentTile_; }
    void setCurrentTileNumber(int tile) { currentTile_ = tile; }

    virtual bool hasMask();
    virtual woxBytes getEncodedMaskData();
    virtual void decodeMask(const woxImgParams* parameters);
    _woxImgInfo* getMaskInfo() { return maskInfo_ ? &*maskInfo_ : nullptr; }
    _woxImgDIB* getMaskDIBBuffer();

    /// Reads the header if need be. Never null: raises TIL005 instead.
    _woxImgInfo* getInfo();
    /// Reads the header if need be.
    woxImgPaletteSpan getColorTable();
    int getColorTableSize() const { return static_cast<int>(colorTable_.size()); }
    /// Null before decoding.
    _woxImgDIB* getDIBBuffer();
    /// Hands the bitmap over, for a caller that is done with the decoder.
    woxImgDIBPtr takeDIB() { return std::move(dib_); }
    /// What the runs of the bitmap's rows take at least in one-dimensional Group 3 codes (`woxImgGroup3Bits`), where
    /// the decoder counted it on the way; nothing otherwise, or once the bitmap has changed.
    std::optional<uint64_t> getGroup3Bits() const;
    unsigned long getDIBDataLength() const;

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }
    void setSrcType(WOXIMG_SRCDEST_TYPE type) { sourceType_ = type; }
    WOXIMG_SRCDEST_TYPE getSrcType() const { return sourceType_; }
    void setParameters(const woxImgParams* parameters) { parameters_ = parameters; }
    const woxImgParams* getParameters() const { return parameters_; }
    /// The borrowed bitmap that the decoder reads from.
    void setDIBRef(const _woxImgDIB* dib) { dibRef_ = dib; }
    const _woxImgDIB* getDIBRef() const { return dibRef_; }
    void setDecodeResults(std::optional<_woxDecodeResults> results) { decodeResults_ = std::move(results); }
    const _woxDecodeResults* getDecodeResults() const { return decodeResults_ ? &*decodeResults_ : nullptr; }

    /// As woxImgDIBUtils::createDIBHeader, but no colours are marked as used. The size is the decoded data's own, so
    /// it is held to woxImgDIBUtils::requireBoundedSize first.
    static tagBITMAPINFOHEADER createDIBHeader(int64_t width, int64_t height, int bitsPerPixel, int xDpi, int yDpi);
    /// The same without that bound, for a decoder whose stored rows are all at hand already.
    static tagBITMAPINFOHEADER createHeaderForRowsAtHand(int64_t width, int64_t height, int bitsPerPixel, int xDpi,
                                                         int yDpi);
    /// Replaces the bitmap by a blank one (see woxImgDIBUtils::createDIB) with the decoder's colours.
    _woxImgDIB& createDIB(const tagBITMAPINFOHEADER& header);
    /// Raises TIL005 without a description.
    void logImageInfo() const;

protected:
    /// For data in memory, which the derived class keeps.
    woxImgDecoder();
    /// For a file.
    explicit woxImgDecoder(const char* name);
    /// Always raises TIL026.
    explicit woxImgDecoder(int fileDescriptor);

    std::optional<_woxImgInfo> info_;
    woxImgPalette colorTable_;
    woxImgDIBPtr dib_;
    /// Of the bitmap that `dib_` held when the count was set, at the height it had.
    struct Group3Bits {
        const _woxImgDIB* bitmap;
        int rows;
        uint64_t bits;
    };
    std::optional<Group3Bits> group3Bits_;
    std::optional<_woxImgInfo> maskInfo_;
    woxImgDIBPtr maskDib_;
    const woxImgParams* parameters_ = nullptr;
    int pageCount_ = 0;
    int pageNumber_ = -1;
    int segmentIndex_ = 0;  ///< Segments read so far.

private:
    woxNullableText name_;
    WOXIMG_SRCDEST_TYPE sourceType_ = WOXIMG_SRCDEST_TYPE::Memory;
    int segmentCount_ = 1;
    int currentTile_ = -1;
    const _woxImgDIB* dibRef_ = nullptr;
    std::optional<_woxDecodeResults> decodeResults_;
};
