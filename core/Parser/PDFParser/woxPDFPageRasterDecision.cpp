// Which objects of a PDF page an output must rasterise, how the content of a clip is judged as a whole, and whether
// the whole page must be rendered as an image.

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGeometry.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxFileFontMapper.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFClipRegion.h"
#include "core/Parser/PDFParser/woxPDFIntBox.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

namespace {

/// An area without a path that stands for what the parser could not give as objects, such as text in a font that
/// the outputs cannot write: only a rendering of the page shows it.
bool isRenderedRegion(const woxGraphicObject* object) {
    if (!object || object->getType() != GraphObjectType::Area || !object->hasTobeRasterized()) return false;
    const woxLinkedList<woxGraphicObject>* path = static_cast<const woxAreaObject*>(object)->getObjectList();
    return !path || path->getCount() == 0;
}

/// The image itself, or the image a reference places; else null.
woxImageObject* imageOf(woxGraphicObject* object) {
    if (object && object->getType() == GraphObjectType::Reference) {
        object = static_cast<woxReferenceObject*>(object)->getObject();
    }
    return object && object->getType() == GraphObjectType::Image ? static_cast<woxImageObject*>(object) : nullptr;
}

/// The [CHARSET RENDERING] entry that asks for the name's text to be rendered as an image.
bool asksForRasterRendering(const char* name) {
    const tagCHARSET_RENDERING* rule = theMappingDef().getCSRendering(name);
    return rule && rule->flag == WOX_MD_CSR_FLAG::AFPFont && rule->option == woxRenderingOption::Rasterize;
}

/// The names that the Type 3 conversion gives to the character sets it builds, such as "C0ABCDEF_T1...".
bool isConvertedType3Name(const char* name) {
    const std::string_view text = name ? name : "";
    return text.size() >= 11 && text.size() <= 17 && text[0] == 'C' && text.substr(8, 3) == "_T1";
}

/// Text in a Type 3 font some of whose glyphs are drawn with paths: page images draw Type 3 glyphs from their
/// bitmaps, and such a glyph has none.
bool isTextOfType3Paths(const woxGraphicObject* object) {
    if (object->getType() != GraphObjectType::Text) return false;
    const woxAFPFont* font = static_cast<const woxTextObject*>(object)->getAfpFont();
    const woxFontRepresentation* representation = font ? font->getIPFontRepresentation() : nullptr;
    return representation && representation->getType() == WOX_RT_TYPE3 &&
           static_cast<const woxType3FontRepresentation*>(representation)->hasVectorGlyph();
}

/// Text in a CID font of a Chinese, Japanese or Korean collection that the input names without a program: page
/// images have no face with its glyphs, which the PDF library finds among the installed ones.
bool isTextOfNamedCollection(const woxGraphicObject* object) {
    if (object->getType() != GraphObjectType::Text) return false;
    const woxAFPFont* font = static_cast<const woxTextObject*>(object)->getAfpFont();
    return font && font->isNamedCollectionFont();
}

using IntBox = woxPDFIntBox;

_BBox clipPathBox(const woxAreaObject& area) {
    return {area.getMinPoint(), area.getMaxPoint()};
}

/// A clip to one rectangle along the page's axes, whose box is the clip itself: it cuts exactly the objects that
/// reach beyond the box.
bool isUprightRectangle(const woxAreaObject& area) {
    const woxLinkedList<woxGraphicObject>* path = area.getObjectList();
    if (!area.isPathRectangle() || area.getSubPathCount() != 1 || !path || path->getCount() == 0) return false;
    constexpr float kSlack = 0.5f;
    return std::ranges::all_of(*path, [&](const woxGraphicObject* part) {
        if (!part) return false;
        // The subpath's own brackets.
        if (part->getType() == GraphObjectType::BeginControl || part->getType() == GraphObjectType::EndControl) {
            return true;
        }
        if (part->getType() != GraphObjectType::Line) return false;
        const _woxFloatPoint from = part->getAbsolutePos();
        const _woxFloatPoint to = static_cast<const woxLineObject*>(part)->getLineTo();
        return std::fabs(from.x - to.x) <= kSlack || std::fabs(from.y - to.y) <= kSlack;
    });
}

/// A clip to a rectangle along the page's axes whose corners are cut off by edges that reach no further than `cut`
/// either way, as producers clip the borders of table cells to mitre their corners where they meet. It cuts what the
/// rectangle cuts, and at its corners only what lies within `cut` of them, which the tolerance lets pass. A curve
/// drawn in short edges is no such clip: its edges stand away from the corners.
bool isRectangleWithCutCorners(const woxAreaObject& area, float cut) {
    const woxLinkedList<woxGraphicObject>* path = area.getObjectList();
    if (area.getSubPathCount() != 1 || !path || path->getCount() == 0) return false;
    // Every clip of a page is asked this: its edges are read in place, in two passes, with no copy of them.
    const auto isBracket = [](GraphObjectType type) {
        return type == GraphObjectType::BeginControl || type == GraphObjectType::EndControl;
    };
    std::optional<_BBox> box;
    for (const woxGraphicObject* part : *path) {
        if (!part) return false;
        const GraphObjectType type = part->getType();
        if (isBracket(type)) continue;
        if (type != GraphObjectType::Line) return false;
        const _woxFloatPoint from = part->getAbsolutePos();
        if (!box) box = _BBox{from, from};
        for (const _woxFloatPoint point : {from, static_cast<const woxLineObject*>(part)->getLineTo()}) {
            box->min.x = std::min(box->min.x, point.x), box->min.y = std::min(box->min.y, point.y);
            box->max.x = std::max(box->max.x, point.x), box->max.y = std::max(box->max.y, point.y);
        }
    }
    if (!box) return false;
    constexpr float kSlack = 0.5f;
    const auto nearCorner = [&](_woxFloatPoint point, float cornerX, float cornerY) {
        return std::fabs(point.x - cornerX) <= 2 * cut && std::fabs(point.y - cornerY) <= 2 * cut;
    };
    return std::ranges::all_of(*path, [&](const woxGraphicObject* part) {
        if (isBracket(part->getType())) return true;
        const _woxFloatPoint from = part->getAbsolutePos();
        const _woxFloatPoint to = static_cast<const woxLineObject*>(part)->getLineTo();
        if (std::fabs(from.x - to.x) <= kSlack || std::fabs(from.y - to.y) <= kSlack) return true;
        if (std::fabs(from.x - to.x) > cut || std::fabs(from.y - to.y) > cut) return false;
        for (const float x : {box->min.x, box->max.x}) {
            for (const float y : {box->min.y, box->max.y}) {
                if (nearCorner(from, x, y) && nearCorner(to, x, y)) return true;
            }
        }
        return false;
    });
}

/// A path of one straight segment that runs along neither axis, which coded outputs but PDF draw as an image.
bool isLoneSlantedSegment(const woxAreaObject& area) {
    constexpr int kObjectsOfOneSegment = 3;
    const woxLinkedList<woxGraphicObject>* path = area.getObjectList();
    return area.getSubPathCount() == 1 && path && path->getCount() <= kObjectsOfOneSegment && !area.isPathRectangle() &&
           !area.isPathHLine() && !area.isPathVLine();
}

/// How far beyond a clip's box an object may reach and still count as inside it: a stroke as far again as its own
/// width, which is all that a clip that trims its sides or its mitred corners cuts off.
float reachAllowed(const woxGraphicObject& object, float tolerance) {
    if (object.getType() != GraphObjectType::Area) return tolerance;
    const auto& area = static_cast<const woxAreaObject&>(object);
    const bool stroked = area.getFillType() == woxAreaObject::eFillType::None || area.isDrawBoundary();
    return stroked ? tolerance + std::max(area.getLineWidth(), 0.0f) : tolerance;
}

/// Whether the content lies within the clip path's box, or within it grown by the tolerance: the clip then cuts
/// nothing away. `trace` is the log of developer test mode, or null.
bool clipHoldsContent(const _BBox& path, const IntBox& inner, float tolerance, woxLogStream* trace) {
    if (IntBox(path).contains(inner)) {
        if (trace) trace->log("%s", "\n\tClip Area Content is completely within Clip Box. Rasterization not done.");
        return true;
    }
    const _BBox grown{{path.min.x - tolerance, path.min.y - tolerance},
                      {path.max.x + tolerance, path.max.y + tolerance}};
    if (trace) {
        trace->log("\n\tNewClipPathBox> TL=%0.2f, %0.2f BR=%0.2f, %0.2f", grown.min.x, grown.min.y, grown.max.x,
                   grown.max.y);
    }
    if (!IntBox(grown).contains(inner)) return false;
    if (trace) {
        trace->log(
            "\n\tClip Area Content is completely within New Clip Path Box created with tolerance %0.2f "
            "of in output resolution. Rasterization not done.",
            tolerance);
    }
    return true;
}

/// The PDF outputs embed the program that the input embedded, which shows the text's glyphs whatever characters
/// they stand for.
bool keepsOwnProgram(const woxAFPFont* font, OutputFormat output) {
    return font && font->isFontEmbeded() && font->getFontProgramFile() && isPDFOutput(output);
}

/// The steepest slant, either way, that an italic face stands for: producers make an oblique face of an upright one at
/// 10 to 20 degrees.
constexpr double kSteepestItalic = 20;

/// Whether AFP output writes a slanted run as text in the italic face of the standard face that it sets the run's font
/// in; a font that keeps its own glyphs, or has no italic face, has no such face.
bool setsInItalicFace(const woxTextObject& text) {
    const woxAFPFont* font = text.getAfpFont();
    if (!font || std::fabs(text.slantOfGlyphs()) > kSteepestItalic) return false;
    const woxFontRepresentation* representation = font->getIPFontRepresentation();
    if (representation && representation->getType() == WOX_RT_TYPE3) return false;
    return woxGlobalDSPool::getSingleton()->getFileFontMapper()->italicAFPFaceOf(*font).has_value();
}

}  // namespace

