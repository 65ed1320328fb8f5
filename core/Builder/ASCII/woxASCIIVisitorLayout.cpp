#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/ASCII/woxASCIIVisitor.h"
#include "core/Builder/woxCharacterSetAdvance.h"
#include "core/Builder/woxFontSpace.h"
#include "core/Builder/woxShownGlyphs.h"
#include "core/Builder/woxStandardFontAdvance.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxFontLog.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxReadingAxes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libpdf/StandardFonts.h"

namespace {

constexpr int kBaseResolution = 240;
constexpr int kLineDataResolution = 72;
// In tenths of a point.
constexpr int kDefaultFontWidth = 100;
constexpr int kDefaultFontHeight = 120;
constexpr int kDefaultBlankRowLimit = 5;
// Rows of a page whose lines lie fewer apart cannot tell its line pitch.
constexpr int64_t kNearestLines = 2;
constexpr char kOutputCodePage[] = "Windows-1252";
// A kerning pulls a glyph back under the one before it by a few hundredths of the size, a fifth at most; a string
// printed over another to embolden it, or a glyph over a glyph as an accent is set, reaches back further.
constexpr float kKerningInEms = 0.3F;
// Runs turned less than this off a right angle lie along it; runs turned alike within it lie along one line.
constexpr float kAskewDegrees = 0.05F;
// A scan is seldom set further askew than this; a stamp or a label turned further is turned on purpose, and its
// rows follow its runs' own places as before.
constexpr float kMostAskewDegrees = 5;
constexpr float kRightAngle = 90;

int64_t roundedQuotient(double dividend, double divisor) {
    return saturatingCast<int64_t>(woxUtils::round(dividend / divisor));
}

/// One unit of the base resolution for each point of the font, and never none.
int cellSizeOf(int fontSize, int defaultSize) {
    return std::max(1,
                    static_cast<int>(roundedQuotient(fontSize == woxMedia::kNoFontSize ? defaultSize : fontSize, 10)));
}

struct PageMeasures {
    int64_t width = 0;
    int64_t height = 0;
    int resolution = kBaseResolution;
    int fontWidth = 0;
    int fontHeight = 0;
    int recordLength = 0;
    bool lineData = false;
};

/// A page of line data sets its font on each run, sized to fit the page's longest record, and leaves its media
/// without the smallest font: the rows follow the smallest font of its runs, else rows of the default height would
/// take in two lines of a small font.
int smallestRunFontHeight(const woxMedia& media) {
    int height = woxMedia::kNoFontSize;
    for (const woxGraphicObject* object : elementsOf(media.getObjectList())) {
        const auto* text = dynamic_cast<const woxTextObject*>(object);
        const woxAFPFont* font = text ? text->getAfpFont() : nullptr;
        if (font && font->getHeight() > 0) height = std::min(height, font->getHeight());
    }
    return height;
}

PageMeasures measure(woxPage& page) {
    if (page.getType() != woxPage::Type::Ptoca && page.getType() != woxPage::Type::IPS) return {};
    const woxMedia& media = page.getMedia();
    const auto* lineDataPage = dynamic_cast<woxIPSLPDPage*>(&page);
    const int defaultResolution = lineDataPage ? kLineDataResolution : kBaseResolution;

    PageMeasures measures{.width = media.getWidth(),
                          .height = media.getHeight(),
                          .resolution = media.getResolution() > 0 ? media.getResolution() : defaultResolution,
                          .fontWidth = media.getMinFontWidth(),
                          .fontHeight = media.getMinFontHeight(),
                          .recordLength = lineDataPage ? lineDataPage->getMaxRecordLength() : 0,
                          .lineData = lineDataPage != nullptr};
    if (lineDataPage && measures.fontHeight == woxMedia::kNoFontSize)
        measures.fontHeight = smallestRunFontHeight(media);
    if (const auto* rasterPage = dynamic_cast<woxRasterPage*>(&page)) {
        const auto rescale = [&](int64_t pixels, int dpi) {
            return pixels * measures.resolution / (dpi > 0 ? dpi : kBaseResolution);
        };
        measures.width = rescale(measures.width, rasterPage->getResolutionX());
        measures.height = rescale(measures.height, rasterPage->getResolutionY());
    }
    return measures;
}

woxOrientation onRotatedPage(woxOrientation text, int pageRotation) {
    const int degrees = toNumber(text);
    return static_cast<woxOrientation>(degrees == 0 ? pageRotation : (degrees - pageRotation + 360) % 360);
}

/// How far text turned counter-clockwise by `degrees` lies off the nearest right angle.
float offRightAngle(float degrees) {
    return degrees - kRightAngle * std::round(degrees / kRightAngle);
}

/// The text spells a ligature of PDF input out, so it can have more letters than the run has glyphs.
size_t glyphCount(const woxTextObject& text) {
    const size_t letters = std::string_view(orEmpty(text.getText())).size();
    return text.hasLetters() ? std::min(letters, text.getUnicodeText().size()) : letters;
}

/// The gap between a run and the one before it, less the letter spacing that sets the glyphs of that one apart and
/// that follows its last glyph too: a string that goes on in the word starts that far beyond its last glyph, and a
/// word gap is judged against the spacing that the text itself uses. A string that starts closer is no further apart
/// than its glyphs.
float beyondLetterSpacing(float gap, float letterSpacing) {
    return gap > 0 ? std::max(0.0F, gap - letterSpacing) : gap;
}

}  // namespace

