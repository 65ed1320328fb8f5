#include "core/Parser/PDFParser/woxIPSOutputDev.h"

#include <Annot.h>
#include <Catalog.h>
#include <Gfx.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFormats.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/Parser/PDFParser/woxIPSFontSetup.h"
#include "core/Parser/PDFParser/woxIPSTextRuns.h"
#include "core/Parser/PDFParser/woxIPSType3Fonts.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr uint32_t kPdfInfo = 0x100;
constexpr uint32_t kAllLevel = 0x0800EFFF;
constexpr uint32_t kInputWarnings = 0x8000000;

unsigned long packRGB(const GfxRGB& rgb) {
    return colToByte(rgb.r) + (static_cast<unsigned long>(colToByte(rgb.g)) << 8) +
           (static_cast<unsigned long>(colToByte(rgb.b)) << 16);
}

/// Page images of PDF input, which draw a page whole through the renderer where they cannot draw an object of it.
bool drawsPagesWhole(const woxIni& settings) {
    return settings.isCodedOutput() && isRasterOutput(settings.getOutputFormat());
}

/// Outputs of PDF input that show a mark seen through a soft mask as a rendering of its place shows it: in a raster
/// block, or in the page drawn whole. The others draw it opaque.
bool showsSoftMasks(const woxIni& settings) {
    const OutputFormat format = settings.getOutputFormat();
    return settings.isCodedOutput() && (format == OutputFormat::AFP || format == OutputFormat::HTML ||
                                        isPDFOutput(format) || isRasterOutput(format));
}

/// The log's name of each colour space whose colours are taken as RGB.
constexpr std::pair<GfxColorSpaceMode, const char*> kRGBLabels[] = {
    {csDeviceGray, "Gray"}, {csCalGray, "CALGray"},     {csDeviceRGB, "RGB"},
    {csCalRGB, "CALRGB"},   {csLab, "CIELab"},          {csIndexed, "Indexed"},
    {csICCBased, "ICC"},    {csSeparation, "Seperate"}, {csDeviceN, "DeviceN"},
};

/// The fill or stroke colour of a state, its space, the log that shows it (null for none) and the letter of its role.
struct DrawnColor {
    GfxColorSpace& space;
    const GfxColor& color;
    woxLogStream* log;
    char letter;
};

/// The alternate space of one that converts its colours through another; null for the rest. The classes of these
/// spaces are reached by the kind, since they are not exported.
const GfxColorSpace* alternateOf(GfxColorSpace& space) {
    switch (space.getMode()) {
    case csICCBased: return static_cast<GfxICCBasedColorSpace&>(space).getAlt();
    case csSeparation: return static_cast<GfxSeparationColorSpace&>(space).getAlt();
    case csDeviceN: return static_cast<GfxDeviceNColorSpace&>(space).getAlt();
    default: return nullptr;
    }
}

unsigned long packedCMYK(const DrawnColor& drawn) {
    GfxCMYK cmyk;
    drawn.space.getCMYK(&drawn.color, &cmyk);
    const unsigned c = colToByte(cmyk.c), m = colToByte(cmyk.m), y = colToByte(cmyk.y), k = colToByte(cmyk.k);
    if (drawn.log) {
        drawn.log->log("clr> R=%c, S=CMYK, C=%d(0x%02X) M=%d(0x%02X) Y=%d(0x%02X) K=%d(0x%02X)\r\n", drawn.letter, c, c,
                       m, m, y, y, k, k);
    }
    return k + (static_cast<unsigned long>(y) << 8) + (static_cast<unsigned long>(m) << 16) +
           (static_cast<unsigned long>(c) << 24);
}

unsigned long packedRGB(const DrawnColor& drawn, const char* label) {
    GfxRGB rgb;
    drawn.space.getRGB(&drawn.color, &rgb);
    if (drawn.log) {
        const unsigned r = colToByte(rgb.r), g = colToByte(rgb.g), b = colToByte(rgb.b);
        drawn.log->log("clr> R=%c, S=%s, R=%d(0x%02X) G=%d(0x%02X) B=%d(0x%02X)\r\n", drawn.letter, label, r, r, g, g,
                       b, b);
    }
    return packRGB(rgb);
}

