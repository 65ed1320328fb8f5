#pragma once

#include <optional>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"

class woxImgDecoder;
class woxImgIOStream;

/// The contract of every image encoder. The stream, the description and the parameters are borrowed.
///
/// Between `initialize` and `finalize` an encoder is driven in one of three ways:
/// - row by row: `writeColorTable` if there is one, then `writeLine` for each row from the top;
/// - as a whole: `encode`;
/// - with pages that are encoded already: `pageInitialize`, `addEncodedPageData` and `pageFinalize` for each.
///
/// A write that falls short raises TIL039.
class woxImgEncoder {
public:
    woxImgEncoder(const woxImgEncoder&) = delete;
    woxImgEncoder& operator=(const woxImgEncoder&) = delete;
    virtual ~woxImgEncoder() = default;

    virtual woxImgEncoderKind getType() const = 0;

    /// Does nothing without a description. Most encoders open the stream here and close it in `finalize`.
    virtual void initialize(const woxImgParams* parameters, const _woxImgInfo* info) = 0;
    virtual void finalize() = 0;
    virtual void pageInitialize(const woxImgParams* parameters, const _woxImgInfo* info);
    virtual void pageFinalize();

    /// Both give a negative result when the encoder was not ready and has written nothing.
    virtual int writeLine(woxByteSpan row) = 0;
    virtual int writeColorTable(woxImgPaletteSpan colors) = 0;

    virtual void encode(woxImgDecoder* decoder) = 0;
    virtual void encode(const _woxImgDIB* dib) = 0;
    virtual void addEncodedPageData(const _woxImgInfo* info, woxByteSpan data);

    void setEncodeType(WOXIMG_ENCODETYPE type) { encodeType_ = type; }
    WOXIMG_ENCODETYPE getEncodeType() const { return encodeType_; }
    void setOutputPageNr(int page) { outputPageNr_ = page; }
    int getOutputPageNr() const { return outputPageNr_; }
    /// The description of the output where the encoder has changed the geometry, else null.
    const _woxImgInfo* getOPInfo() const { return outputInfo_ ? &*outputInfo_ : nullptr; }

protected:
    explicit woxImgEncoder(woxImgIOStream* stream = nullptr) : stream_(stream) {}

    woxImgIOStream* stream_;
    const _woxImgInfo* info_ = nullptr;
    const woxImgParams* parameters_ = nullptr;
    bool initialized_ = false;
    unsigned linesWritten_ = 0;
    std::optional<_woxImgInfo> outputInfo_;

private:
    WOXIMG_ENCODETYPE encodeType_ = WOXIMG_ENCODETYPE::Unknown;
    int outputPageNr_ = 0;
};