void woxASCIIVisitor::chooseFirstRatios(const woxDocument& document) {
    columnRatio_ = cellSizeOf(document.getDocumentMFWidth(), kDefaultFontWidth);
    rowRatio_ = cellSizeOf(kDefaultFontHeight, kDefaultFontHeight);
}

void woxASCIIVisitor::layOutGrid(woxPage& page) {
    runEnd_.reset();
    wordSpacing_.reset();
    linesAtPitch_ = false;
    const PageMeasures measures = measure(page);
    const int64_t scale = std::max<int64_t>(1, roundedQuotient(measures.resolution, kBaseResolution));
    baselineTolerance_ = measures.width / 100 / scale;
    cellWidth_ = cellSizeOf(measures.fontWidth, kDefaultFontWidth) * scale;
    cellHeight_ = cellSizeOf(measures.fontHeight, kDefaultFontHeight) * scale;
    pageRotation_ = static_cast<uint16_t>(page.getRotation2());
    turnedText_.clear();
    pageExtent_ = {static_cast<float>(measures.width), static_cast<float>(measures.height)};

    if (informationMode_) {
        return grid_.reset(measures.width / (columnRatio_ * scale), measures.height / (rowRatio_ * scale));
    }

    int64_t columns = measures.recordLength != 0 ? measures.recordLength : ini_->getMaxColumn();
    if (columns > 0) {
        cellWidth_ = std::max<int64_t>(1, measures.width / columns);
    } else {
        columns = isPageSideways() ? measures.height / cellHeight_ : measures.width / cellWidth_;
    }
    // The carriage control of line data spaces its lines by whole lines: the rows hold them at their baselines, so
    // that the blank lines between them can be counted in line pitches.
    linesAtPitch_ = measures.lineData && ini_->getMaxRow() <= 0 && pageRotation_ == 0;
    int64_t rows = ini_->getMaxRow();
    if (rows > 0) {
        cellHeight_ = std::max<int64_t>(1, measures.height / rows);
    } else if (linesAtPitch_) {
        cellHeight_ = scale;
        rows = measures.height / cellHeight_ + 1;
    } else {
        rows = isPageSideways() ? measures.width / cellWidth_ : measures.height / cellHeight_;
    }
    grid_.reset(columns, rows);
}