/// Each component byte of a packed colour moved towards the paper's value by the colour's transparency.
unsigned long overWhitePaper(unsigned long packed, int components, unsigned paper, double opacity) {
    if (opacity >= 1) return packed;
    unsigned long blended = 0;
    for (int shift = 0; shift < 8 * components; shift += 8) {
        const auto component = static_cast<double>((packed >> shift) & 0xFF);
        const auto shown = static_cast<unsigned long>(std::lround(paper + opacity * (component - paper)));
        blended |= shown << shift;
    }
    return blended;
}

}  // namespace

woxIPSOutputDev::woxIPSOutputDev(const woxIni& ini)
    : type3_(std::make_unique<woxIPSType3Fonts>(*this, ini)),
      fonts_(std::make_unique<woxIPSFontSetup>(*this, ini, *type3_)),
      text_(std::make_unique<woxIPSTextRuns>(*this, ini, *fonts_, *type3_)),
      settings_(ini) {}

woxIPSOutputDev::~woxIPSOutputDev() = default;

void woxIPSOutputDev::setLogStreamReference(woxLogStream* log) {
    logStream_ = log;
    if (log) logFlags_ = static_cast<uint32_t>(log->getLogFlags());
}

bool woxIPSOutputDev::logsInfo() const {
    return logStream_ && (logFlags_ & kPdfInfo) != 0;
}

bool woxIPSOutputDev::logsAll() const {
    return logStream_ && logFlags_ == kAllLevel;
}

void woxIPSOutputDev::countUnsupported(const char* what, const char* kind) {
    // Left out of the page and counted, so that the run does not report a complete conversion.
    ++unsupportedObjects_;
    countLeftOutQuietly(kind);
    if (logStream_ && (logFlags_ & (kPdfInfo | kInputWarnings)) != 0) {
        logStream_->log("Warning! %s is not converted and is left out of the page\r\n", what);
    }
}

bool woxIPSOutputDev::admitsMark(long long weight) {
    if (pageMarks_.add(weight)) return true;
    if (pageMarks_.firstLeftOut()) woxPDFContentLoss::noteLoss(manyMarksLoss());
    return false;
}

bool woxIPSOutputDev::drawsMark(GfxState* state, Paint paint) {
    settleSoftMaskedMarks();
    if (drawsSoftMask()) return false;
    if (!state) return true;
    const double fill = paint == Paint::Stroke ? 0 : state->getFillOpacity();
    const double stroke = paint == Paint::Fill ? 0 : state->getStrokeOpacity();
    if (std::max(fill, stroke) <= 0) return false;
    if (rendersInPlace(*state)) {
        // The objects of this mark are yet to come.
        softMaskedMarks_ = true;
        beforeSoftMaskedMarks_ = lastObject();
    } else {
        const double faintest = paint == Paint::Fill ? fill : paint == Paint::Stroke ? stroke : std::min(fill, stroke);
        tellTranslucency(faintest, state->getBlendMode());
    }
    ++marks_;
    return true;
}

woxIPSOutputDev::ObjectNode* woxIPSOutputDev::lastObject() const {
    const woxMedia::ObjectList* objects = pdfPage_ ? pdfPage_->getObjectList() : nullptr;
    return objects ? objects->getLast() : nullptr;
}

void woxIPSOutputDev::rasterizeObjectsAfter(ObjectNode* last) const {
    const woxMedia::ObjectList* objects = pdfPage_ ? pdfPage_->getObjectList() : nullptr;
    if (!objects) return;
    // The brackets of clips keep their own meaning to the raster decision; what they hold is marked by itself.
    for (ObjectNode* node = last ? last->getNextNodePtr() : objects->getFirst(); node; node = node->getNextNodePtr()) {
        woxGraphicObject* object = node->getInfo();
        if (!object) continue;
        const GraphObjectType type = object->getType();
        if (type == GraphObjectType::BeginControl || type == GraphObjectType::EndControl) continue;
        object->setRasterize(true);
        // Page images drawn object by object would show it opaque too.
        pdfPage_->noteSoftMaskedMarks();
    }
}

