#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "core/Parser/AFPParser/woxFieldReading.h"

// Character strings and images in graphics.

namespace {

constexpr size_t kMaxStringLength = 255;
constexpr int kFullTurn = 360;

/// The text of the code points in the font's code page, or, for a double-byte font, its Unicode text with the default
/// character for each one that Windows-1252 lacks.
std::string textOf(woxByteSpan codePoints, const woxMappedRes& mapped, const woxAFPFont* font, const woxIni& settings) {
    if (woxMapCodedFont* entry = mapped.getMapCodedFont()) {
        if (std::optional<std::string> unicode =
                woxTextEncoding(entry, nullptr).translateUnicode(codePoints, "in PTX", settings))
            return std::move(*unicode);
    }
    const woxCodePage* codePage = mapped.getMappedCodePage();
    if (codePage)
        woxTextEncoding::warnOfUnknownCharacters(codePoints, *codePage, font && font->isCharSetFound(), settings);
    return woxTextEncoding::mapBytes(codePoints, codePage, settings);
}

void takeFontValues(woxTextObject& text, woxAFPFont& font) {
    text.setCodePageName(font.getCodePageName());
    if (font.isOutlineFont()) {
        text.setCurrentFontWidth(font.getWidth());
        text.setCurrentFontHeight(font.getHeight());
    }
    text.setCharRotation(font.getCharRotation());
}

}  // namespace

void woxGocaParser::createText(woxByteReader& order, bool atCurrentPosition) {
    const _woxFloatPoint at = startPoint(order, atCurrentPosition);
    logLine(LogFlag::Detail,
            atCurrentPosition ? "Character string at current position (X=%f Y=%f)"
                              : "Character string at given position (X=%f Y=%f)",
            at.x, at.y);
    const size_t length = order.remaining();
    if (order.overran() || length < 1 || length > kMaxStringLength) {
        logLine(LogFlag::Detail, "Warning! GOCA defined text has unsupported length (%d), so text ignored",
                static_cast<int>(length));
        position_ = at;
        return;
    }

    woxMappedRes* mapped = activeFont();
    const woxByteSpan codePoints = order.take(length);

    const bool isFont = mapped && mapped->getMappedResType() == woxRes::ResType::Font;
    woxAFPFont* font = isFont ? dynamic_cast<woxAFPFont*>(mapped->getMappedRes()) : nullptr;
    const std::string text = isFont ? textOf(codePoints, *mapped, font, settings())
                                    : woxTextEncoding::mapBytes(codePoints, nullptr, settings());

    const _woxFloatPoint mappedPosition = convertToAFPPoint(at);
    auto object = std::make_unique<woxTextObject>(
        settings(), mappedPosition, mapped, reinterpret_cast<const char*>(codePoints.data()), text.c_str(),
        static_cast<uint16_t>(length), current_.cellWidth, current_.cellHeight,
        static_cast<uint16_t>(current_.charAngle), static_cast<CharacterDirection>(current_.charDirection),
        static_cast<CharacterPrecision>(current_.charPrecision), current_.color,
        static_cast<ColorMixType>(current_.mix), static_cast<ColorMixType>(current_.backgroundMix));
    if (logWants(LogFlag::Detail)) {
        theLog().logInfo("Text at ( %f, %f)", mappedPosition.x, mappedPosition.y);
        theLog().logInfo("Text Value : %s", text.c_str());
    }

    const auto rotation = static_cast<uint16_t>(kFullTurn - current_.charAngle);
    object->setIAbsolute(true);
    object->setBAbsolute(true);
    object->setFGColorSpace(getColorSpecSpace());
    object->setUnitsPerInch(resource().getResolution());
    object->setIAxisRot(rotation);
    object->setRotation(rotation, woxGraphicObject::rotation::Clockwise);
    object->setContainerMedia(woxGraphicObject::MediaType::Graphics);
    if (font) takeFontValues(*object, *font);
    addObject(std::move(object));

    position_ = at;
    logLine(LogFlag::Detail, "Current Position moved to ( %f, %f )", at.x, at.y);
}

void woxGocaParser::beginImage(woxByteReader& order, bool atCurrentPosition) {
    const _woxFloatPoint origin = startPoint(order, atCurrentPosition);
    const uint8_t format = order.u8();
    const uint8_t reserved = order.u8();
    const uint16_t width = order.u16();
    const uint16_t height = order.u16();
    if (isShortOrder(atCurrentPosition ? 0x91 : 0xD1, order)) return;

    if (logWants(LogFlag::Detail)) {
        woxLogStream& log = theLog();
        if (reserved != 0) log.logInfo("Reserved Byte is not zero");
        log.logInfo(atCurrentPosition ? "Begin Image at current position" : "Begin Image at given position");
        log.logInfo("Image Origin:(%f,%f)", origin.x, origin.y);
        log.logInfo("Image Size:(%d,%d)", width, height);
        log.logInfo("Image Format: 0x%x", format);
    }
    if (image_) {
        theResources().countUndrawnObject();
        warnLineAndLog(LogFlag::Detail, "Warning! Begin Image before End Image; the open image is dropped");
    }
    imageSpool_.clear();
    imageRows_ = 0;

    image_ = std::make_unique<woxImageObject>(settings());
    image_->setImageType(WOXIMG_IMGTYPE::Goca);
    image_->setImgName("");
    image_->setBkgMix(static_cast<ColorMixType>(current_.backgroundMix));
    image_->setForeMix(static_cast<ColorMixType>(current_.mix));
    const auto unitsPerInch =
        static_cast<uint16_t>(imageResolution_ != 0 ? imageResolution_ : resource().getResolution());
    image_->setUnitsPerInch(unitsPerInch);
    image_->setXUnit(static_cast<uint16_t>(10 * unitsPerInch));
    image_->setSize(width, height);
    image_->setAbsolutePos(convertToAFPPoint(origin));
    image_->setIAxisRot(static_cast<uint16_t>(xOrientation_));
    image_->setBAxisRot(static_cast<uint16_t>(yOrientation_));
    image_->setRotation(static_cast<float>(xOrientation_), woxGraphicObject::rotation::Clockwise);
    image_->setUniqueImgName(woxUtils::getUniqueImageId().c_str());
    position_ = origin;
}

void woxGocaParser::imageData(woxByteReader& order) {
    const woxByteSpan row = order.rest();
    if (logWants(LogFlag::Detail)) {
        theLog().logInfo("Image Data Length : 0x%x", static_cast<unsigned>(row.size()));
        logHexLines(theLog(), row);
    }
    if (!image_) return logLine(LogFlag::Detail, "Warning! Image Data without Begin Image is ignored");
    ++imageRows_;
    imageSpool_.append(row, image_->getUniqueImgName());
}

void woxGocaParser::endImage(woxByteReader& order) {
    logLine(LogFlag::Detail, "End Image");
    while (!order.atEnd()) {
        if (order.u8() != 0) logLine(LogFlag::Detail, "End Image: Reserved byte is not zero");
    }
    if (!image_) return logLine(LogFlag::Detail, "Warning! End Image without Begin Image is ignored");

    if (logWants(LogFlag::Detail) && imageRows_ != image_->getSize().cy) {
        theLog().logInfo("Warning: Only %d rows of Image Data is received.", imageRows_);
        theLog().logInfo("Current Position moved to ( %.2f, %.2f )", image_->getAbsoluteXPos(),
                         image_->getAbsoluteYPos());
    }
    image_->setFGColorSpace(getColorSpecSpace());
    image_->setForeColor(current_.color);
    image_->setData(imageSpool_.take());
    imageRows_ = 0;
    addObject(std::move(image_));
}