int woxASCIIVisitor::writeTextObject(woxTextObject* text) {
    if (!text) return 0;
    // The run keeps the rotation of its own axes after it is placed.
    const woxScopeExit rotation(
        [text] { text->setRotation(text->getIAxisRot(), woxGraphicObject::rotation::Clockwise); });
    const woxReadingAxes axes(*text);
    moveAbsolutePosition(text);
    const float offAxis = offRightAngle(text->getRotation());
    text->setRotation(text->getIAxisRot(), woxGraphicObject::rotation::Clockwise);
    // The cells are no measure of how far a run moves the position on: a string that the producer places by a move
    // from where the one before it ends, as a kerning or a word's gap sets it, starts where that one truly ends, and
    // so does one after text that is not shown.
    const _woxFloatPoint origin = coordinateSystem_->getNativePos();
    const float tableWidth = text->getTextWidthUsingFontWidthInfo();
    const float advance = runExtent(*text, tableWidth);
    const woxScopeExit advanced([this, origin, advance] {
        if (advance <= 0) return;
        coordinateSystem_->setNativePos(origin);
        coordinateSystem_->incrementIValue(advance);
    });
    if ((text->isSuppressed() && !isInvisibleInputText(*text)) || text->isRemoved()) {
        logLine(LogFlag::Font, "\n\tText: %s: %s", orEmpty(text->getText()),
                text->isSuppressed() ? "Suppressed" : "Removed");
        return 0;
    }

    const woxOrientation orientation = onRotatedPage(getTextOrientation(text), pageRotation_);
    // A clip cuts a run along the page's axes, whichever way the run or its page is turned.
    const bool alongAxes = std::abs(offAxis) < kAskewDegrees;
    ClippedRun clipped = alongAxes ? clippedRun(*text, shownText(*text))
                                   : ClippedRun{.text = shownText(*text), .start = 0, .extent = {}, .hidden = false};
    if (clipped.hidden) return 0;
    // The joining of runs asks for these more than once, and they cost a look into the run's fonts.
    const RunMeasures measures{.advance = advance,
                               .em = emOf(*text),
                               .space = spaceOf(*text, tableWidth),
                               .letterSpacing = letterSpacingOf(*text)};
    const std::string shown = std::move(clipped.text);
    if (clipped.start != 0) coordinateSystem_->incrementIValue(clipped.start);
    clippedExtent_ = clipped.extent;
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    const bool turned = orientation != woxOrientation::Deg0 && !informationMode_;
    onAskewLine_ = !turned && continuesAskewLine(askewRun_, start, offAxis);
    continueRun_ = continuesPreviousRun(*text, orientation, measures);
    followsRun_ = !continueRun_ && followsPreviousRun(orientation);
    const bool continues = continueRun_;
    const float increment = text->getVariableSpaceIncrement();
    const int spaceWidth = increment == woxTextObject::kIncrementNotSet
                               ? 0
                               : saturatingCast<int>(increment * text->scaleTo(coordinateSystem_->getResolution()));
    const float letterSpacing = text->getInterCharacterIncrement() * text->scaleTo(coordinateSystem_->getResolution());
    if (turned) {
        placeTurnedRun(*text, shown, start, offAxis, measures);
    } else if (setsLettersApart(orientation, start, letterSpacing, measures.em)) {
        placeLetters(*text, shown, letterSpacing, orientation);
    } else if (spaceWidth == 0) {
        placePiece(shown, orientation, text->getIAxisRot());
    } else {
        placeWords(shown, static_cast<float>(spaceWidth), orientation, text->getIAxisRot());
    }
    // A run of blanks writes nothing, but a run that goes on after it starts beyond them.
    if (const std::string_view written = shown;
        continues && !written.empty() && written.find_first_not_of(' ') == written.npos) {
        calculateXYLoc(saturatingCast<int>(start.x), saturatingCast<int>(start.y));
        if (row_ == runEnd_->row) column_ = runEnd_->column;
        endColumn_ = column_ + static_cast<int64_t>(written.size());
    }
    continueRun_ = false;
    followsRun_ = false;
    if (!turned) askewRun_ = AskewRun{.start = start, .offAxis = offAxis, .row = row_};
    onAskewLine_ = false;
    rememberRunEnd(*text, orientation, start, clippedExtent_.value_or(advance), measures);
    clippedExtent_.reset();
    return 0;
}

woxASCIIVisitor::ClippedRun woxASCIIVisitor::clippedRun(const woxTextObject& text, std::string shown) const {
    ClippedRun run{.text = std::move(shown), .start = 0, .extent = {}, .hidden = false};
    if (!clipBox_) return run;
    // A run that reads the other way goes on along the page's own axes too.
    const float scale = text.readsTheOtherWay() ? -text.getHScaleFactor() : text.getHScaleFactor();
    if (!text.hasLetters() && glyphCount(text) != run.text.size()) return run;
    const woxShownGlyphs glyphs = woxShownGlyphs::of(text, *clipBox_, clipResolution_, scale);
    switch (glyphs.kind) {
    case woxShownGlyphs::Kind::Whole: return run;
    case woxShownGlyphs::Kind::Hidden: return {.text = {}, .start = 0, .extent = {}, .hidden = true};
    case woxShownGlyphs::Kind::Part: break;
    }

    // A ligature spells several letters.
    size_t from = 0, to = 0;
    for (size_t glyph = 0; glyph < glyphs.end; ++glyph) {
        if (glyph == glyphs.first) from = to;
        to += text.hasLetters() ? std::max<size_t>(1, text.getLetters(glyph).size()) : 1;
    }
    from = std::min(from, run.text.size());
    run.text = run.text.substr(from, std::min(to, run.text.size()) - from);
    const float toGrid = text.scaleTo(coordinateSystem_->getResolution());
    run.start = glyphs.from * toGrid;
    run.extent = (glyphs.to - glyphs.from) * toGrid;
    return run;
}