// The model cannot show a mark through a soft mask, nor one of the appearances that the library makes for highlights
// and the other text markups, which multiply their colour with what lies beneath: drawn opaque, a highlight would hide
// the words that it marks. A rendering of the mark's place on the page shows either.
bool woxIPSOutputDev::rendersInPlace(const GfxState& state) const {
    return (softMask_ || (drawsAnnotations_ && state.getBlendMode() != gfxBlendNormal)) && showsSoftMasks(settings_);
}

void woxIPSOutputDev::settleSoftMaskedMarks() {
    // The model cannot show a mark through a soft mask; a rendering of its place on the page can.
    if (std::exchange(softMaskedMarks_, false)) rasterizeObjectsAfter(beforeSoftMaskedMarks_);
}

void woxIPSOutputDev::tellTranslucency(double opacity, GfxBlendMode mode) {
    if (opacity < 1) {
        tellTranslucentMark("an opacity below 1");
    } else if (softMask_) {
        tellTranslucentMark("a soft mask");
    } else if (mode != gfxBlendNormal) {
        tellTranslucentMark("a blend mode");
    }
}

void woxIPSOutputDev::tellTranslucentMark(const char* through) {
    // A page image of the whole page draws the page as it is, and a text file has no marks but letters.
    if (!settings_.isCodedOutput() || settings_.getOutputFormat() == OutputFormat::ASCII) return;
    if (drawsPagesWhole(settings_)) {
        if (!heldTranslucency_) heldTranslucency_ = through;
        return;
    }
    countTranslucentMark(through);
}

void woxIPSOutputDev::settleTranslucentMarks() {
    const char* through = std::exchange(heldTranslucency_, nullptr);
    if (through && !(pdfPage_ && pdfPage_->hasObjectsThatPageImagesCannotDraw())) countTranslucentMark(through);
}

void woxIPSOutputDev::countTranslucentMark(const char* through) {
    if (std::exchange(translucentPage_, pageNumber_) == pageNumber_) return;
    ++unsupportedObjects_;
    if (!std::exchange(translucencyTold_, true)) {
        warnLineAndLog(LogFlag::InputWarnings,
                       "Warning! Page %d of the PDF draws marks through %s, which the output draws opaque: they can "
                       "hide what lies beneath them",
                       pageNumber_, through);
    } else {
        logLine(LogFlag::InputWarnings, "Warning! Page %d of the PDF draws marks through %s", pageNumber_, through);
    }
}

// ---- Page

bool woxIPSOutputDev::checkPageSlice(Page* page, double hDPI, double vDPI, int rotate, bool useMediaBox, bool crop,
                                     int sliceX, int sliceY, int sliceW, int sliceH, bool printing,
                                     bool (*abortCheck)(void*), void* abortCheckData,
                                     bool (*drawsAnnotation)(Annot*, void*), void* annotationData) {
    const woxPageSliceRequest request{hDPI,       vDPI,           rotate,          useMediaBox,   crop,
                                      sliceX,     sliceY,         sliceW,          sliceH,        printing,
                                      abortCheck, abortCheckData, drawsAnnotation, annotationData};
    return !contents_.drawInflated(page, *this, request, failure_);
}

void woxIPSOutputDev::startPage(int pageNum, GfxState* state, XRef* /*xref*/) {
    failure_.guard([&] {
        if (logsInfo()) logStream_->log("Begin page (%d): ", pageNum);
        // A page that did not end keeps what it drew through translucency told.
        if (const char* through = std::exchange(heldTranslucency_, nullptr)) countTranslucentMark(through);
        pageNumber_ = pageNum;
        stateDepth_.beginPage();
        formDepth_.beginPage();
        pageMarks_.beginPage();
        groups_.clear();
        endedGroupMarked_ = false;
        softMaskGroups_ = 0;
        softMask_ = false;
        drawsAnnotations_ = false;
        savedSoftMasks_.clear();
        softMaskedMarks_ = false;
        beforeEndedGroup_ = nullptr;
        if (pageNum < 1 || !state || !pdfPage_) {
            if (logsInfo()) logStream_->log("\r\n");
            return;
        }
        Page* page = describePage(pageNum, *state);
        if (!page) return;
        resourceStack_.clear();
        resourceStack_.push_back(page->getResourceDictObject()->copy());
        fonts_->chkFontsForRasterization(pageNum);
        if (const auto& tags = theResources().getMetainfoTagList()) pdfPage_->setMetainfoTagList(tags);
        if (sfMethodsFactory_) sfMethodsFactory_->initializePage(static_cast<woxIPSPage*>(pdfPage_));

        text_->beginPage();
        paths_.startPage();
        clip_.startPage(state);
    });
}