// ---- The page as a whole

bool woxPDFPage::assertToBeRasterized() {
    const ObjectList* objects = getObjectList();
    if (!objects || objects->getCount() != 1 || !isRightAngle(pageRotation_)) return true;
    woxImageObject* image = imageOf(*objects->begin());
    if (!image || image->getFlip() != woxImgFlip::None) return true;

    const auto unitsPerInch = static_cast<float>(image->getUnitsPerInch());
    const auto resolution = static_cast<float>(getResolution());
    if (unitsPerInch <= 0 || resolution <= 0) return true;
    float width = static_cast<float>(image->getSize().cx) / unitsPerInch;
    float height = static_cast<float>(image->getSize().cy) / unitsPerInch;
    if (pageRotation_ == 90 || pageRotation_ == 270) std::swap(width, height);
    const float pageWidth = static_cast<float>(getWidth()) / resolution;
    const float pageHeight = static_cast<float>(getHeight()) / resolution;
    return !(std::fabs(width - pageWidth) <= 0.5F && std::fabs(height - pageHeight) <= 0.5F);
}

bool woxPDFPage::hasObjectsThatPageImagesCannotDraw() const {
    const ObjectList* objects = getObjectList();
    if (!objects) return false;
    if (softMaskedMarks_) return true;
    for (woxGraphicObject* object : *objects) {
        if (!object || object->isSuppressed()) continue;
        if (isShadingArea(object) || isRenderedRegion(object)) return true;
        if (isClipArea(object) &&
            (object->hasTobeRasterized() || static_cast<const woxBeginControlObject*>(object)->cutsReachingContent())) {
            return true;
        }
        if (imageOf(object) && object->hasTobeRasterized()) return true;
        if (isTextOfType3Paths(object) || isTextOfNamedCollection(object)) return true;
    }
    return false;
}