void woxASCIIVisitor::beginControlObject(woxBeginControlObject* marker) {
    if (!marker || !hasAny(marker->getFlags(), ControlFlag::ClipBegin)) return;
    const _BBox* box = marker->getBBox();
    clipBox_.reset();
    if (!box || marker->getUnitsPerInch() <= 0) return;
    clipBox_ = *box;
    clipResolution_ = static_cast<float>(marker->getUnitsPerInch());
}

void woxASCIIVisitor::endControlObject(woxEndControlObject* marker) {
    if (marker && hasAny(marker->getFlags(), ControlFlag::ClipEnd)) clipBox_.reset();
}

// The text of the run is Windows-1252 already, with "CodePageDefaultChar" for each character that it lacks. Those
// bytes stay, but the letters are lost: a run of Unicode text, or of AFP input whose code page tells its characters,
// says which. A dash, a minus sign or a typographic quote among them is written as its plain form instead, as AFP
// output writes it, and told, but not lost.
std::string woxASCIIVisitor::shownText(const woxTextObject& text) const {
    std::string shown = orEmpty(text.getText());
    const auto show = [&](char32_t character, size_t at) {
        if (character == 0 || woxTextEncoding::hasWindows1252Character(character)) return;
        const char32_t plain = plainFormOf(character);
        if (plain != character && at < shown.size()) shown[at] = static_cast<char>(plain);
        if (informationMode_) return;
        if (plain != character) {
            tellPlainForm(kOutputCodePage, character, plain);
        } else {
            warnOfMissingCharacter(kOutputCodePage, character);
        }
    };
    const std::span<const int> given = text.getUnicodeText();
    const std::u32string input = given.empty() ? charactersOfInput(text) : std::u32string();
    const size_t count = given.empty() ? input.size() : given.size();
    for (size_t i = 0, at = 0; i < count; ++i) {
        const char32_t character = given.empty() ? input[i] : static_cast<char32_t>(std::max(given[i], 0));
        // A ligature is written as its letters.
        const std::u32string_view letters = text.hasLetters() ? text.getLetters(i) : std::u32string_view();
        if (letters.empty()) show(character, at);
        for (size_t k = 0; k < letters.size(); ++k) show(letters[k], at + k);
        at += std::max<size_t>(1, letters.size());
    }
    return shown;
}

// A gap between two strings nearer the width of the space of their font than none is a word space, and a narrower
// move is a kerning within a word; where the font does not tell its space, a gap of more than a tenth of the size is
// one, as text is commonly read from a page: a kerning moves a glyph by a few hundredths of the size, the narrowest
// space of a font is a fifth of it or more. The cells are too coarse a measure: half of one is wider than the space of
// a small font, and a kerning that pulls a glyph back may cross into the cell before. Where a space of the strings
// parts them already, such a gap only widens it, as justified lines do, and they go on as one line.
bool woxASCIIVisitor::continuesPreviousRun(const woxTextObject& text, woxOrientation orientation,
                                           const RunMeasures& run) const {
    if (!runEnd_ || orientation != woxOrientation::Deg0 || pageRotation_ != 0) return false;
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    if (!onAskewLine_ && std::abs(start.y - runEnd_->y) >= static_cast<float>(std::max<int64_t>(1, baselineTolerance_)))
        return false;
    const float gap = beyondLetterSpacing(start.x - runEnd_->x, runEnd_->letterSpacing);
    const float halfCell = static_cast<float>(cellWidth_) / 2;
    const float em = run.em > 0 && runEnd_->em > 0 ? std::min(run.em, runEnd_->em) : 0;
    // A gap below nothing is no space, however the cells fall.
    if (gap < 0 && -gap <= kKerningInEms * em) return true;
    // A space leaves no ink to overlap: a run set over it, where the letter spacing or a variable space that the
    // producer widened by it reaches past the next word's place, goes on after it.
    if (start.x >= runEnd_->spaceFrom && start.x < runEnd_->x) return true;
    const float wordGap = wordGapBefore(run, runEnd_->space, runEnd_->em);
    // Where a font tells the width of its space, the space bounds a word's gap, not the cells.
    const float farthest = run.space > 0 || runEnd_->space > 0 ? std::max(halfCell, wordGap) : halfCell;
    if (gap <= -halfCell || gap >= farthest) return false;
    if (runEnd_->endsInBlank || orEmpty(text.getText())[0] == ' ') return true;
    return wordGap <= 0 || gap < wordGap;
}

