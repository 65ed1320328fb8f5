#include "deplibs/wox/libimage/Afp/woxImgAFPVisitor.h"

#include <string>
#include <utility>

#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Afp/woxImgAFPOly.h"
#include "deplibs/wox/libimage/Afp/woxImgAFPSFI.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOCACompression.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

using SFI = woxImgAFPSFI;

constexpr size_t kChunkSize = 8000;
constexpr size_t kMaxTextLength = 1023;
constexpr size_t kMaxInformationLength = 2047;

void check(int result, const char* field) {
    if (result != SFI::kWritten) throwImgError(woxImgMsg::SfiWriteFailed, field);
}

uint16_t toFieldValue(int64_t value) {
    if (!std::in_range<uint16_t>(value)) throwImgError(woxImgMsg::SfiWriteFailed, "Begin Segment");
    return static_cast<uint16_t>(value);
}

woxImgAFPExtent extentOf(tagSIZE size, int64_t xDotsPerInch, int64_t yDotsPerInch) {
    return {toFieldValue(size.cx), toFieldValue(size.cy), toFieldValue(xDotsPerInch * 10),
            toFieldValue(yDotsPerInch * 10)};
}

woxImgAFPExtent extentOf(const woxImgAFPIOCAImage& image) {
    return extentOf(image.getImageSize(), image.getResolution(), image.getYResolution());
}

zioca::FunctionSet functionSetOf(const woxImgAFPIOCAImage& image) {
    switch (image.getBitsPerPixel()) {
    case 8:
    case 24: return zioca::FunctionSet::Fs11;
    case 32: return zioca::FunctionSet::Fs45;
    default: return zioca::FunctionSet::Fs10;
    }
}

zioca::Compression compressionOf(const woxImgAFPIOCAImage& image) {
    const auto id = getIOCACompression(image.getCompression());
    if (!id) throwImgError(woxImgMsg::UnsupportedCompression, woxImgUtils::getCompressionName(image.getCompression()));
    return *id;
}

bool hasIDEStructure(const woxImgAFPIOCAImage& image) {
    return image.getCompression() == WOXIMG_COMPRESSION::Jpeg && functionSetOf(image) == zioca::FunctionSet::Fs11;
}

// IOCA has no colour space for grey: that is YCbCr with one component.
WOXIMG_COLORSPACE ideColorSpace(const woxImgParams* parameters) {
    const bool gray = !parameters || parameters->colorSpace() == WOXIMG_COLORSPACE::GrayScale;
    return gray ? WOXIMG_COLORSPACE::YCbCr : parameters->colorSpace();
}

size_t segmentStartLength(const woxImgAFPIOCAImage& image, const woxImgParams* parameters) {
    return SFI::beginSegmentLength(compressionOf(image)) +
           (hasIDEStructure(image) ? SFI::ideStructureLength(ideColorSpace(parameters)) : 0);
}

std::string pathText(const char* label, const char* path, const char* ending) {
    if (!path) return {};
    std::string text = formatText("%s:%s%s", label, path, ending).substr(0, kMaxTextLength);
    woxImgUtils::convertPath(text);
    return text;
}

}  // namespace

void woxImgAFPVisitor::writeOverlay(const woxImgAFPOly* overlay) {
    const woxImgAFPExtent extent = extentOf(overlay->getSize(), overlay->getResolution(), overlay->getResolution());
    check(SFI::writeBeginOly(stream_, prefix_, woxImgUtils::asciiToEBCDIC(woxImgAFPOly::kWrittenName)),
          "Begin Overlay");
    writeComment();
    check(SFI::writeAEG(stream_, prefix_, extent), "Active Env. Group");
    if (const woxImgAFPImage* object = overlay->getObject()) {
        object->getSFIData().empty() ? object->write(this) : stream_->writeAll(object->getSFIData());
    }
    check(SFI::writeEndOly(stream_, prefix_), "End Overlay");
}

void woxImgAFPVisitor::writeComment() {
    const std::string information = pathText("TIFF", getIPFileName(), ", ") +
                                    (pageNr_ >= 0 ? formatText("Page:%ld, ", pageNr_ + 1L) : "") +
                                    pathText("OLY", stream_->getName(), "");
    const std::string texts[] = {parameters_ ? parameters_->getText(WOXIMG_PARAM::Creator) : "",
                                 "Creation Date: " + woxImgUtils::getDate(),
                                 information.substr(0, kMaxInformationLength)};

    const auto writeText = [this](woxByteSpan text) {
        if (!text.empty()) check(SFI::writeNOP(stream_, prefix_, text), "Version NOP");
    };
    for (const std::string& text : texts) writeText(woxImgUtils::asciiToEBCDIC(text));
    for (const std::string& text : texts) writeText(asBytes(text));
}

bool woxImgAFPVisitor::isWrapped() const {
    return parameters_ && parameters_->isOn(WOXIMG_PARAM::IocaWithWrapperSfis);
}

void woxImgAFPVisitor::writeIOCAImage(const woxImgAFPIOCAImage* image) {
    if (isWrapped()) {
        check(SFI::writeBeginImage(stream_, prefix_, extentOf(*image), functionSetOf(*image)), "Begin Image Object");
    }
    writeIOCAData(image);
    if (isWrapped()) check(SFI::writeEIM(stream_, prefix_), "End Image Object");
}

int woxImgAFPVisitor::writeIOCAData(const woxImgAFPIOCAImage* image) {
    const woxByteSpan data = image->getData();
    if (data.empty()) throwImgError(woxImgMsg::ImageDataIsNull);
    const woxImgAFPExtent extent = extentOf(*image);

    for (size_t offset = 0; offset < data.size(); offset += kChunkSize) {
        const woxByteSpan chunk = clampedSpan(data, offset, kChunkSize);
        const bool first = offset == 0;
        const bool last = offset + chunk.size() == data.size();
        if (isWrapped()) {
            const size_t length = kFieldIntroducerSize + (first ? segmentStartLength(*image, parameters_) : 0) +
                                  SFI::kImageDataHeaderLength + chunk.size() + (last ? SFI::kEndSegmentLength : 0);
            check(SFI::writePictureData(stream_, prefix_, static_cast<uint16_t>(length)), "Image Picture Data");
        }
        if (first) writeSegmentStart(*image, extent);
        check(SFI::writeImageData(stream_, chunk), "Image Data");
        if (last) check(SFI::writeEndSegment(stream_), "End Segment");
    }
    return 0;
}

void woxImgAFPVisitor::writeSegmentStart(const woxImgAFPIOCAImage& image, const woxImgAFPExtent& extent) {
    const auto bitOrder = image.getFillOrder() == WOXIMG_FILLORDER::MsbFirst ? zioca::BitOrder::LeftToRight
                                                                             : zioca::BitOrder::RightToLeft;
    check(SFI::writeBeginSegment(stream_, extent, compressionOf(image), image.getRecording(), bitOrder,
                                 static_cast<uint8_t>(image.getBitsPerPixel())),
          "Begin Segment");
    if (hasIDEStructure(image)) {
        check(SFI::writeIDEStructure(stream_, 0, ideColorSpace(parameters_), image.getBitsPerPixel()), "IDE Strcuture");
    }
}