// ---- One object

bool woxPDFPage::hasTobeRasterized(woxGraphicObject* object) {
    if (!object) return false;
    switch (object->getType()) {
    case GraphObjectType::Text: return hasTextTobeRasterized(static_cast<woxTextObject*>(object));
    case GraphObjectType::Line: return hasLineTobeRasterized(static_cast<woxLineObject*>(object));
    case GraphObjectType::Image: return hasImageTobeRasterized(static_cast<woxImageObject*>(object));
    case GraphObjectType::Area: return hasAreaTobeRasterized(static_cast<woxAreaObject*>(object));
    case GraphObjectType::Reference: return hasImageTobeRasterized(static_cast<woxReferenceObject*>(object));
    case GraphObjectType::BeginControl:
        if (logsDevTest())
            logStream_->logInfo("\nWarning! BeginControlObject not expected in woxPDFPage::hasTobeRasterized()");
        return false;
    case GraphObjectType::EndControl: return true;
    default: return false;
    }
}

bool woxPDFPage::hasTextTobeRasterized(woxTextObject* text) {
    if (!text) return false;
    if (!text->doesGlyphNamesExist() && !keepsOwnProgram(text->getAfpFont(), settings_.getOutputFormat())) {
        if (logsAll()) {
            logStream_->log(
                "\r\nText>%s< rasterized since glyph names used in this text are not found either in font "
                "file or in nostdencoding.def file",
                text->getText());
        }
        return true;
    }
    // AFP text has no way to mirror its characters, nor to set them backwards or at a slant other than that of an
    // italic face. Glyphs that two flips stand upright again it sets along the axes that they read by.
    if (hasAny(settings_.getOutputFormat(), OutputFormat::AFP) &&
        (text->showsGlyphsMirrored() || (text->slantOfGlyphs() != 0 && !setsInItalicFace(*text)))) {
        return true;
    }
    woxAFPFont* font = text->getAfpFont();
    if (!font) return false;
    // PDF output names such a font again, for readers to draw as they drew the input, and HTML writes its characters,
    // which the browser sets in a face of their language as a reader does; a picture of them would show them twice.
    // The other outputs, and PDF output that must embed its fonts, have no face with its glyphs: the PDF library
    // draws them with one that is installed, as it does for the input.
    const OutputFormat output = settings_.getOutputFormat();
    if (font->isNamedCollectionFont() && output != OutputFormat::PDF && output != OutputFormat::HTML) return true;
    const woxFontRepresentation* representation = font->getIPFontRepresentation();
    if (representation && representation->getType() == WOX_RT_TYPE3) return hasType3TextTobeRasterized(*font);

    const float rotation = text->getRotation();
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270 && rotation != 360) return true;
    return hasMappedTextTobeRasterized(*text, *font);
}