bool woxASCIIVisitor::followsPreviousRun(woxOrientation orientation) const {
    if (!runEnd_ || orientation != woxOrientation::Deg0 || pageRotation_ != 0) return false;
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    return (onAskewLine_ ||
            std::abs(start.y - runEnd_->y) < static_cast<float>(std::max<int64_t>(1, baselineTolerance_))) &&
           start.x > runEnd_->x;
}

void woxASCIIVisitor::rememberRunEnd(const woxTextObject& text, woxOrientation orientation, _woxFloatPoint start,
                                     float extent, const RunMeasures& run) {
    runEnd_.reset();
    if (orientation != woxOrientation::Deg0 || pageRotation_ != 0 || !textPlaced_ || extent <= 0) return;
    const std::string_view written = orEmpty(text.getText());
    runEnd_ = RunEnd{.x = start.x + extent,
                     .y = start.y,
                     .column = endColumn_,
                     .row = row_,
                     .em = run.em,
                     .space = run.space,
                     .letterSpacing = run.letterSpacing,
                     .endsInBlank = written.ends_with(' '),
                     .spaceFrom = written == " " ? start.x : start.x + extent};
}

float woxASCIIVisitor::letterSpacingOf(const woxTextObject& text) const {
    return std::max(0.0F, text.getInterCharacterIncrement() * text.scaleTo(coordinateSystem_->getResolution()));
}

float woxASCIIVisitor::runExtent(const woxTextObject& text, float width) {
    const float length = static_cast<float>(glyphCount(text));
    const float scale = text.readsTheOtherWay() ? -text.getHScaleFactor() : text.getHScaleFactor();
    const float extent =
        width > 0 ? width * scale + text.getInterCharacterIncrement() * (length - 1) : afpRunAdvance(text);
    return extent > 0 ? extent * text.scaleTo(coordinateSystem_->getResolution()) : 0;
}

float woxASCIIVisitor::afpRunAdvance(const woxTextObject& text) {
    woxAFPFont* font = text.getAfpFont();
    if (!font) return 0;
    if (font->isDataObject()) {
        const float width = containerFonts_.widthOf(text, log_);
        return width > 0 ? width + text.getInterCharacterIncrement() * static_cast<float>(glyphCount(text)) : 0;
    }
    const woxAFPFont* characterSet = font->getCharacterSetFont() ? font->getCharacterSetFont() : font;
    if (!characterSet->isFound()) return woxStandardFontAdvance(text, glyphCount(text));
    return woxCharacterSetAdvance(text, ini_->getIPSPageResolution());
}

float woxASCIIVisitor::emOf(const woxTextObject& text) const {
    constexpr float kTenthsOfAPointPerInch = 720;
    // A map that gives the font no size leaves it to the font, as a character set named by its size does.
    const woxAFPFont* font = text.getAfpFont();
    const int height = text.getCurrentFontHeight() > 0 ? text.getCurrentFontHeight() : font ? font->getHeight() : 0;
    return static_cast<float>(std::max(0, height)) * static_cast<float>(coordinateSystem_->getResolution()) /
           kTenthsOfAPointPerInch;
}

float woxASCIIVisitor::spaceOf(const woxTextObject& text, float tableWidth) const {
    return woxFontSpace(text, ini_->getIPSPageResolution(), tableWidth) *
           text.scaleTo(coordinateSystem_->getResolution());
}

float woxASCIIVisitor::wordGapBefore(const RunMeasures& run, float spaceBefore, float emBefore) const {
    const float em = run.em;
    return woxWordGap(run.space, spaceBefore, em > 0 && emBefore > 0 ? std::min(em, emBefore) : std::max(em, emBefore));
}

bool woxASCIIVisitor::setsLettersApart(woxOrientation orientation, _woxFloatPoint start, float letterSpacing,
                                       float em) {
    if (orientation != woxOrientation::Deg0 || pageRotation_ != 0) return false;
    const float tolerance = static_cast<float>(std::max<int64_t>(1, baselineTolerance_));
    return wordSpacing_.partsWords(start, letterSpacing, em, tolerance);
}

