#include "deplibs/wox/libimage/General/woxImgProcessor.h"

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

woxImgProcessor::woxImgProcessor() {
    imgTrace(kClass, kClass);
    initAttributes();
}

woxImgProcessor::woxImgProcessor(const char* file) {
    requireFileName(file);
    initAttributes();
    imageType_ = woxImgUtils::getImageType(file);
    openFile(imageType_, file);
}

woxImgProcessor::woxImgProcessor(WOXIMG_IMGTYPE type, const char* file) {
    requireFileName(file);
    initAttributes();
    openFile(type, file);
}

woxImgProcessor::woxImgProcessor(woxByteSpan data) : imageType_(woxImgUtils::getImageType(data)) {
    openMemory(imageType_, data);
}

woxImgProcessor::woxImgProcessor(WOXIMG_IMGTYPE type, woxByteSpan data) {
    openMemory(type, data);
}

woxImgProcessor::woxImgProcessor(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette) {
    initAttributes();
    if (!info) {
        imgLogInfo("\nSource Image information is null.");
        throwImgError(woxImgMsg::InfoIsNull);
    }
    createDecoder(*info, data, palette);
    adoptOpenedImage();
}

woxImgProcessor::woxImgProcessor(woxImgIOStream* stream, WOXIMG_ENCODETYPE type) {
    initAttributes();
    imgLogInfo("\nStream Source. Encode Type=>%s", woxImgUtils::getEncodeTypeName(type));
    createEncoder(type, stream);
}

woxImgProcessor::woxImgProcessor(int) {
    initAttributes();
    throwImgError(woxImgMsg::NotImplemented, "woxImgProcessor( int iFileDescPar)", kClass);
}

woxImgProcessor::woxImgProcessor(const woxImgProcessor*) {
    initAttributes();
    throwImgError(woxImgMsg::NotImplemented, "woxImgProcessor( pmProcessorPar )", kClass);
}

woxImgProcessor::~woxImgProcessor() = default;

void woxImgProcessor::initAttributes() {
    memUsage = WOXIMG_MEM_USAGE::Memory;
}

void woxImgProcessor::requireFileName(const char* file) {
    if (isNullOrEmpty(file)) throwImgError(woxImgMsg::FileNameEmpty);
}

void woxImgProcessor::openFile(WOXIMG_IMGTYPE type, const char* file) {
    imgLogInfo("\nSource file name=>%s, Type=>%s", file, getImageTypeName(type));
    createDecoder(type, file);
    adoptOpenedImage();
}

void woxImgProcessor::openMemory(WOXIMG_IMGTYPE type, woxByteSpan data) {
    if (data.empty()) throwImgError(woxImgMsg::SourceBufferEmpty);
    initAttributes();
    imgLogInfo("\nMemory Source. Buffer length=>%zu, Type=>%s", data.size(), getImageTypeName(type));
    createDecoder(type, data);
    adoptOpenedImage();
}

void woxImgProcessor::adoptOpenedImage() {
    pagesLeft_ = getPageCount();
    const _woxImgInfo* info = decoder_->getInfo();
    setParameter(WOXIMG_PARAM::XResolution, info->xResolution);
    setParameter(WOXIMG_PARAM::YResolution, info->yResolution);
}
