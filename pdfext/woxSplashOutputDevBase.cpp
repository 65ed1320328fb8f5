#include "pdfext/woxSplashOutputDevBase.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <PDFDoc.h>

#include <splash/Splash.h>
#include <splash/SplashBitmap.h>
#include <splash/SplashClip.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdfext/woxDashedStroke.h"
#include "pdfext/woxPaperComposite.h"
#include "pdfext/woxShownString.h"
#include "pdfext/xpdfLibrary.h"

woxSplashOutputDevBase::woxSplashOutputDevBase(SplashColorMode mode, int rowPadding, bool reverseVideo,
                                               SplashColorPtr paperColor, bool topDown)
    : SplashOutputDev(mode, rowPadding, reverseVideo, paperColor, topDown), keepsAlpha_(paperColor == nullptr) {
    if (paperColor) std::copy_n(paperColor, splashMaxColorComps, paper_);
}

std::unique_ptr<GooString> woxSplashOutputDevBase::getExtFontFile(GfxFont*, GfxFontType*) {
    return nullptr;
}

void woxSplashOutputDevBase::startDoc(PDFDoc* doc) {
    // Before the library's start, which replaces the font engine and so the files that the memo knows; it drops the
    // Type 3 glyph caches too.
    fits_.reset();
    SplashOutputDev::startDoc(doc);
    xref_ = doc ? doc->getXRef() : nullptr;
    offeredFonts_.clear();
    fontFacts_.clear();
    lastFacts_ = nullptr;
    started_ = true;
}

void woxSplashOutputDevBase::endPage() {
    // A spool of statements brings font objects of its own with each statement: keep the facts of this page's fonts
    // only, so that a long run holds no more than a short one.
    fontFacts_.beginPage();
    lastFacts_ = nullptr;
    SplashBitmap* bitmap = getBitmap();
    if (keepsAlpha_ || !bitmap || !bitmap->getAlphaPtr() || !compositesOnPaper(bitmap->getMode())) {
        SplashOutputDev::endPage();
        return;
    }
    compositeOnPaper(*bitmap, paper_);
}

void woxSplashOutputDevBase::updateAll(GfxState* state) {
    SplashOutputDev::updateAll(state);
    fontUpdateDue_ = true;
}

void woxSplashOutputDevBase::updateFont(GfxState* state) {
    SplashOutputDev::updateFont(state);
    fontUpdateDue_ = true;
}

void woxSplashOutputDevBase::restoreState(GfxState* state) {
    SplashOutputDev::restoreState(state);
    fontUpdateDue_ = true;
}

void woxSplashOutputDevBase::beginTransparencyGroup(GfxState* state, const double* bbox,
                                                    GfxColorSpace* blendingColorSpace, bool isolated, bool knockout,
                                                    bool forSoftMask) {
    fits_.stop();
    SplashOutputDev::beginTransparencyGroup(state, bbox, blendingColorSpace, isolated, knockout, forSoftMask);
}

namespace {

woxStrokeGeometry strokeGeometryOf(GfxState& state, Splash& splash) {
    woxStrokeGeometry geometry;
    std::copy_n(splash.getMatrix(), 6, geometry.matrix);
    geometry.flatness = splash.getFlatness();
    SplashClip& clip = *splash.getClip();
    geometry.clipXMin = clip.getXMin();
    geometry.clipYMin = clip.getYMin();
    geometry.clipXMax = clip.getXMax();
    geometry.clipYMax = clip.getYMax();
    geometry.lineWidth = splash.getLineWidth();
    geometry.lineJoin = splash.getLineJoin();
    geometry.miterLimit = splash.getMiterLimit();
    geometry.dash = state.getLineDash(&geometry.dashPhase);
    return geometry;
}

/// Puts another path, and for a solid stroke no dash, into the state while the library strokes it.
class StrokeStandIn {
public:
    StrokeStandIn(SplashOutputDev& device, GfxState& state, woxDashedStroke& stroke)
        : device_(device), state_(state), original_(state.getPath()->copy()), solid_(stroke.solid) {
        state_.setPath(stroke.path.release());
        if (!solid_) return;
        dash_ = state_.getLineDash(&phase_);
        state_.setLineDash({}, 0);
        device_.updateLineDash(&state_);
    }
    ~StrokeStandIn() {
        state_.setPath(original_.release());
        if (!solid_) return;
        state_.setLineDash(std::move(dash_), phase_);
        device_.updateLineDash(&state_);
    }
    StrokeStandIn(const StrokeStandIn&) = delete;
    StrokeStandIn& operator=(const StrokeStandIn&) = delete;

private:
    SplashOutputDev& device_;
    GfxState& state_;
    std::unique_ptr<GfxPath> original_;
    bool solid_;
    std::vector<double> dash_;
    double phase_ = 0;
};

}  // namespace

void woxSplashOutputDevBase::stroke(GfxState* state) {
    Splash* splash = getSplash();
    double phase = 0;
    // A solid line is the library's alone, without the geometry that a dash is cut by.
    if (!state || !state->getPath() || !splash || state->getLineDash(&phase).empty()) {
        SplashOutputDev::stroke(state);
        return;
    }
    std::optional<woxDashedStroke> cut = cutDashedStroke(*state->getPath(), strokeGeometryOf(*state, *splash));
    if (!cut) {
        SplashOutputDev::stroke(state);
        return;
    }
    if (!cut->path->isPath()) return;
    const StrokeStandIn standIn(*this, *state, *cut);
    SplashOutputDev::stroke(state);
}

