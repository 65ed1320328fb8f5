#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include <jpeglib.h>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgCxDecoder.h"
#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgTIFFIOStreamProcessor.h"
#include "deplibs/wox/libimage/General/woxImgTIFFProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libioca/General/zioca.h"

namespace {

constexpr const char* sImgLib_Version = "Tarn Image Library Version 1.14 [Compiled on " __DATE__ " at " __TIME__ "]";

struct DocumentTexts {
    std::string copyright;
    std::string producer;
    std::string creator;
    std::string keywords;
    std::string title;
    std::string subject;
    std::string author;
};

DocumentTexts documentTexts;
woxNullableText pcTempPath;

void store(std::string& target, const char* text) {
    if (text) target = text;
}

const char* orDefault(const std::string& text, const char* fallback) {
    return text.empty() ? fallback : text.c_str();
}

}  // namespace

woxImgParams woxImgProcessor::globalParameters;

void woxImgProcessor::initializeLibrary() {
    imgTrace(kClass, "initializeLibrary");
    if (bLibraryInitialized) return;
    bLibraryInitialized = true;
    woxImgErrorHandler::initialize();
    pcTempPath = woxImgUtils::getSystemTempPath();
    woxImgUtils::fillDefaultParamValue(globalParameters);
}

void woxImgProcessor::finalizeLibrary() {
    imgTrace(kClass, "finalizeLibrary");
    if (!bLibraryInitialized) return;
    bLibraryInitialized = false;
    documentTexts = {};
    piInputResolutionsRef = nullptr;
    iInputResolutionsCount = -1;
    woxImgErrorHandler::resetLibTIFFHandlers();
    pmLogger = nullptr;
    pcTempPath.reset();
}

void woxImgProcessor::resetStaticVariables() {
    resetTIFFStreamContextArray();
    resetTIFFContextArray();
    woxImgErrorHandler::resetLibTIFFHandlers();
    woxImgErrorHandler::resetCurrentException();
}

void woxImgProcessor::setExceptionLogLevel(WOXIMG_EXCEP_LOGLEVEL level) {
    woxImgException::setLogLevel(level);
}

WOXIMG_EXCEP_LOGLEVEL woxImgProcessor::getExceptionLogLevel() {
    return woxImgException::getLogLevel();
}

void woxImgProcessor::setTempPath(const char* path) {
    std::string directory(woxImgUtils::removeDelimiters(path, '"').view());
    woxImgUtils::checkAndAddSlash(directory);
    const bool usable = woxImgUtils::isPathValid(directory.c_str()) && woxImgUtils::isWritable(directory.c_str());
    pcTempPath = usable ? directory : woxImgUtils::getSystemTempPath();
}

const char* woxImgProcessor::getTempPath() {
    return pcTempPath.get();
}

std::span<const int> woxImgProcessor::getInputResolutions() {
    if (!piInputResolutionsRef || iInputResolutionsCount <= 0) return {};
    return {piInputResolutionsRef, static_cast<size_t>(iInputResolutionsCount)};
}

void woxImgProcessor::setCopyright(const char* text) {
    store(documentTexts.copyright, text);
}

const char* woxImgProcessor::getCopyright() {
    return orDefault(documentTexts.copyright, "Copyright (c) The Skarvel Authors");
}

void woxImgProcessor::setProducer(const char* text) {
    store(documentTexts.producer, text);
}

const char* woxImgProcessor::getProducer() {
    return orDefault(documentTexts.producer, "Tarn Image Library V1.14");
}

void woxImgProcessor::setCreator(const char* text) {
    store(documentTexts.creator, text);
}

const char* woxImgProcessor::getCreator() {
    return orDefault(documentTexts.creator, "Skarvel");
}

void woxImgProcessor::setKeywords(const char* text) {
    store(documentTexts.keywords, text);
}

const char* woxImgProcessor::getKeywords() {
    return documentTexts.keywords.c_str();
}

void woxImgProcessor::setTitle(const char* text) {
    store(documentTexts.title, text);
}

const char* woxImgProcessor::getTitle() {
    return documentTexts.title.c_str();
}

void woxImgProcessor::setSubject(const char* text) {
    store(documentTexts.subject, text);
}

const char* woxImgProcessor::getSubject() {
    return documentTexts.subject.c_str();
}

void woxImgProcessor::setAuthor(const char* text) {
    store(documentTexts.author, text);
}

const char* woxImgProcessor::getAuthor() {
    return documentTexts.author.c_str();
}

const char* woxImgProcessor::getVersion() {
    return sImgLib_Version;
}

const char* woxImgProcessor::getVersionNr() {
    return "1.14";
}

const char* woxImgProcessor::getImageTypeName(WOXIMG_IMGTYPE type) {
    return woxImgUtils::getImageTypeName(type);
}

const char* woxImgProcessor::getCompressionName(WOXIMG_COMPRESSION compression) {
    return woxImgUtils::getCompressionName(compression);
}

std::string woxImgProcessor::getSubComponentList() {
    const auto line = [](const char* component, const char* prefix, const char* version) {
        return formatText("%4s%-32s: %s%s\n", "", component, prefix, version);
    };
    // libtiff tells its version as "LIBTIFF, Version 4.5.0" and its copyright lines after it.
    const std::string_view tiff = TIFFGetVersion();
    std::string_view tiffVersion = tiff.substr(0, tiff.find('\n'));
    tiffVersion = tiffVersion.substr(std::min(tiffVersion.rfind(' ') + 1, tiffVersion.size()));
    const std::string jpegVersion = formatText("%d.%d", JPEG_LIB_VERSION / 10, JPEG_LIB_VERSION % 10);
    return line("Tarn IOCA Library", "V", zioca_getVersion()) +
           line("TIFF Library", "V", std::string(tiffVersion).c_str()) +
           line("JPEG Library", "V", jpegVersion.c_str()) +
           line("CxImage Library", "V", woxImgCxDecoder::getVersion().c_str());
}
