// The one-line description of a page object that every diagnostic of a PDF page uses.

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFPage.h"

namespace {

/// A text may be longer than any fixed line, so the line grows to what it holds.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...) {
    va_list values;
    va_start(values, format);
    va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    std::string line;
    if (length > 0) {
        line.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return line;
}

const char* fillTypeName(woxAreaObject::eFillType type) {
    switch (type) {
    case woxAreaObject::eFillType::None: return "NoFill";
    case woxAreaObject::eFillType::EvenOdd: return "E0";
    case woxAreaObject::eFillType::NonZeroWinding: return "NZW";
    }
    return "";
}

const char* yesOrNo(bool value) {
    return value ? "Y" : "N";
}

/// What the line says of an object of its kind, and what stands before its box and before its raster flag.
struct Kind {
    std::string what;
    const char* beforeBox = ", ";
    const char* beforeRaster = ", ";
};

/// Nothing for a kind that the log does not describe.
std::optional<Kind> kindOf(woxGraphicObject* object) {
    switch (object->getType()) {
    case GraphObjectType::Text: {
        const char* text = static_cast<woxTextObject*>(object)->getText();
        return Kind{formatted(">%s<", text ? text : "(null)"), " ", " "};
    }
    case GraphObjectType::Line: {
        const auto* line = static_cast<woxLineObject*>(object);
        return Kind{formatted(">%sLine< Width=%.2f, Length=%0.2f", line->isILine() ? "H" : "V",
                              static_cast<double>(line->getLineWidth()), static_cast<double>(line->getLineLength()))};
    }
    case GraphObjectType::Image: {
        const auto* image = static_cast<woxImageObject*>(object);
        return Kind{
            formatted(">Image< Name:%s, PW=%.2f, PH=%.2f, Rot=%d", image->getImgName() ? image->getImgName() : "NULL",
                      static_cast<double>(image->getSize().cx), static_cast<double>(image->getSize().cy),
                      static_cast<int>(image->getRotation())),
            ", ", ","};
    }
    case GraphObjectType::Area: {
        auto* area = static_cast<woxAreaObject*>(object);
        return Kind{formatted(">Area< Color=%X, FT=%s, RectWithMinSize=%s", static_cast<unsigned>(area->getForeColor()),
                              fillTypeName(area->getFillType()), yesOrNo(area->isPathRectWithMinSize()))};
    }
    case GraphObjectType::BeginControl:
        return Kind{formatted(">ClipArea< Color=%X", static_cast<unsigned>(object->getForeColor()))};
    case GraphObjectType::Reference: {
        const auto* reference = static_cast<woxReferenceObject*>(object);
        return Kind{formatted(
            ">Reference(ImageObject)< PW=%.2f, PH=%.2f, Rot=%d", static_cast<double>(reference->getObjectSize().x),
            static_cast<double>(reference->getObjectSize().y), static_cast<int>(reference->getRotation()))};
    }
    default: return std::nullopt;
    }
}

}  // namespace

std::string woxPDFPage::getObjectLogInfo(woxGraphicObject* object) {
    if (!object) return {};
    const std::optional<Kind> kind = kindOf(object);
    if (!kind) return {};
    const char* raster = yesOrNo(object->hasTobeRasterized());
    const std::string line =
        formatted("@(%.2f,%.2f)", object->getAbsoluteXPos(), object->getAbsoluteYPos()) + kind->what;
    if (const _BBox* box = object->getBBox()) {
        return line + kind->beforeBox +
               formatted("TL=(%.2f,%.2f), BR=(%.2f,%.2f), RF=%s", box->min.x, box->min.y, box->max.x, box->max.y,
                         raster);
    }
    return line + kind->beforeRaster + "RF=" + raster;
}
