#pragma once

// The library's rasterising device, with a say in the font files of fonts that are not embedded and with its
// failures kept for the caller (`woxDeviceFailure`).
//
// At the first use of such a font `getExtFontFile` is asked for a file; the answer is registered with the library's
// settings under the font's name, which wins over the system's font lookup. When the library then does not take that
// file, an internal error is reported, which fails the page. Text drawn before `startDoc` throws
// "Font Engine Null in SplashOutputDev::doUpdateFont()". Whitespace characters advance like the font's space
// (`whitespaceAdvanceCorrection`). With a paper colour, each page is composited onto the paper at its end, as the
// library does it but faster (`compositeOnPaper`). A dashed path is stroked only as far as it can reach the clip box
// (`cutDashedStroke`). The device updates the font itself where the library would, so that a file that stands in for
// a font is fitted to the PDF's widths once for each matrix (`woxSubstituteFontFits`). When the library cannot make a
// font of an embedded program, it reports that and draws the text in a face that stands in: the report is held back
// while the update runs, and given to `tellStandIn` when a face stood in, the library's or, when it found none, the
// one that `getExtFontFile` gives; only when none did does it reach the error callback as it came.

#include <GfxFont.h>
#include <Object.h>
#include <SplashOutputDev.h>

#include <memory>
#include <set>
#include <utility>

#include "pdfext/woxDeviceFailure.h"
#include "pdfext/woxPDFFontFacts.h"
#include "pdfext/woxSubstituteFontFits.h"

class woxSplashOutputDevBase : public SplashOutputDev {
public:
    /// As the library's device; without a paper colour the alpha channel is kept.
    woxSplashOutputDevBase(SplashColorMode mode, int rowPadding, bool reverseVideo, SplashColorPtr paperColor,
                           bool topDown = true);

    /// The path of a font file for a font that is not embedded, or null; may change `type` to the file's kind.
    virtual std::unique_ptr<GooString> getExtFontFile(GfxFont* font, GfxFontType* type);
    /// Before the first page of each document.
    virtual void startDoc(PDFDoc* doc);

    void endPage() override;
    void updateAll(GfxState* state) override;
    void updateFont(GfxState* state) override;
    void restoreState(GfxState* state) override;
    void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* blendingColorSpace, bool isolated,
                                bool knockout, bool forSoftMask) override;
    void stroke(GfxState* state) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override;

    woxDeviceFailure& failure() { return failure_; }

protected:
    /// The document's cross-reference table, or null before `startDoc`.
    XRef* getXRef() const { return xref_; }
    /// Offers a font that is not embedded to `getExtFontFile`, once per font.
    void offerExternalFont(GfxState* state);
    /// The library's font update, which it would make for the character about to be drawn.
    void updateFontForCharacter(GfxState& state);
    void runFontUpdate(GfxState& state, Splash& splash);
    /// Registers the file that `getExtFontFile` gives for the font with the library's settings; false when there is
    /// none or the library does not take it, which is reported.
    bool offerFile(GfxFont& font);
    /// Tells that a face stands in for the embedded program of the font, which the library reported in `report`;
    /// false passes the report on to the error callback. Without an override the report is passed on.
    virtual bool tellStandIn(GfxFont& font, const char* report);

private:
    woxDeviceFailure failure_;
    bool keepsAlpha_;
    SplashColor paper_ = {};
    XRef* xref_ = nullptr;
    bool started_ = false;
    std::set<std::pair<int, int>> offeredFonts_;
    woxPDFFontFactsCache fontFacts_;
    /// The font of the last character drawn and its facts, which live in `fontFacts_` until the next document.
    Ref lastFontId_ = Ref::INVALID();
    const woxPDFFontFacts* lastFacts_ = nullptr;
    /// Whether the library's font is due for an update: it marks one at each of the three calls that set it.
    bool fontUpdateDue_ = false;
    woxSubstituteFontFits fits_;
};