bool woxPDFPage::isKeptOverPageImage(const woxTextObject& text) {
    const woxAFPFont* font = text.getAfpFont();
    if (!font || !text.doesGlyphNamesExist()) return false;
    // The PDF output writes the text of a Type 3 font over the image in a font of blank glyphs.
    const woxFontRepresentation* representation = font->getIPFontRepresentation();
    return font->isPDFFont() || (representation && representation->getType() == WOX_RT_TYPE3);
}

bool woxPDFPage::hasType3TextTobeRasterized(const woxAFPFont& font) const {
    const char* name = font.getAfpFontName();
    // Such a font stands for an AFP character set: AFP output and page images build one from its glyphs, but PDF
    // output can show the text in it only from the character set of the resources, and else only as an image.
    if (isConvertedType3Name(name) &&
        (!isPDFOutput(settings_.getOutputFormat()) || theResources().hasCharSetFile(std::string(name, 8).c_str()))) {
        return false;
    }
    const auto* representation = static_cast<const woxType3FontRepresentation*>(font.getIPFontRepresentation());
    return (name && *name) || representation->hasVectorGlyph();
}

/// A font that the mapping definition maps to an AFP font is written as text, unless its rendering rule asks for an
/// image; an unmapped one is rasterised when the catch-all rule asks for that.
bool woxPDFPage::hasMappedTextTobeRasterized(woxTextObject& text, woxAFPFont& font) const {
    const int height = text.getCurrentFontHeight();
    const auto known = std::ranges::find_if(
        mappedAnswers_, [&](const FontAnswer& answer) { return answer.font == &font && answer.height == height; });
    if (known != mappedAnswers_.end()) return known->rasterized;
    const bool rasterized = hasMappedFontTobeRasterized(font, height);
    mappedAnswers_.push_back({&font, height, rasterized});
    return rasterized;
}

bool woxPDFPage::hasMappedFontTobeRasterized(const woxAFPFont& font, int height) const {
    const char* typeface = font.getFontTypeFaceName();
    const char* family = font.getFamilyName();
    const bool bold = font.isBold(), italic = font.isItalic();
    const auto same = [](const std::optional<std::string>& kept, const char* name) {
        return kept ? name && *kept == name : !name;
    };
    if (const auto& last = lastMappedAnswer_; last && same(last->typeface, typeface) && same(last->family, family) &&
                                              last->bold == bold && last->italic == italic && last->height == height) {
        return last->rasterized;
    }
    const auto kept = [](const char* name) { return name ? std::optional<std::string>(name) : std::nullopt; };
    lastMappedAnswer_ =
        MappedAnswer{kept(typeface), kept(family), bold,
                     italic,         height,       mappedTextAsksForRaster(typeface, family, bold, italic, height)};
    return lastMappedAnswer_->rasterized;
}

bool woxPDFPage::mappedTextAsksForRaster(const char* typeface, const char* family, bool bold, bool italic, int height) {
    if (asksForRasterRendering(typeface)) return true;
    const WOX_FONT_WEIGHT weight = bold ? WOX_FONT_WEIGHT::Bold : WOX_FONT_WEIGHT::Regular;
    if (theMappingDef().getAFPFontName(typeface, family, weight, italic,
                                       static_cast<float>(height) / woxAFPFont::kDecipointsPerPoint)) {
        return false;
    }
    return asksForRasterRendering("*");
}

bool woxPDFPage::hasAreaTobeRasterized(woxAreaObject* area) {
    if (!area) return false;
    if (area->hasObjectTobeRasterized(static_cast<int>(getGOCAObjectCount()), settings_)) return true;
    // PDF output keeps a lone slanted segment as a path, but readers draw one that reaches far beyond the page from
    // coordinates too large for their arithmetic to place it where it was; its raster block is cut to the page.
    return isPDFOutput(settings_.getOutputFormat()) && isLoneSlantedSegment(*area) && reachesFarBeyond(*area);
}

