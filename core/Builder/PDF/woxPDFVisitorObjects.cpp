#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLogStream.h"
#include "core/Builder/PDF/woxPDFBarcodeWriter.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/PDF/woxPDFGraphicsWriter.h"
#include "core/Builder/PDF/woxPDFImageWriter.h"
#include "core/Builder/PDF/woxPDFTextWriter.h"
#include "core/Builder/PDF/woxPDFVisitor.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxAnnotationObject.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxMarkerObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFPage.h"

// The objects of a page: each is placed, tested for presentation and handed to its writer.

namespace {

using Kind = woxPDFTagging::Kind;

}  // namespace

int woxPDFVisitor::writeTextObject(woxTextObject* text) {
    if (!text || !pageOpen_) return 0;
    // The image of a page's part draws the text in it; where its font allows, it stays searchable over the image.
    // Invisible text adds nothing to the image, and is written as it is elsewhere.
    const bool overImage = isRasterised(*text);
    if (overImage && !isInvisibleInputText(*text) &&
        (text->isSuppressed() || text->isRemoved() || !woxPDFPage::isKeptOverPageImage(*text))) {
        return 0;
    }
    moveAbsolutePosition(text);
    // The invisible text of PDF input, such as the words that recognition laid over a scanned page, is written
    // invisible too, so that searching and copying still find it; other suppressed text is left out.
    if (isTextSuppresed(text) && !isInvisibleInputText(*text)) {
        guarded([&] { text_->skip(*text, *coordinateSystem_); });
        return 0;
    }
    const bool invisible = overImage || text->isSuppressed();
    if (isTextNULL(
            text, text->getOrgText() ? text->getOrgText() : text->getText(),
            std::max<int>(text->getTextLen(), text->getText() ? static_cast<int>(std::strlen(text->getText())) : 0))) {
        return 0;
    }
    const _woxFloatPoint at = coordinateSystem_->getNativePos();
    const double baseline = text->getIAxisRot() % 180 == 0 ? at.y : at.x;
    marked(
        *text, Kind::Text,
        [&] {
            // Texts follow each other in few fonts: the name is copied only when it changes.
            if (const std::string& name = text_->write(*text, *coordinateSystem_, invisible);
                !currentFontName_ || currentFontName_.view() != name) {
                currentFontName_ = name.c_str();
            }
            currentFontHeight_ = text->getCurrentFontHeight();
            currentFontWidth_ = text->getCurrentFontWidth();
            currentFontSubsetId_ = text->getFontSubsetId();
            currentAFPFont_ = text->getAfpFont();
        },
        baseline);
    if (logWants(LogFlag::Font)) logPresentedText(*text);
    return 1;
}

void woxPDFVisitor::logPresentedText(woxTextObject& text) {
    woxMappedRes* mappedFont = text.getMappedFont();
    const int localId =
        text.getCodedFontLocalId() == 0 && mappedFont ? mappedFont->getLocalID() : text.getCodedFontLocalId();
    if (localId != getETCurrentFontLocalMapId() || text.isSFObject()) {
        logFontDetails(&text, mappedFont, text.getAfpFont(), true);
        setETCurrentFontLocalMapId(localId);
    }
    theLog().log("\n  @(%.2f,%.2f)>%s<", text.getAbsoluteXPos(), text.getAbsoluteYPos(), orEmpty(text.getText()));
}

int woxPDFVisitor::writeLineObject(woxLineObject* line) {
    if (!line || !pageOpen_ || line->isRemoved() || line->isSuppressed() || isRasterised(*line)) return 0;
    if (line->isGOCALine()) {
        const _woxFloatPoint start = getAbsolutePosition(line, line->getAbsolutePos());
        const _woxFloatPoint end = getAbsolutePosition(line, line->getLineTo());
        marked(*line, Kind::Graphics, [&] { graphics_->writeLine(*line, start, end); });
        return 1;
    }
    moveAbsolutePosition(line);
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    marked(*line, Kind::Rule, [&] { graphics_->writeRule(*line, start); });
    coordinateSystem_->setNativePos(start);  // a rule does not move the position
    return 1;
}

int woxPDFVisitor::writeBoxObject(woxBoxObject* box) {
    if (!box || !pageOpen_ || box->isRemoved() || box->isSuppressed() || isRasterised(*box)) return 0;
    const _woxFloatPoint first = getAbsolutePosition(box, box->getFirstCorner());
    const _woxFloatPoint diagonal = getAbsolutePosition(box, box->getDiagonalCorner());
    marked(*box, Kind::Graphics, [&] { graphics_->writeBox(*box, first, diagonal); });
    return 1;
}

int woxPDFVisitor::writeFilletObject(woxFilletObject* fillet) {
    if (!fillet || !pageOpen_ || fillet->isRemoved() || fillet->isSuppressed() || isRasterised(*fillet)) return 0;
    std::vector<_woxFloatPoint> points;
    for (const _woxFloatPoint point : fillet->getPointsList()) points.push_back(getAbsolutePosition(fillet, point));
    marked(*fillet, Kind::Graphics, [&] { graphics_->writeFillet(*fillet, points); });
    return 1;
}