void woxSplashOutputDevBase::drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                                      double originY, CharCode code, int nBytes, const Unicode* u, int uLen) {
    failure_.guard([&] {
        if (!started_) throw "Font Engine Null in SplashOutputDev::doUpdateFont()";
        GfxFont* font = state ? state->getFont().get() : nullptr;
        // Characters come in runs of one font, which was offered and whose facts were read at the first of them.
        const bool sameFont = font && lastFacts_ && *font->getID() == lastFontId_;
        if (!sameFont) offerExternalFont(state);
        // The library updates the font before drawing the character, unless the text is invisible.
        if (fontUpdateDue_ && state && state->getRender() != 3) updateFontForCharacter(*state);
        SplashFont* drawnWith = getCurrentFont();
        SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
        if (getCurrentFont() != drawnWith) fits_.forget();
        if (nBytes != 1 || !font) return;
        if (!sameFont) {
            lastFacts_ = &fontFacts_.get(font, xref_);
            lastFontId_ = *font->getID();
        }
        const bool customEncoding = lastFacts_->customEncoding;
        const woxAdvanceCorrection correction =
            whitespaceAdvanceCorrection(state, dx, dy, code, nBytes, customEncoding, u, uLen);
        if (correction.dx != 0 || correction.dy != 0) state->shift(correction.dx, correction.dy);
    });
}

namespace {

/// While it lives, holds back the library's reports that it could not make a font of a font's file or found none, and
/// passes every other report to the callback installed before. Without a callback the library prints its reports
/// itself, and nothing is held.
class HeldFontReports {
public:
    HeldFontReports() : previous_(xpdf_getErrorHandler()), previousData_(xpdf_getErrorHandlerData()) {
        if (previous_) scope_.emplace(hold, this);
    }

    const std::vector<std::string>& held() const { return held_; }
    /// Passes the held reports on, once the scope has ended.
    void passOn() {
        scope_.reset();
        for (std::string& report : held_) previous_(previousData_, errInternal, -1, report.data());
        held_.clear();
    }

private:
    static void hold(void* data, ErrorCategory category, int position, char* message) {
        auto* self = static_cast<HeldFontReports*>(data);
        const std::string_view text = message ? message : "";
        if (category == errInternal &&
            (text.starts_with("Couldn't create a font for") || text.starts_with("Couldn't find a font for"))) {
            self->held_.emplace_back(message);
            return;
        }
        self->previous_(self->previousData_, category, position, message);
    }

    XPDFErrorHandler previous_;
    void* previousData_;
    std::vector<std::string> held_;
    std::optional<XPDFErrorHandlerScope> scope_;
};

}  // namespace

void woxSplashOutputDevBase::updateFontForCharacter(GfxState& state) {
    fontUpdateDue_ = false;
    Splash* splash = getSplash();
    if (!splash) return;
    GfxFont* font = state.getFont().get();
    Ref embedded;
    const bool wasEmbedded = font && font->getEmbeddedFontID(&embedded);
    HeldFontReports reports;
    runFontUpdate(state, *splash);
    if (reports.held().empty()) return;
    // The library could not read the program and found no face in its place, or looked for none, as for a CID font;
    // the mapping may name one, as for a font that is not embedded.
    if (!getCurrentFont() && wasEmbedded) {
        font->invalidateEmbeddedFont();
        if (offerFile(*font)) runFontUpdate(state, *splash);
    }
    if (getCurrentFont() && font && tellStandIn(*font, reports.held().front().c_str())) return;
    reports.passOn();
}

void woxSplashOutputDevBase::runFontUpdate(GfxState& state, Splash& splash) {
    SplashFontFile* lowered = fits_.lowerKnownFit(state, splash.getMatrix());
    doUpdateFont(&state);
    fits_.learn(state, splash.getMatrix(), getCurrentFont(), lowered);
}

bool woxSplashOutputDevBase::tellStandIn(GfxFont&, const char*) {
    return false;
}

void woxSplashOutputDevBase::offerExternalFont(GfxState* state) {
    GfxFont* font = state ? state->getFont().get() : nullptr;
    if (!font || font->getType() == fontType3 || !globalParams) return;
    const Ref id = *font->getID();
    // Looked up before it is added, since emplacing would make a node for every character drawn.
    if (!offeredFonts_.insert({id.num, id.gen}).second) return;
    Ref embedded;
    if (font->getEmbeddedFontID(&embedded)) return;

    offerFile(*font);
}

bool woxSplashOutputDevBase::offerFile(GfxFont& font) {
    // A font without name is offered too, so that the device can report it; the library then draws it as it can.
    GfxFontType type = font.getType();
    const std::unique_ptr<GooString> path = getExtFontFile(&font, &type);
    if (!path || !font.getName()) return false;
    const GooString name(*font.getName());
    globalParams->addFontFile(&name, path.get());
    const std::optional<GfxFontLoc> location = font.locateFont(xref_, nullptr);
    if (!location || location->path != path->toStr()) {
        error(errInternal, -1, "Couldn't find a font for '{0:s}'", font.getName()->c_str());
        return false;
    }
    return true;
}
