#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgG4Coder.h"
#include "deplibs/wox/libimage/Encoder/woxImgTIFF.h"
#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"

/// Writes TIFF files of one strip a page, compressed as the encode type says.
///
/// Each `encode` and `addEncodedPageData` keeps one coded page with its description, in memory or in a temporary
/// file; `finalize` writes them all. A failure while adding a page discards the pages kept so far. `initialize` is
/// optional.
class woxImgTIFFEncoder final : public woxImgEncoder {
public:
    explicit woxImgTIFFEncoder(woxImgIOStream* stream = nullptr) : woxImgEncoder(stream) {}

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::Tiff; }

    /// Discards the pages kept so far.
    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    /// Leaves the stream alone when there is no page. The pages stay.
    void finalize() override;
    /// Discards the pages.
    void cleanup();

    void encode(woxImgDecoder* decoder) override;
    void encode(const _woxImgDIB* dib) override;
    /// The data must be compressed as the encode type says.
    void addEncodedPageData(const _woxImgInfo* info, woxByteSpan data) override;

    /// Takes rows only while `encode` runs: it is how the dithering converter hands them back.
    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan colors) override;

private:
    static constexpr const char* kClass = "woxImgTIFFEncoder";

    /// The page that `encode` is coding: bilevel Group 4 pages by our own coder, others into a TIFF file in memory.
    struct PageInProgress {
        woxTIFFHandle tiff;
        std::optional<woxImgG4Coder> g4;
        woxBytes row;
        uint64_t sourceRowBits = 0;
        uint32_t height = 0;
        uint32_t nextRow = 0;
        uint8_t white = 0;  ///< A byte of white pixels.
        bool invert = false;
    };

    /// Raises the error that libtiff reported during `call`, if it did.
    template <typename Result>
    static Result checked(const char* call, Result result) {
        woxImgErrorHandler::checkLibTIFFCall(kClass, call, static_cast<int64_t>(result));
        return result;
    }

    int parameter(WOXIMG_PARAM id) const;
    /// Whether the encode type is one of the fax codings.
    bool codesBilevel() const;
    bool reducesToOneBit(const _woxImgInfo& source) const;
    bool isCoding() const { return current_.tiff || current_.g4; }

    std::unique_ptr<woxImgTIFF> createNewTIFF(const _woxImgInfo& source, woxImgPaletteSpan colors) const;

    /// A page of indexes into `indexedColors`, where there are any, is dithered row by row as it is read.
    void encodePage(woxImgDecoder& decoder, const _woxImgInfo& source, woxImgPaletteSpan indexedColors = {});
    /// Whether rows of 8-bit palette indexes, to be dithered, can be made grey as they come, which spares the
    /// bitmap of grey levels: they can where the decoder, given the parameters of grey rows, delivers the indexes.
    bool dithersIndexes(woxImgDecoder& decoder, const _woxImgInfo& rows, const woxImgParams& grayParameters) const;
    /// The rows of the decoder as an 8-bit bitmap of grey levels.
    static woxImgDIBPtr readGrayLevels(woxImgDecoder& decoder, const _woxImgInfo& rows);
    void beginPage(woxImgTIFF& page, int sourceWidth);
    void encodeRows(woxImgDecoder& decoder, bool threshold);
    void ditherAndEncode(woxImgDecoder& decoder, woxImgPaletteSpan indexedColors);
    int writeRow(woxByteSpan row, const char* call);
    void endPage(std::unique_ptr<woxImgTIFF> page);
    woxBytes takeCodedStrip(woxImgTIFF& page);
    void keepJPEGTables(woxImgTIFF& page);

    void writePage(TIFF* tiff, const woxImgTIFF& page, woxByteSpan data) const;
    static void describeJPEGData(TIFF* tiff, woxByteSpan tables, woxByteSpan data);
    void setProperties(TIFF* tiff, const woxImgTIFF& page) const;
    void setJPEGProperties(TIFF* tiff, const _woxImgInfo& info) const;
    void setDocProperties(TIFF* tiff) const;

    std::unique_ptr<woxImgTIFFSpool> pages_ = std::make_unique<woxImgTIFFSpool>();
    PageInProgress current_;
};