int woxPDFVisitor::writeFullArcObject(woxFullArcObject* arc) {
    if (!arc || !pageOpen_ || arc->isRemoved() || arc->isSuppressed() || isRasterised(*arc)) return 0;
    const _woxFloatPoint center = getAbsolutePosition(arc, arc->getCenterPoint());
    marked(*arc, Kind::Graphics, [&] { graphics_->writeArc(*arc, center, std::nullopt); });
    return 1;
}

int woxPDFVisitor::writePartialArcObject(woxPartialArcObject* arc) {
    if (!arc || !pageOpen_ || arc->isRemoved() || arc->isSuppressed() || isRasterised(*arc)) return 0;
    const _woxFloatPoint center = getAbsolutePosition(arc, arc->getCenterPoint());
    const woxPDFGraphicsWriter::ArcPiece piece{getAbsolutePosition(arc, arc->getStartPoint()), arc->getStartAngle(),
                                               arc->getEndAngle()};
    marked(*arc, Kind::Graphics, [&] { graphics_->writeArc(*arc, center, piece); });
    return 1;
}

int woxPDFVisitor::writeMarkerObject(woxMarkerObject* marker) {
    if (!marker || !pageOpen_ || marker->isRemoved() || marker->isSuppressed() || isRasterised(*marker)) return 0;
    const _woxFloatPoint position = getAbsolutePosition(marker, marker->getAbsolutePos());
    marked(*marker, Kind::Graphics, [&] {
        graphics_->writeMarker(*marker, position, static_cast<float>(marker->getUnitsPerInch() / 20.0f + 1),
                               static_cast<float>(marker->getUnitsPerInch() / 20.0f + 1));
    });
    return 1;
}

void woxPDFVisitor::writeCurveObject(woxCurveObject* curve) {
    if (!curve || !pageOpen_ || curve->isRemoved() || curve->isSuppressed() || isRasterised(*curve)) return;
    std::vector<_woxFloatPoint> points;
    for (const _woxFloatPoint point : curve->getPointsList()) points.push_back(getAbsolutePosition(curve, point));
    marked(*curve, Kind::Graphics, [&] { graphics_->writeCurve(*curve, points); });
}

void woxPDFVisitor::addCurvePoint(float /*x*/, float /*y*/, bool /*connect*/) {
    // Curves are drawn as Bézier segments themselves, not through computed points.
}

int woxPDFVisitor::beginAreaObject(woxAreaObject* area) {
    if (!area || !pageOpen_ || beginsRasterisedArea(*area)) return 0;
    inArea_ = true;
    guarded([&] { tagging_->beginObject(*area, Kind::Graphics); });
    graphics_->beginArea(*area);
    return 1;
}

void woxPDFVisitor::endAreaObject(woxAreaObject* area) {
    if (!area || endsRasterisedArea() || !inArea_) return;
    inArea_ = false;
    guarded([&] {
        graphics_->endArea(*area);
        tagging_->endMarked();
    });
}

void woxPDFVisitor::beginControlObject(woxBeginControlObject* marker) {
    if (!marker || !pageOpen_ || beginsRasterisedClip(*marker) || !hasAny(marker->getFlags(), ControlFlag::ClipBegin))
        return;
    const std::vector<std::shared_ptr<const woxAreaObject>>& enclosing = marker->getEnclosingClips();
    size_t used = 0;
    const auto collect = [&](const woxAreaObject* area) {
        if (!area) return;
        if (used == clipPaths_.size()) clipPaths_.emplace_back();
        collectClipPath(*area, clipPaths_[used++]);
    };
    for (const std::shared_ptr<const woxAreaObject>& area : enclosing) collect(area.get());
    collect(marker->getClipObject());
    guarded([&] { graphics_->beginClip(std::span(clipPaths_).first(used)); });
}