// Each glyph follows the previous run, as a word would, and keeps one blank cell before the next, or as many as the
// spacing fills. A ligature's letters stay together.
void woxASCIIVisitor::placeLetters(const woxTextObject& text, std::string_view letters, float letterSpacing,
                                   woxOrientation orientation) {
    const _woxFloatPoint position = coordinateSystem_->getNativePos();
    calculateXYLoc(saturatingCast<int>(position.x), saturatingCast<int>(position.y));
    if (continueRun_ && runEnd_ && row_ == runEnd_->row) column_ = runEnd_->column;
    continueRun_ = false;
    const int64_t gap = std::max<int64_t>(1, roundedQuotient(letterSpacing, static_cast<double>(cellWidth_)));
    for (size_t glyph = 0; !letters.empty(); ++glyph) {
        const std::string_view piece = letters.substr(0, std::max<size_t>(1, text.getLetters(glyph).size()));
        letters.remove_prefix(piece.size());
        if (piece != " ") writeTextToBuffer(piece, orientation);
        column_ += static_cast<int64_t>(piece.size()) + gap;
    }
    const size_t glyphs = glyphCount(text);
    coordinateSystem_->incrementIValue(static_cast<float>(calculateStringWidth(glyphs, text.getIAxisRot())) +
                                       letterSpacing * static_cast<float>(glyphs));
}

void woxASCIIVisitor::placeWords(std::string_view text, float spaceWidth, woxOrientation orientation,
                                 uint16_t inlineRotation) {
    // Only on an upright row do the columns of a run grow with its inline position.
    const bool keepsSpaces = orientation == woxOrientation::Deg0 && pageRotation_ == 0;
    // A run that goes on where the previous one ends with a space of its own, as some producers begin each string
    // after the first of a line, keeps the blank of that space.
    if (keepsSpaces && continueRun_ && runEnd_ && text.starts_with(' ')) {
        wordEnd_ = WordEnd{.column = runEnd_->column, .row = runEnd_->row};
    }
    for (size_t space = text.find(' '); text.size() > 1 && space != text.npos; space = text.find(' ')) {
        if (space > 0) {
            placePiece(text.substr(0, space), orientation, inlineRotation);
            if (keepsSpaces) wordEnd_ = WordEnd{.column = endColumn_, .row = row_};
        }
        if (wordEnd_) ++wordEnd_->spaces;
        coordinateSystem_->incrementIValue(spaceWidth);
        text.remove_prefix(space + 1);
    }
    if (text.empty() || text == " ") {
        coordinateSystem_->incrementIValue(spaceWidth);
        // The run ends past its spaces, so that a run that goes on after them keeps a blank for each.
        if (wordEnd_ && wordEnd_->row == row_)
            endColumn_ = wordEnd_->column + wordEnd_->spaces + (text.empty() ? 0 : 1);
    } else {
        placePiece(text, orientation, inlineRotation);
    }
    wordEnd_.reset();
}

void woxASCIIVisitor::placePiece(std::string_view piece, woxOrientation orientation, uint16_t inlineRotation) {
    const _woxFloatPoint position = coordinateSystem_->getNativePos();
    calculateXYLoc(saturatingCast<int>(position.x), saturatingCast<int>(position.y));
    writeTextToBuffer(piece, orientation);
    coordinateSystem_->incrementIValue(static_cast<float>(calculateStringWidth(piece.size(), inlineRotation)));
}

// The run's own frame: columns along its inline direction and rows along the way its lines follow each other, so
// that a run reads left to right whichever way it is turned on the page.
void woxASCIIVisitor::placeTurnedRun(const woxTextObject& text, std::string_view letters, _woxFloatPoint start,
                                     float offAxis, const RunMeasures& run) {
    const woxOrientation turn = getTextOrientation(&text);
    const bool sideways = turn == woxOrientation::Deg90 || turn == woxOrientation::Deg270;
    const float width = sideways ? pageExtent_.y : pageExtent_.x;
    const float height = sideways ? pageExtent_.x : pageExtent_.y;
    const auto along = [&]() -> _woxFloatPoint {
        switch (turn) {
        case woxOrientation::Deg90: return {pageExtent_.y - start.y, start.x};
        case woxOrientation::Deg180: return {pageExtent_.x - start.x, pageExtent_.y - start.y};
        case woxOrientation::Deg270: return {start.y, pageExtent_.x - start.x};
        default: return start;
        }
    }();
    auto [entry, added] = turnedText_.try_emplace(turn);
    woxTextGrid& grid = entry->second.grid;
    if (added)
        grid.reset(saturatingCast<int64_t>(width) / cellWidth_ + 1, saturatingCast<int64_t>(height) / cellHeight_ + 1);
    int64_t row = std::clamp<int64_t>(roundedQuotient(along.y, static_cast<double>(cellHeight_)), 0, grid.rows() - 1);
    if (continuesAskewLine(entry->second.askewRun, along, offAxis)) row = entry->second.askewRun->row;
    entry->second.askewRun = AskewRun{.start = along, .offAxis = offAxis, .row = row};
    int64_t column =
        std::clamp<int64_t>(roundedQuotient(along.x, static_cast<double>(cellWidth_)), 0, grid.columns() - 1);
    if (const auto previous = entry->second.runs.find(row); previous != entry->second.runs.end()) {
        column = turnedColumn(previous->second, text, along.x, run, column);
    }
    const woxTextGrid::Place place{column, row, woxOrientation::Deg0};
    if (!letters.empty() && grid.write(letters, place)) {
        const float extent = clippedExtent_.value_or(run.advance);
        entry->second.runs[place.row] = {.first = place.column,
                                         .end = place.column + std::ssize(letters),
                                         .endAlong = extent > 0 ? along.x + extent : -1,
                                         .em = run.em,
                                         .space = run.space,
                                         .letterSpacing = run.letterSpacing,
                                         .endsInBlank = letters.ends_with(' ')};
        textPlaced_ = true;
    }
    coordinateSystem_->incrementIValue(static_cast<float>(calculateStringWidth(glyphCount(text), text.getIAxisRot())));
}