bool woxPDFPage::reachesFarBeyond(woxAreaObject& area) const {
    const _BBox* box = area.getBBox();
    const auto width = static_cast<float>(getWidth()), height = static_cast<float>(getHeight());
    return box && (box->min.x < -width || box->max.x > 2 * width || box->min.y < -height || box->max.y > 2 * height);
}

bool woxPDFPage::hasImageTobeRasterized(woxImageObject* image) const {
    if (!image) return false;
    if (image->getFGColorSpace() == woxColorSpace::Pattern) return true;
    const int depth = image->getColorDepth();
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32) return true;
    if (image->getMaskType() == woxImageObject::MaskType::ColorKey) return true;

    const uint16_t columns = image->getXSize(), rows = image->getYSize();
    const long width = image->getSize().cx, height = image->getSize().cy;
    if (columns == 1 && width > getWidth() * 75 / 100) return false;
    if (rows == 1 && height > getHeight() * 75 / 100) return false;
    // A strip one pixel thick, as gradients are drawn.
    return (columns == 1 && rows >= 2) || (rows == 1 && columns >= 2);
}

// A shared image is placed by references, and a pattern fill or a colour key needs a rendering in every use.
bool woxPDFPage::hasImageTobeRasterized(woxReferenceObject* reference) const {
    woxImageObject* image = imageOf(reference);
    if (!image) return false;
    return image->getFGColorSpace() == woxColorSpace::Pattern ||
           image->getMaskType() == woxImageObject::MaskType::ColorKey;
}

// The composite of a soft-masked image is made over white, which is right only where nothing lies beneath it.
bool woxPDFPage::hasSoftMaskedImageTobeRasterized(woxGraphicObject* object) {
    const woxImageObject* image = imageOf(object);
    const _BBox* box = object ? object->getBBox() : nullptr;
    if (!image || !box || image->getMaskType() != woxImageObject::MaskType::Soft) return false;
    measureDeferredBoxes();
    const IntBox drawn(*box);
    return std::ranges::any_of(analysisBoxes_,
                               [&](const AnalysisBox& beneath) { return IntBox(beneath.box).overlaps(drawn); });
}

// ---- Clips

bool woxPDFPage::isClipArea(woxGraphicObject* object) {
    return object && object->getType() == GraphObjectType::BeginControl &&
           hasAny(static_cast<woxBeginControlObject*>(object)->getFlags(), ControlFlag::ClipBegin);
}

bool woxPDFPage::hasClipAreaTobeRasterized(ObjectNode** node) {
    if (!node || !*node || !isClipArea((*node)->getInfo())) return false;
    auto* clip = static_cast<woxBeginControlObject*>((*node)->getInfo());
    const bool devTest = logsDevTest();
    if (devTest) logStream_->log("\nProcessing Objects within Clip Area");

    ObjectNode* const inside = (*node)->getNextNodePtr();
    const std::optional<_BBox> content = findClipObjectsBBox(node);
    if (!content) return false;
    const bool answer = hasClipAreaTobeRasterized(&*content, clip);
    if (answer && markObjectsReachingOut(inside, *node, *clip)) {
        if (devTest) logStream_->log("\n\tOnly the objects that reach beyond the clip's rectangle are rasterized.");
        return false;
    }
    // Content within the box of a path that is not a rectangle may still lie outside the path.
    if (!answer && !clip->clipsToOutlines()) markObjectsCutByClip(inside, *node, *clip, false);
    if (answer) {
        if (const std::optional<_BBox> resized = getResizedClipBBox(&*content, clip)) clip->setBBox(&*resized);
        // The outputs draw the clip's content only in its image: its texts are marked, so that the loss of their
        // words is told where the output cannot keep them.
        for (ObjectNode* walk = inside; walk && walk != *node; walk = walk->getNextNodePtr()) {
            woxGraphicObject* object = walk->getInfo();
            if (object && object->getType() == GraphObjectType::Text) object->setRasterize(true);
        }
    }
    if (devTest) logStream_->log("\nProcessing completed");
    return answer;
}