Page* woxIPSOutputDev::describePage(int pageNum, GfxState& state) {
    const auto resolution = static_cast<int>(settings_.getIPSPageResolution());
    Catalog* catalog = pdfDoc_ ? pdfDoc_->getCatalog() : nullptr;
    if (!catalog) {
        if (logsInfo()) logStream_->log("Document Catalog is NULL\r\n");
        return nullptr;
    }
    Page* page = catalog->getPage(pageNum);
    if (!page) {
        if (logsInfo()) logStream_->log("Could not get page object for page: %d\r\n", pageNum);
        return nullptr;
    }
    page->getDefaultCTM(pdfPage_->getDefaultCTM(), resolution, resolution, 0, false, upsideDown());

    const double width = state.getPageWidth();
    const double height = state.getPageHeight();
    const int rotation = state.getRotate();
    pdfPage_->setPageRotation(rotation);
    if (logsInfo()) {
        logStream_->log("Resolution=%d, Width=%.2f, Height=%.2f, Rotation:%d\r\n", resolution, width, height, rotation);
    }
    char name[64];
    std::snprintf(name, sizeof name, "Page%04d", pageNum);
    pdfPage_->setName(name);
    pdfPage_->setSize(static_cast<long>(width), static_cast<long>(height));
    pdfPage_->setResolution(static_cast<uint16_t>(resolution));
    pdfPage_->setId(pageNum);
    pdfPage_->setPDFDocumentRef(pdfDoc_);
    return page;
}

void woxIPSOutputDev::framePage(int pageNum, GfxState& state) {
    failure_.guard([&] {
        if (logsInfo()) logStream_->log("Begin page (%d): ", pageNum);
        pageNumber_ = pageNum;
        if (pageNum < 1 || !pdfPage_) {
            if (logsInfo()) logStream_->log("\r\n");
            return;
        }
        if (!describePage(pageNum, state)) return;
        if (const auto& tags = theResources().getMetainfoTagList()) pdfPage_->setMetainfoTagList(tags);
        if (logsInfo()) logStream_->log("End page\r\n");
    });
}

void woxIPSOutputDev::endPage() {
    failure_.guard([&] {
        if (logsInfo()) logStream_->log("End page\r\n");
        if (shading_.inShading()) shading_.setInShading(0);
        clip_.chkAndEndClipping();
        text_->endPage();
        settleSoftMaskedMarks();
        settleTranslucentMarks();
    });
}

void woxIPSOutputDev::beginForm(Ref id) {
    if (formDepth_.enter()) woxPDFContentLoss::noteLoss(deepFormsLoss());
    formRefNum_ = id.num;
    Object resources;
    // An appearance that the library makes for an annotation is no object of the file.
    if (pdfDoc_ && pdfDoc_->getXRef() && id.num >= 0) {
        const Object form = pdfDoc_->getXRef()->fetch(id);
        if (form.isStream()) resources = form.streamGetDict()->lookup("Resources");
    }
    resourceStack_.push_back(std::move(resources));
}

void woxIPSOutputDev::endForm(Ref /*id*/) {
    formDepth_.leave();
    // Forms do not stack: after an inner form the rest of the outer one counts as outside forms.
    formRefNum_ = 0;
    if (resourceStack_.size() > 1) resourceStack_.pop_back();
}