// Rows grow downwards, so a line turned counter-clockwise rises by the tangent of its turn for each unit along it.
bool woxASCIIVisitor::continuesAskewLine(const std::optional<AskewRun>& before, _woxFloatPoint start,
                                         float offAxis) const {
    if (!before || std::abs(offAxis) < kAskewDegrees || std::abs(offAxis) > kMostAskewDegrees ||
        std::abs(offAxis - before->offAxis) >= kAskewDegrees)
        return false;
    const float along = start.x - before->start.x;
    const float onLine = before->start.y - along * std::tan(offAxis * std::numbers::pi_v<float> / (2 * kRightAngle));
    return along > 0 && std::abs(start.y - onLine) < static_cast<float>(cellHeight_) / 2;
}

// As on an upright line: a run that starts where the one before it ends, give or take a kerning, goes on in its word,
// as the letters of a label set one to a string do; one that starts a word's gap beyond it keeps a blank before it.
// Where the fonts do not tell where the run before ends, cells wider than the letters would bring the next run back
// over it: it starts after it.
int64_t woxASCIIVisitor::turnedColumn(const TurnedRun& before, const woxTextObject& text, float start,
                                      const RunMeasures& run, int64_t column) const {
    if (before.endAlong < 0) return column >= before.first && column < before.end ? before.end : column;
    const float gap = beyondLetterSpacing(start - before.endAlong, before.letterSpacing);
    const float halfCell = static_cast<float>(cellWidth_) / 2;
    const float wordGap = wordGapBefore(run, before.space, before.em);
    const float farthest = run.space > 0 || before.space > 0 ? std::max(halfCell, wordGap) : halfCell;
    const bool blank = before.endsInBlank || orEmpty(text.getText())[0] == ' ';
    const float em = run.em;
    const float kerning = kKerningInEms * (em > 0 && before.em > 0 ? std::min(em, before.em) : 0);
    if (gap < 0 && -gap <= kerning) return before.end;
    if (gap > -halfCell && gap < farthest && (blank || wordGap <= 0 || gap < wordGap)) return before.end;
    return gap > 0 && column <= before.end ? before.end + 1 : column;
}

void woxASCIIVisitor::appendTurnedText(std::string& text, int blankRowLimit) const {
    for (const auto& [turn, turned] : turnedText_) {
        std::string lines;
        turned.grid.appendLines(lines, blankRowLimit);
        while (lines.ends_with("\n\n")) lines.pop_back();
        if (lines.empty()) continue;
        if (!text.empty() && !text.ends_with("\n\n")) text += '\n';
        text += lines;
    }
}

void woxASCIIVisitor::calculateXYLoc(int x, int y) {
    if (!onAskewLine_ && (lastBaseline_ == 0 || std::abs(lastBaseline_ - y) >= baselineTolerance_)) lastBaseline_ = y;
    const int64_t column = std::max<int64_t>(1, roundedQuotient(x, static_cast<double>(cellWidth_)));
    const int64_t row = roundedQuotient(static_cast<double>(lastBaseline_), static_cast<double>(cellHeight_));

    if (isPageSideways()) {
        column_ = row;
        row_ = grid_.rows() - column;
    } else if (pageRotation_ == 180) {
        column_ = grid_.columns() - column;
        row_ = grid_.rows() - row;
    } else {
        column_ = column;
        row_ = row;
    }
    // The cells round a position at an edge of the page to a cell beyond the grid: the run belongs in the last one.
    const bool onPage =
        x >= 0 && y >= 0 && static_cast<float>(x) <= pageExtent_.x && static_cast<float>(y) <= pageExtent_.y;
    if (onPage && !informationMode_ && grid_.rows() > 0) {
        row_ = std::clamp<int64_t>(row_, 0, grid_.rows() - 1);
        column_ = std::max<int64_t>(column_, 0);
    }
}

