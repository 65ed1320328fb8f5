// The one-line description of a page object that every diagnostic of a PDF page uses.

#include <cstdarg>
#include <cstdio>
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

}  // namespace

std::string woxPDFPage::getObjectLogInfo(woxGraphicObject* object) {
    if (!object) return {};
    const _BBox* box = object->getBBox();
    const float x = object->getAbsoluteXPos();
    const float y = object->getAbsoluteYPos();
    const char* raster = yesOrNo(object->hasTobeRasterized());
    const float left = box ? box->min.x : 0, top = box ? box->min.y : 0;
    const float right = box ? box->max.x : 0, bottom = box ? box->max.y : 0;

    switch (object->getType()) {
    case GraphObjectType::Text: {
        const char* text = static_cast<woxTextObject*>(object)->getText();
        if (!text) text = "(null)";
        return box ? formatted("@(%.2f,%.2f)>%s< TL=(%.2f,%.2f), BR=(%.2f,%.2f), RF=%s", x, y, text, left, top, right,
                               bottom, raster)
                   : formatted("@(%.2f,%.2f)>%s< RF=%s", x, y, text, raster);
    }
    case GraphObjectType::Line: {
        const auto* line = static_cast<woxLineObject*>(object);
        const char* direction = line->isILine() ? "H" : "V";
        const double width = line->getLineWidth(), length = line->getLineLength();
        return box ? formatted("@(%.2f,%.2f)>%sLine< Width=%.2f, Length=%0.2f, TL=(%.2f,%.2f), BR=(%.2f,%.2f), RF=%s",
                               x, y, direction, width, length, left, top, right, bottom, raster)
                   : formatted("@(%.2f,%.2f)>%sLine< Width=%.2f, Length=%0.2f, RF=%s", x, y, direction, width, length,
                               raster);
    }
    case GraphObjectType::Image: {
        const auto* image = static_cast<woxImageObject*>(object);
        const char* name = image->getImgName() ? image->getImgName() : "NULL";
        const auto width = static_cast<double>(image->getSize().cx), height = static_cast<double>(image->getSize().cy);
        const int rotation = static_cast<int>(image->getRotation());
        return box ? formatted(
                         "@(%.2f,%.2f)>Image< Name:%s, PW=%.2f, PH=%.2f, Rot=%d, TL=(%.2f,%.2f), "
                         "BR=(%.2f,%.2f), RF=%s",
                         x, y, name, width, height, rotation, left, top, right, bottom, raster)
                   : formatted("@(%.2f,%.2f)>Image< Name:%s, PW=%.2f, PH=%.2f, Rot=%d,RF=%s", x, y, name, width, height,
                               rotation, raster);
    }
    case GraphObjectType::Area: {
        auto* area = static_cast<woxAreaObject*>(object);
        const auto color = static_cast<unsigned>(area->getForeColor());
        const char* fill = fillTypeName(area->getFillType());
        const char* minSize = yesOrNo(area->isPathRectWithMinSize());
        return box ? formatted(
                         "@(%.2f,%.2f)>Area< Color=%X, FT=%s, RectWithMinSize=%s, TL=(%.2f,%.2f), "
                         "BR=(%.2f,%.2f), RF=%s",
                         x, y, color, fill, minSize, left, top, right, bottom, raster)
                   : formatted("@(%.2f,%.2f)>Area< Color=%X, FT=%s, RectWithMinSize=%s, RF=%s", x, y, color, fill,
                               minSize, raster);
    }
    case GraphObjectType::BeginControl: {
        const auto color = static_cast<unsigned>(object->getForeColor());
        return box ? formatted("@(%.2f,%.2f)>ClipArea< Color=%X, TL=(%.2f,%.2f), BR=(%.2f,%.2f), RF=%s", x, y, color,
                               left, top, right, bottom, raster)
                   : formatted("@(%.2f,%.2f)>ClipArea< Color=%X, RF=%s", x, y, color, raster);
    }
    case GraphObjectType::Reference: {
        const auto* reference = static_cast<woxReferenceObject*>(object);
        const double width = reference->getObjectSize().x, height = reference->getObjectSize().y;
        const int rotation = static_cast<int>(reference->getRotation());
        return box ? formatted(
                         "@(%.2f,%.2f)>Reference(ImageObject)< PW=%.2f, PH=%.2f, Rot=%d, TL=(%.2f,%.2f), "
                         "BR=(%.2f,%.2f), RF=%s",
                         x, y, width, height, rotation, left, top, right, bottom, raster)
                   : formatted("@(%.2f,%.2f)>Reference(ImageObject)< PW=%.2f, PH=%.2f, Rot=%d, RF=%s", x, y, width,
                               height, rotation, raster);
    }
    default: return {};
    }
}