void woxIPSOutputDev::beginTransparencyGroup(GfxState* /*state*/, const double* /*bbox*/,
                                             GfxColorSpace* /*blendingColorSpace*/, bool /*isolated*/,
                                             bool /*knockout*/, bool forSoftMask) {
    settleSoftMaskedMarks();
    groups_.push_back({forSoftMask, marks_, lastObject()});
    if (forSoftMask) ++softMaskGroups_;
}

void woxIPSOutputDev::endTransparencyGroup(GfxState* /*state*/) {
    settleSoftMaskedMarks();
    if (groups_.empty()) return;
    if (groups_.back().forSoftMask) --softMaskGroups_;
    endedGroupMarked_ = marks_ > groups_.back().marksBefore;
    beforeEndedGroup_ = groups_.back().objectsBefore;
    groups_.pop_back();
}

void woxIPSOutputDev::paintTransparencyGroup(GfxState* state, const double* /*bbox*/) {
    // The library draws a group's marks opaque and in the normal blend mode, then paints the group with the
    // opacity, soft mask and blend mode of the state around it; only now are they known.
    failure_.guard([&] {
        if (!state || !std::exchange(endedGroupMarked_, false)) return;
        if (!drawsSoftMask() && rendersInPlace(*state)) {
            rasterizeObjectsAfter(beforeEndedGroup_);
        } else {
            tellTranslucency(state->getFillOpacity(), state->getBlendMode());
        }
    });
}

void woxIPSOutputDev::setSoftMask(GfxState* /*state*/, const double* /*bbox*/, bool /*alpha*/,
                                  Function* /*transferFunc*/, GfxColor* /*backdropColor*/) {
    softMask_ = true;
}

void woxIPSOutputDev::clearSoftMask(GfxState* /*state*/) {
    softMask_ = false;
}

std::string woxIPSOutputDev::getXObjectResourceName(const Object* ref) const {
    if (!ref || !ref->isRef()) return {};
    const Ref wanted = ref->getRef();
    // A form without resources of its own draws with those around it.
    for (auto level = resourceStack_.rbegin(); level != resourceStack_.rend(); ++level) {
        if (!level->isDict()) continue;
        const Object xObjects = level->dictLookup("XObject");
        if (!xObjects.isDict()) continue;
        for (int i = 0; i < xObjects.dictGetLength(); ++i) {
            const Object& value = xObjects.dictGetValNF(i);
            if (value.isRef() && value.getRef() == wanted) return xObjects.dictGetKey(i);
        }
    }
    return {};
}

// ---- Graphics state

void woxIPSOutputDev::saveState(GfxState* state) {
    failure_.guard([&] {
        if (stateDepth_.enter()) woxPDFContentLoss::noteLoss(deepStatesLoss());
        savedSoftMasks_.push_back(softMask_);
        clip_.saveState(state);
    });
}

void woxIPSOutputDev::restoreState(GfxState* state) {
    stateDepth_.leave();
    failure_.guard([&] {
        if (!savedSoftMasks_.empty()) {
            softMask_ = savedSoftMasks_.back();
            savedSoftMasks_.pop_back();
        }
        // The library restores the state that a shading began in as soon as the shading is drawn.
        if (shading_.inShading()) shading_.setInShading(0);
        if (!state) return;
        // The dash of the restored state holds again; the library does not say so by itself.
        paths_.readLineDash(state);
        clip_.restoreState(state, drawsSoftMask() ? nullptr : &paths_);
    });
}

void woxIPSOutputDev::updateLineDash(GfxState* state) {
    failure_.guard([&] {
        if (state) paths_.updateLineDash(state);
    });
}

void woxIPSOutputDev::updateFillColor(GfxState* state) {
    failure_.guard([&] {
        if (!state || !logsInfo()) return;
        woxGraphicObject::woxColorSpace space{};
        unsigned long value = 0;
        getColorInfo(state, &space, &value, true, true);
    });
}

void woxIPSOutputDev::updateStrokeColor(GfxState* state) {
    failure_.guard([&] {
        if (!state || !logsInfo()) return;
        woxGraphicObject::woxColorSpace space{};
        unsigned long value = 0;
        getColorInfo(state, &space, &value, false, true);
    });
}