std::optional<_BBox> woxPDFPage::findClipObjectsBBox(ObjectNode** node) {
    if (!node || !*node || !(*node)->getInfo()) return std::nullopt;
    woxGraphicObject* marker = (*node)->getInfo();
    if (marker->getType() != GraphObjectType::BeginControl) return std::nullopt;
    auto* clip = static_cast<woxBeginControlObject*>(marker);

    std::optional<_BBox> content;
    ObjectNode* current = (*node)->getNextNodePtr();
    for (; current; current = current->getNextNodePtr()) {
        woxGraphicObject* object = current->getInfo();
        if (!object) continue;
        if (object->getType() == GraphObjectType::EndControl &&
            hasAny(static_cast<woxEndControlObject*>(object)->getFlags(), ControlFlag::ClipEnd)) {
            break;
        }
        // An object that the device marked, such as one seen through a soft mask, stays marked.
        if (!object->hasTobeRasterized()) object->setRasterize(hasTobeRasterized(object));
        if (object->getType() == GraphObjectType::Text) bindTextWithFont(static_cast<woxTextObject*>(object));

        const _BBox* box = object->getBBox();
        if (!box) {
            if (logsAll()) {
                logStream_->logInfo("\n Warning! Bounding box value is NULL");
                logStream_->logInfo("%s", getObjectLogInfo(object).c_str());
            }
            return std::nullopt;
        }
        if (objectOutsideClipArea(clip, box)) {
            object->setSuppress(true);
            continue;
        }
        if (!content) {
            content = *box;
            const bool soca = isSOCAColor(object) && !isShadingArea(object);
            clip->setUniqueColor(soca);
            clip->setSOCAColor(soca);
            clip->setFGColorSpace(woxColorSpace::None);
            if (soca) {
                clip->setForeColor(object->getForeColor());
                clip->setFGColorSpace(object->getFGColorSpace());
            }
            continue;
        }
        content->min.x = std::min(content->min.x, box->min.x);
        content->min.y = std::min(content->min.y, box->min.y);
        content->max.x = std::max(content->max.x, box->max.x);
        content->max.y = std::max(content->max.y, box->max.y);
        if (clip->isUniqueColor() && clip->isSOCAColor() &&
            (object->getForeColor() != clip->getForeColor() || object->getFGColorSpace() != clip->getFGColorSpace() ||
             isShadingArea(object))) {
            clip->setUniqueColor(false);
            clip->setSOCAColor(false);
            clip->setFGColorSpace(woxColorSpace::None);
        }
    }
    *node = current;
    return content;
}

bool woxPDFPage::markObjectsReachingOut(ObjectNode* first, const ObjectNode* end, woxBeginControlObject& clip) {
    const woxAreaObject* area = clip.getClipObject();
    if (!area || clip.clipsToOutlines() || !cutsAsItsBox(*area)) return false;
    markObjectsCutByClip(first, end, clip, true);
    return true;
}

void woxPDFPage::markObjectsCutByClip(ObjectNode* first, const ObjectNode* end, woxBeginControlObject& clip,
                                      bool byBox) {
    const woxAreaObject* area = clip.getClipObject();
    if (!area) return;
    // PDF output writes every path of a clip; the other outputs draw what a clip's content shows only through the
    // rasteriser, and must be told which objects a path cuts.
    const float tolerance = clipTolerance();
    std::vector<woxPDFClipRegion> regions;
    if (!isPDFOutput(settings_.getOutputFormat())) {
        for (const std::shared_ptr<const woxAreaObject>& enclosing : clip.getEnclosingClips()) {
            if (enclosing && !cutsAsItsBox(*enclosing)) regions.emplace_back(*enclosing);
        }
        if (!cutsAsItsBox(*area)) regions.emplace_back(*area);
    }
    if (!byBox && regions.empty()) return;
    const _BBox path = clipPathBox(*area);
    for (ObjectNode* node = first; node && node != end; node = node->getNextNodePtr()) {
        woxGraphicObject* object = node->getInfo();
        if (!object || object->isSuppressed() || object->getType() == GraphObjectType::BeginControl ||
            object->getType() == GraphObjectType::EndControl) {
            continue;
        }
        const _BBox* box = object->getBBox();
        if (!box) continue;
        // Content that reaches as far as the tolerance beyond a path counts as inside it, as it does for a box, and a
        // stroke as far again as its width.
        const float reach = reachAllowed(*object, tolerance);
        _BBox within = *box;
        for (auto [low, high] : {std::pair{&within.min.x, &within.max.x}, std::pair{&within.min.y, &within.max.y}}) {
            const float middle = (*low + *high) / 2;
            *low = std::min(*low + reach, middle);
            *high = std::max(*high - reach, middle);
        }
        const bool cut =
            (byBox && !clipHoldsContent(path, IntBox(*box), reach, nullptr)) ||
            std::ranges::any_of(regions, [&](const woxPDFClipRegion& region) { return !region.holds(within); });
        if (!cut) continue;
        object->setRasterize(true);
        clip.setCutsReachingContent(true);
        // Only what lies inside the clip shows, so that is all its raster block need hold: a shading cut to a
        // small box may spread over the whole page. A text keeps the box that its font gives it.
        if (object->getType() != GraphObjectType::Text) {
            const _BBox cutBox{{std::max(box->min.x, path.min.x), std::max(box->min.y, path.min.y)},
                               {std::min(box->max.x, path.max.x), std::min(box->max.y, path.max.y)}};
            object->setBBox(&cutBox);
        }
    }
}