void woxASCIIVisitor::writeTextToBuffer(std::string_view text, woxOrientation orientation) {
    if (continueRun_ && runEnd_ && row_ == runEnd_->row) column_ = runEnd_->column;
    // A word that a move sets apart from the run before it, rather than a space, would join it where the cells are
    // wider than the letters: it starts one cell later. Only one, else runs placed closer than a cell apart, such as
    // dot leaders, would drift further from their places with each run and cover what follows them.
    if (followsRun_ && runEnd_ && row_ == runEnd_->row && column_ <= runEnd_->column) {
        column_ = std::min(runEnd_->column + 1, column_ + 1);
    }
    continueRun_ = false;
    followsRun_ = false;
    if (wordEnd_ && row_ == wordEnd_->row) {
        column_ = std::clamp(column_, wordEnd_->column + 1, wordEnd_->column + std::max<int64_t>(1, wordEnd_->spaces));
    }
    // A run that meets text placed before it would fill only the blanks of that text and mix the letters of both: it
    // starts after it instead, unless it prints the same letters over them, as a bold made by printing twice does.
    if (!informationMode_ && orientation == woxOrientation::Deg0) {
        column_ = grid_.columnClearOfText({column_, row_, orientation}, text);
    }
    endColumn_ = column_ + static_cast<int64_t>(text.size());
    const woxTextGrid::Place place{column_, row_, orientation};
    if (!(informationMode_ ? grid_.mark(text.size(), place) : grid_.write(text, place))) textOverlaps_ = true;
    textPlaced_ = true;
}

woxOrientation woxASCIIVisitor::getTextOrientation(const woxTextObject* text) {
    const float degrees = text->getRotation();
    const bool rightAngle = degrees == 90 || degrees == 180 || degrees == 270;
    return rightAngle ? static_cast<woxOrientation>(static_cast<int>(degrees)) : woxOrientation::Deg0;
}

int64_t woxASCIIVisitor::calculateStringWidth(size_t length, uint16_t rotation) const {
    return static_cast<int64_t>(length) * (rotation == 90 || rotation == 270 ? cellHeight_ : cellWidth_);
}

std::string woxASCIIVisitor::optimizePageBuffer() {
    const int maxRows = ini_->getMaxRow();
    const int blankRowLimit = maxRows > 0 ? static_cast<int>(roundedQuotient(maxRows, 100)) : kDefaultBlankRowLimit;

    std::string text;
    woxTextGrid::Extent extent;
    if (!linesAtPitch_ || !grid_.appendLinesAtPitch(text, kNearestLines * cellHeight_, extent))
        extent = grid_.appendLines(text, blankRowLimit);
    appendTurnedText(text, blankRowLimit);
    if (!ini_->isCustomer(switches::kTimbrell)) text += formatText("- Page %d - \n", currentPageNo_);

    largestPage_.longestLine = std::max(largestPage_.longestLine, extent.longestLine);
    largestPage_.lineCount = std::max(largestPage_.lineCount, extent.lineCount);
    return text;
}

void woxASCIIVisitor::logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented) {
    logInputFontDetails(*log_, text, mappedFont, font);
    if (presented && font) getCodePageUsedCharObj(text, font->getCharacterSetFont(), true);
}

int woxASCIIVisitor::writeImageObject(woxImageObject* image) {
    if (!image) return 0;
    coordinateSystem_->setAxisRotations(image->getIAxisRot(), image->getBAxisRot());
    image->setRotation(image->getIAxisRot(), woxGraphicObject::rotation::Clockwise);
    coordinateSystem_->relativeMoveTo(static_cast<float>(pageOffset_.cx), static_cast<float>(pageOffset_.cy));
    return 0;
}

int woxASCIIVisitor::writeLineObject(woxLineObject* line) {
    moveAbsolutePosition(line);
    return 0;
}

int woxASCIIVisitor::beginAreaObject(woxAreaObject*) {
    inArea_ = true;
    return 0;
}

int woxASCIIVisitor::writeBarcodeObject(woxBarcodeObject*) {
    logLine(LogFlag::General, "writeBarcodeObject not implemented for ASCII Output");
    return 0;
}
