#include "pdfext/woxSplashOutputDevBase.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <PDFDoc.h>

#include <splash/SplashBitmap.h>

#include <algorithm>

#include "pdfext/woxPaperComposite.h"
#include "pdfext/woxShownString.h"

woxSplashOutputDevBase::woxSplashOutputDevBase(SplashColorMode mode, int rowPadding, bool reverseVideo,
                                               SplashColorPtr paperColor, bool topDown)
    : SplashOutputDev(mode, rowPadding, reverseVideo, paperColor, topDown), keepsAlpha_(paperColor == nullptr) {
    if (paperColor) std::copy_n(paperColor, splashMaxColorComps, paper_);
}

std::unique_ptr<GooString> woxSplashOutputDevBase::getExtFontFile(GfxFont*, GfxFontType*) {
    return nullptr;
}

void woxSplashOutputDevBase::startDoc(PDFDoc* doc) {
    // The library's start drops the Type 3 glyph caches too.
    SplashOutputDev::startDoc(doc);
    xref_ = doc ? doc->getXRef() : nullptr;
    offeredFonts_.clear();
    fontFacts_.clear();
    started_ = true;
}

void woxSplashOutputDevBase::endPage() {
    SplashBitmap* bitmap = getBitmap();
    if (keepsAlpha_ || !bitmap || !bitmap->getAlphaPtr() || !compositesOnPaper(bitmap->getMode())) {
        SplashOutputDev::endPage();
        return;
    }
    compositeOnPaper(*bitmap, paper_);
}

void woxSplashOutputDevBase::drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                                      double originY, CharCode code, int nBytes, const Unicode* u, int uLen) {
    failure_.guard([&] {
        if (!started_) throw "Font Engine Null in SplashOutputDev::doUpdateFont()";
        offerExternalFont(state);
        SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
        GfxFont* font = state->getFont().get();
        if (nBytes != 1 || !font) return;
        const bool customEncoding = fontFacts_.get(font, xref_).customEncoding;
        const woxAdvanceCorrection correction =
            whitespaceAdvanceCorrection(state, dx, dy, code, nBytes, customEncoding);
        if (correction.dx != 0 || correction.dy != 0) state->shift(correction.dx, correction.dy);
    });
}

void woxSplashOutputDevBase::offerExternalFont(GfxState* state) {
    GfxFont* font = state ? state->getFont().get() : nullptr;
    if (!font || font->getType() == fontType3 || !globalParams) return;
    const Ref id = *font->getID();
    if (!offeredFonts_.emplace(id.num, id.gen).second) return;
    Ref embedded;
    if (font->getEmbeddedFontID(&embedded)) return;

    // A font without name is offered too, so that the device can report it; the library then draws it as it can.
    GfxFontType type = font->getType();
    const std::unique_ptr<GooString> path = getExtFontFile(font, &type);
    if (!path || !font->getName()) return;
    const GooString name(*font->getName());
    globalParams->addFontFile(&name, path.get());
    const std::optional<GfxFontLoc> location = font->locateFont(xref_, nullptr);
    if (!location || location->path != path->toStr()) {
        error(errInternal, -1, "Couldn't find a font for '{0:s}'", font->getName()->c_str());
    }
}