bool woxPDFPage::objectOutsideClipArea(woxBeginControlObject* clip, const _BBox* box) {
    const woxAreaObject* area = clip ? clip->getClipObject() : nullptr;
    if (!area || !box) return false;
    const _BBox path = clipPathBox(*area);
    const IntBox p(path), b(*box);
    if (p.overlaps(b)) return false;

    if (logsDevTest()) {
        logStream_->log("Clip Object is outside Clip Area\n");
        logStream_->log("%s", getObjectLogInfo(clip).c_str());
        logStream_->log("\tClipPath TL=%0.2f,%0.2f BR=%0.2f,%0.2f\n", path.min.x, path.min.y, path.max.x, path.max.y);
    }
    return true;
}

bool woxPDFPage::cutsAsItsBox(const woxAreaObject& path) const {
    if (const std::optional<bool> known = path.cutsAsItsBox()) return *known;
    return isUprightRectangle(path) || isRectangleWithCutCorners(path, clipTolerance());
}

void woxPDFPage::judgeClipPath(woxAreaObject& path) const {
    // PDF output writes every clip's path, and asks this only of a clip whose content reaches beyond its box.
    if (!isPDFOutput(settings_.getOutputFormat())) path.setCutsAsItsBox(cutsAsItsBox(path));
}

float woxPDFPage::clipTolerance() const {
    const int pageResolution = settings_.getPageResolution();
    if (pageResolution <= 0) return 0;
    return static_cast<float>(getResolution() * settings_.getClipTolerance()) / static_cast<float>(pageResolution);
}

bool woxPDFPage::hasClipAreaTobeRasterized(const _BBox* content, woxBeginControlObject* clip) {
    woxAreaObject* area = clip ? clip->getClipObject() : nullptr;
    if (!area || !content) return false;
    const bool devTest = logsDevTest();
    const auto note = [&](const char* text) {
        if (devTest) logStream_->log("%s", text);
    };
    const _BBox path = clipPathBox(*area);
    const _BBox& c = *content;
    if (devTest) {
        logStream_->log("\nClipPathBox> TL=%0.2f, %0.2f BR=%0.2f, %0.2f", path.min.x, path.min.y, path.max.x,
                        path.max.y);
        logStream_->log("\n\tClipContentBox> TL=%0.2f, %0.2f BR=%0.2f, %0.2f", c.min.x, c.min.y, c.max.x, c.max.y);
    }

    if (path.max.x - path.min.x < 1 || path.max.y - path.min.y < 1) {
        note("\n\tClip Area width or height is zero. Rasterization not done.");
        return false;
    }
    if (clip->clipsToOutlines()) {
        // Only the rasteriser draws what shows through the glyphs.
        note("\n\tClip path is the outlines of text. Rasterized.");
        return true;
    }
    if (area->getFillType() == woxAreaObject::eFillType::NonZeroWinding && area->getSubPathCount() > 1) {
        note("\n\tClip path is rasterized since Subpathcount is greater than one");
        return true;
    }
    const IntBox p(path), inner(c);
    if (clipHoldsContent(path, inner, clipTolerance(), devTest ? logStream_ : nullptr)) return false;
    if (c.max.x - c.min.x < 1 || c.max.y - c.min.y < 1) {
        note("\n\tClip Area Content width or height is zero. Rasterization not done.");
        return false;
    }

    if (p.left < inner.right && inner.left < p.right && p.top < inner.bottom && inner.top < p.bottom) {
        if (area->isPathRectangle() && p.left <= 0 && p.top <= 0 && p.right >= getWidth() && p.bottom >= getHeight()) {
            note("\n\tClip Path is rectangle and has same size as Page. Rasterization not done.");
            return false;
        }
        if (devTest) {
            logStream_->log("\n\tClip Path is Rasterized");
        } else if (logsAll()) {
            logStream_->log("\nClipPathBox> TL=%0.2f, %0.2f BR=%0.2f, %0.2f RF=Y", path.min.x, path.min.y, path.max.x,
                            path.max.y);
            logStream_->log("\n\tClipContentBox> TL=%0.2f, %0.2f BR=%0.2f, %0.2f", c.min.x, c.min.y, c.max.x, c.max.y);
        }
        return true;
    }
    note("\n\tClip Path Box is outside Clip Content Box. Rasterization not done.");
    return false;
}