void woxIPSOutputDev::updateCharSpace(GfxState* state) {
    if (state) text_->charSpaceChanged();
}

void woxIPSOutputDev::updateWordSpace(GfxState* state) {
    if (state) text_->wordSpaceChanged();
}

void woxIPSOutputDev::drawString(GfxState* state, const GooString* s) {
    failure_.guard([&] {
        if (!drawsSoftMask() && admitsMark()) text_->drawString(state, s);
    });
}

void woxIPSOutputDev::endTextObject(GfxState* state) {
    failure_.guard([&] {
        if (!drawsSoftMask()) clip_.endTextObject(state, paths_);
    });
}

void woxIPSOutputDev::beginActualText(GfxState* /*state*/, const GooString* text) {
    text_->beginActualText(text);
}

void woxIPSOutputDev::endActualText(GfxState* /*state*/) {
    text_->endActualText();
}

void woxIPSOutputDev::printPageOutlines() {
    woxTag* tag = pdfPage_ && logStream_ ? pdfPage_->getFirstTag() : nullptr;
    if (!tag) return;
    logStream_->log("Top Level Outlines:\n");
    for (; tag; tag = pdfPage_->getNextTag()) logStream_->log("%s\n", tag->toString().orElse(""));
}

void woxIPSOutputDev::getColorInfo(GfxState* state, woxGraphicObject::woxColorSpace* space, unsigned long* value,
                                   bool fill, bool log) {
    if (!state || !space || !value) return;
    GfxColorSpace* colorSpace = fill ? state->getFillColorSpace() : state->getStrokeColorSpace();
    *value = 0;
    if (!colorSpace) return;
    const DrawnColor drawn{*colorSpace, *(fill ? state->getFillColor() : state->getStrokeColor()),
                           log ? logStream_ : nullptr, fill ? 'F' : 'S'};
    const GfxColorSpaceMode mode = colorSpace->getMode();
    if (mode == csPattern) {
        if (drawn.log) drawn.log->log("clr> R=%c, S=Pattern, <Not Supported>\r\n", drawn.letter);
        *space = woxColorSpace::Pattern;
        *value = 0;
        return;
    }
    // The model has no transparency: a translucent colour is drawn as it shows over white paper.
    const double opacity = std::clamp(fill ? state->getFillOpacity() : state->getStrokeOpacity(), 0.0, 1.0);
    // A space that converts its colour through a CMYK alternate gives the alternate's components as they come.
    // What a device colour came to is kept unless the log must show it again.
    const int components = mode == csDeviceGray ? 1 : mode == csDeviceRGB ? 3 : mode == csDeviceCMYK ? 4 : 0;
    std::optional<DeviceColor>& last = lastDeviceColors_[fill ? 0 : 1];
    const auto sameAsLast = [&] {
        if (last->mode != mode || last->opacity != opacity) return false;
        for (int i = 0; i < components; ++i) {
            if (last->components[static_cast<size_t>(i)] != drawn.color.c[i]) return false;
        }
        return true;
    };
    if (components > 0 && !drawn.log && last && sameAsLast()) {
        *space = last->space;
        *value = last->value;
        return;
    }
    const GfxColorSpace* alternate = alternateOf(*colorSpace);
    if (mode == csDeviceCMYK || (alternate && alternate->getMode() == csDeviceCMYK)) {
        *space = woxColorSpace::CMYK;
        *value = overWhitePaper(packedCMYK(drawn), 4, 0x00, opacity);
    } else {
        const auto* known = std::ranges::find(kRGBLabels, mode, &std::pair<GfxColorSpaceMode, const char*>::first);
        if (known == std::end(kRGBLabels)) return;
        *space = woxColorSpace::RGB;
        *value = overWhitePaper(packedRGB(drawn, known->second), 3, 0xFF, opacity);
    }
    if (components == 0) return;
    last = DeviceColor{.mode = mode, .opacity = opacity, .space = *space, .value = *value};
    std::copy(drawn.color.c, drawn.color.c + components, last->components.begin());
}