void woxPDFVisitor::collectClipPath(const woxAreaObject& area, woxPDFGraphicsWriter::ClipPath& path) {
    using Figure = woxPDFGraphicsWriter::ClipFigure;
    path.used = 0;
    path.evenOdd = area.getFillType() == woxAreaObject::eFillType::EvenOdd;
    const auto newFigure = [&](_woxFloatPoint start) {
        if (path.used == path.figures.size()) path.figures.emplace_back();
        Figure& figure = path.figures[path.used++];
        figure.start = start;
        figure.segments.clear();
    };
    if (!area.getObjectList()) return;
    bool subpathBegins = true;
    for (woxGraphicObject* object : *area.getObjectList()) {
        // A clip is mostly plain lines between the markers of its subpaths, which need no cast through the
        // hierarchy.
        const GraphObjectType type = object ? object->getType() : GraphObjectType::EndControl;
        if (type == GraphObjectType::BeginControl || type == GraphObjectType::EndControl) {
            subpathBegins = true;
            continue;
        }
        if (type != GraphObjectType::Curve) {
            auto* line = type == GraphObjectType::Line ? static_cast<woxLineObject*>(object)
                                                       : dynamic_cast<woxLineObject*>(object);
            if (!line || !line->isGOCALine()) continue;
            if (subpathBegins || path.used == 0 || !line->isConsecutive()) {
                newFigure(getAbsolutePosition(line, line->getAbsolutePos()));
            }
            subpathBegins = false;
            path.figures[path.used - 1].segments.push_back({false, {getAbsolutePosition(line, line->getLineTo())}});
            continue;
        }
        auto* curve = static_cast<woxCurveObject*>(object);
        const auto& points = curve->getPointsList();
        if (curve->getCurveType() != woxCurveObject::CurveType::CubicBezier || points.size() < 4) continue;
        if (subpathBegins || path.used == 0 || !curve->isConsecutive()) {
            newFigure(getAbsolutePosition(curve, points[0]));
        }
        subpathBegins = false;
        for (size_t i = 1; i + 2 < points.size(); i += 3) {
            path.figures[path.used - 1].segments.push_back(
                {true,
                 {getAbsolutePosition(curve, points[i]), getAbsolutePosition(curve, points[i + 1]),
                  getAbsolutePosition(curve, points[i + 2])}});
        }
    }
}

void woxPDFVisitor::endControlObject(woxEndControlObject* marker) {
    if (!marker || !pageOpen_ || endsRasterisedClip(*marker) || !hasAny(marker->getFlags(), ControlFlag::ClipEnd))
        return;
    guarded([&] { graphics_->endClip(); });
}

int woxPDFVisitor::writeBarcodeObject(woxBarcodeObject* barcode) {
    if (!barcode || !pageOpen_ || barcode->isRemoved() || barcode->isSuppressed() || isRasterised(*barcode)) return 0;
    marked(*barcode, Kind::Image, [&] { barcodes_->write(*barcode); });
    return 1;
}

int woxPDFVisitor::writeAnnotationObject(woxAnnotationObject* annotation) {
    if (!annotation || !pageOpen_ || annotation->isRemoved() || annotation->isSuppressed() ||
        isNullOrEmpty(annotation->getUrlText())) {
        return 0;
    }
    const _woxFloatPoint topLeft = getAbsolutePosition(annotation, annotation->getAbsolutePos());
    const double width = canvas_->toPoints(*annotation, annotation->getWidth());
    const double height = canvas_->toPoints(*annotation, annotation->getHeight());
    const zpdf::Point corner = canvas_->fromNative(topLeft);
    const woxRGB color = woxRGB::unpack(annotation->getColor(settings()));

    zpdf::Link link;
    link.area = {corner.x, corner.y - height, corner.x + width, corner.y};
    link.inNewWindow = (annotation->getActionFlags() & 1) != 0;
    // The library escapes a URL that a script opens for the script and then for the PDF string.
    link.url = annotation->getUrlText();
    link.borderWidth = canvas_->toPoints(*annotation, annotation->getBorderWidth());
    link.color = zpdf::Color::rgb(color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    link.flags = static_cast<uint32_t>(annotation->getFlags());
    canvas_->page().links.push_back(std::move(link));
    return 1;
}

void woxPDFVisitor::writeNOP(woxNOP* /*nop*/, bool /*fromModel*/) {
    // NOP records carry nothing that a PDF shows.
}

void woxPDFVisitor::logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented) {
    if (text_) text_->logFontDetails(text, mappedFont, font, presented);
}

int woxPDFVisitor::writeImageObject(woxImageObject* image) {
    if (!image || !pageOpen_ || image->isRemoved() || image->isSuppressed() || isRasterised(*image)) return 0;
    // Made before its marked content begins, so that an image that cannot be made leaves none open.
    images_->prepare(*image);
    marked(*image, Kind::Image, [&] { images_->write(*image); });
    return 1;
}

void woxPDFVisitor::displayIOCAImage(woxImageObject* image) {
    if (image) images_->displayIOCAImage(*image);
}

void woxPDFVisitor::displayRasterImage(woxImageObject* image) {
    if (image) images_->displayRasterImage(*image);
}

void woxPDFVisitor::displayDIBImage(woxImageObject* image) {
    if (image) images_->displayDIBImage(*image);
}

void woxPDFVisitor::writeCellObject(woxCell* cell) {
    if (cell && images_) images_->writeCell(*cell);
}

void woxPDFVisitor::writeTiffObject(woxTiffObject* /*tiff*/) {
    // Nothing makes TIFF pages; their images arrive as image objects.
}

int woxPDFVisitor::writeIntContainerObject(woxContainerObject* container) {
    if (!container || !pageOpen_ || container->isRemoved() || container->isSuppressed()) return 0;
    marked(*container, Kind::Image, [&] { images_->writeContainer(*container); });
    return 1;
}

int woxPDFVisitor::writeExtContainerObject(woxContainerObject* container) {
    return writeIntContainerObject(container);
}

bool woxPDFVisitor::isProcessable(const _woxImgInfo* info) {
    return woxPDFImageWriter::isProcessable(info);
}