std::optional<_BBox> woxPDFPage::getResizedClipBBox(const _BBox* content, woxBeginControlObject* clip) const {
    const woxAreaObject* area = clip ? clip->getClipObject() : nullptr;
    if (!area || !content) return std::nullopt;
    const _BBox path = clipPathBox(*area);
    const _BBox resized{{std::max(content->min.x, path.min.x), std::max(content->min.y, path.min.y)},
                        {std::min(content->max.x, path.max.x), std::min(content->max.y, path.max.y)}};
    if (logsAll()) {
        logStream_->log("\n\tResizedClipPathBox> TL=%0.2f, %0.2f BR=%0.2f, %0.2f RF=Y", resized.min.x, resized.min.y,
                        resized.max.x, resized.max.y);
    }
    return resized;
}

bool woxPDFPage::isShadingArea(const woxGraphicObject* object) {
    return object && object->getType() == GraphObjectType::Area &&
           static_cast<const woxAreaObject*>(object)->isShading();
}

bool woxPDFPage::isSOCAColor(woxGraphicObject* object) const {
    if (!object) return false;
    // Glyphs drawn with paths may set colours of their own, which the text's colour does not tell.
    if (isTextOfType3Paths(object)) return false;
    // Colour images keep their own colours.
    if (woxImageObject* image = imageOf(object)) {
        if (const _woxImgInfo* info = image->getIPImgInfo(); info && info->bitsPerPixel != 1) return false;
    }
    const woxColorSpace space = object->getFGColorSpace();
    const auto color = static_cast<unsigned long>(object->getForeColor());
    woxColor* const* table = settings_.getAFPColorTable();
    if (lastSOCAAnswer_ && lastSOCAAnswer_->table == table && lastSOCAAnswer_->space == space &&
        lastSOCAAnswer_->color == color) {
        return lastSOCAAnswer_->soca;
    }
    double distance = 0;
    bool soca = false;
    switch (space) {
    case woxColorSpace::RGB:
        soca = woxUtils::getNearestSOCAColorFromRGB(table, woxRGB::unpack(color), &distance);
        break;
    case woxColorSpace::CMYK:
        soca = woxUtils::getNearestSOCAColorFromCMYK(table, woxCMYK::unpack(color), &distance);
        break;
    default: break;
    }
    lastSOCAAnswer_ = SOCAAnswer{table, space, color, soca};
    return soca;
}

// ---- Objects passed over by a growing raster block

bool woxPDFPage::keepsTextBeneathBlocks() const {
    // The block's image is rendered from the page with all that lies in it and drawn over the page's objects, so
    // the text beneath it looks as it did, and stays text.
    return !isPDFOutput(settings_.getOutputFormat());
}

void woxPDFPage::addToSkipObjects(woxGraphicObject* object) {
    if (!object) return;
    if (!skipObjects_) {
        try {
            skipObjects_ = std::make_unique<ObjectList>(false);
        } catch (const std::bad_alloc&) {
            throw "Error while allocating memory for skip object list";
        }
    }
    skipObjects_->add(object);
}

void woxPDFPage::chkSkipObjects(_RBBox* block) {
    if (!block || !block->bbox || !skipObjects_ || skipObjects_->isEmpty()) return;
    const bool devTest = logsDevTest();
    if (devTest) logStream_->log("\nChecking if skip objects fall within this raster block");

    const IntBox area(*block->bbox);
    std::vector<bool> merged;
    for (woxGraphicObject* object : *skipObjects_) {
        const _BBox* box = object ? object->getBBox() : nullptr;
        const bool inside = box && area.contains(IntBox(*box));
        merged.push_back(inside);
        // The block is rendered from the page with all that lies in it, and an image in one colour keeps only
        // the pixels of that colour: an object of another colour that reaches into the block would be cut out of
        // the image, and the image would cover what stays of it on the page.
        const bool reachesIn = box && area.overlaps(IntBox(*box));
        if (reachesIn && block->uniqueColor &&
            (object->getFGColorSpace() != block->colorSpace ||
             static_cast<unsigned long>(object->getForeColor()) != block->colorValue || isShadingArea(object))) {
            block->uniqueColor = false;
        }
        if (!inside || (object->getType() == GraphObjectType::Text && keepsTextBeneathBlocks())) continue;
        object->setRasterize(true);
        if ((devTest || logsAll()) && logText_) *logText_ += "\n\t" + getObjectLogInfo(object);
    }
    if (devTest) {
        size_t index = 0;
        for (woxGraphicObject* object : *skipObjects_) {
            logStream_->log("\n\t%s, Merge=%s", getObjectLogInfo(object).c_str(), merged[index++] ? "Y" : "N");
        }
    }
    skipObjects_.reset();
}
