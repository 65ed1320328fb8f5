#include "core/Builder/HTML/woxScriptVisitor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Builder/woxCharacterSetAdvance.h"
#include "core/Builder/woxFontSpace.h"
#include "core/Builder/woxShownGlyphs.h"
#include "core/Builder/woxStandardFontAdvance.h"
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
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxRasterBlock.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Script/woxVisitorMethodsFactory.h"
#include "core/DataStructures/Script/zulsfUnitBase.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/DataStructures/Text/woxTextUnits.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxPendingFile.h"

namespace {

using Origin = woxCoordinateSystem::nativeAxisOrigin;

struct OriginChoice {
    Origin origin;
    const char* name;
};

constexpr OriginChoice kOrigins[] = {
    {Origin::TopLeft, "TOP-LEFT"},
    {Origin::BottomLeft, "BOTTOM-LEFT"},
    {Origin::TopRight, "TOP-RIGHT"},
    {Origin::BottomRight, "LOWER-RIGHT"},
};

/// While a picture or a rule of graphics is with the script, its position is in the page's units rather than its
/// own, and so are its sizes.
class PresentedAtPageResolution {
public:
    explicit PresentedAtPageResolution(const woxCoordinateSystem& page) {
        zulsf_setPresentationResolution(static_cast<uint16_t>(page.getResolution()));
    }
    ~PresentedAtPageResolution() { zulsf_setPresentationResolution(0); }
    PresentedAtPageResolution(const PresentedAtPageResolution&) = delete;
    PresentedAtPageResolution& operator=(const PresentedAtPageResolution&) = delete;
};

/// The characters of a run that its presented text, which is single-byte, has lost; empty when it has lost none.
std::vector<int> lostCharactersOf(const woxTextObject& text) {
    if (!text.getUnicodeText().empty()) return {};
    std::vector<int> characters;
    if (const std::u32string decoded = woxTextEncoding::decodeUnicode(text); !decoded.empty()) {
        characters.assign(decoded.begin(), decoded.end());
    } else if (const woxMappedRes* mapped = text.getMappedFont();
               mapped && mapped->getMappedCodePage() && mapped->getMappedCodePage()->isCPUnicode()) {
        characters = mapped->getMappedCodePage()->mapDataToUnicode(text.getOrgBytes());
        if (std::ranges::any_of(characters, [](int c) { return c <= 0; })) return {};
    }
    const bool lost = std::ranges::any_of(
        characters, [](int c) { return c > 0 && !woxTextEncoding::hasWindows1252Character(static_cast<char32_t>(c)); });
    return lost ? characters : std::vector<int>{};
}

/// Hands the script other characters of a run while it writes the run, and gives the run its own back after.
class ScriptCharacters {
public:
    ScriptCharacters(woxTextObject& text, std::span<const int> characters) : text_(text) {
        if (characters.empty()) return;
        const std::span<const int> own = text.getUnicodeText();
        unicode_.assign(own.begin(), own.end());
        if (text.hasLetters()) {
            for (size_t i = 0; i < own.size(); ++i) letters_.emplace_back(text.getLetters(i));
        }
        text.setUnicodeText(characters);
        replaced_ = true;
    }
    ~ScriptCharacters() {
        if (!replaced_) return;
        text_.setUnicodeText(unicode_);
        if (!letters_.empty()) text_.setLetters(std::move(letters_));
    }
    ScriptCharacters(const ScriptCharacters&) = delete;
    ScriptCharacters& operator=(const ScriptCharacters&) = delete;

private:
    woxTextObject& text_;
    std::vector<int> unicode_;
    std::vector<std::u32string> letters_;
    bool replaced_ = false;
};

/// Hands the script the angle at which a run reads on the page where its axes do not hold it: turned by other than a
/// right angle, such as a watermark of PDF input, or reading the other way; and gives the run its own axis back after.
class ScriptAngle {
public:
    explicit ScriptAngle(woxTextObject& text) : text_(text), kept_(text.getIAxisRotAsSet()) {
        constexpr long kTurn = 360, kRightAngle = 90, kHalfTurn = 180;
        long degrees = std::lround(text.getRotation()) % kTurn;
        const bool otherWay = text.readsTheOtherWay();
        if (degrees % kRightAngle == 0 && !otherWay) return;
        if (otherWay) degrees += kHalfTurn;
        text.setIAxisRot(static_cast<uint16_t>(kTurn - (degrees + kTurn) % kTurn));
        replaced_ = true;
    }
    ~ScriptAngle() {
        if (replaced_) text_.setIAxisRot(kept_);
    }
    ScriptAngle(const ScriptAngle&) = delete;
    ScriptAngle& operator=(const ScriptAngle&) = delete;

private:
    woxTextObject& text_;
    uint16_t kept_;
    bool replaced_ = false;
};

/// Hands the script a run whose matrices slant its glyphs as one in an italic face, which is what a script can set
/// such letters in, and gives the font, which upright runs share, its own style back after.
class ScriptSlant {
public:
    explicit ScriptSlant(woxTextObject& text) {
        woxAFPFont* font = text.getAfpFont();
        if (text.slantOfGlyphs() == 0 || !font || !font->getIPFontRepresentation() || font->isItalic()) return;
        font->setItalic(true);
        font_ = font;
    }
    ~ScriptSlant() {
        if (font_) font_->setItalic(false);
    }
    ScriptSlant(const ScriptSlant&) = delete;
    ScriptSlant& operator=(const ScriptSlant&) = delete;

private:
    woxAFPFont* font_ = nullptr;
};

/// Which way a run upright or turned by a right angle reads on the page: across it or down it, forwards or backwards.
struct LineAxis {
    bool down = false;
    float sign = 1;

    static std::optional<LineAxis> of(const woxTextObject& text) {
        constexpr float kRightAngle = 90;
        if (std::fmod(text.getRotation(), kRightAngle) != 0) return std::nullopt;
        switch (text.getIAxisRot() % 360) {
        case 0: return LineAxis{.down = false, .sign = 1};
        case 90: return LineAxis{.down = true, .sign = 1};
        case 180: return LineAxis{.down = false, .sign = -1};
        case 270: return LineAxis{.down = true, .sign = -1};
        default: return std::nullopt;
        }
    }
    /// The point `distance` further along the line.
    _woxFloatPoint ahead(_woxFloatPoint point, float distance) const {
        (down ? point.y : point.x) += sign * distance;
        return point;
    }
    /// How far along the line a point lies, growing as the run reads.
    float along(_woxFloatPoint point) const { return sign * (down ? point.y : point.x); }
    float baselineOf(_woxFloatPoint point) const { return down ? point.x : point.y; }
};

// A string that the producer places by a move from where the one before it ends, as a kerning or a word's gap sets
// it, starts where that one ends on the page: the position at `at` moves on to `reach` along the line, where that
// lies ahead.
void advanceTo(woxCoordinateSystem& position, const LineAxis& axis, _woxFloatPoint at, float reach) {
    if (const float advance = reach - axis.along(at); advance > 0) position.incrementIValue(advance);
}

/// Hands the script the box of the part of a run that a clip shows, from where that part begins, and reaching back by
/// `reachBack` before it: over the letter spacing after the run before it, where it goes on in the same word, for the
/// script joins the strings of a word by their boxes. Gives the run its own box back after.
class ScriptBox {
public:
    /// `from` and `to` are where the part shown begins and ends along the line from `start` (both 0 for the whole
    /// run), in the units of `start`.
    ScriptBox(woxTextObject& text, _woxFloatPoint start, float from, float to, float reachBack)
        : text_(text), start_(start) {
        const std::optional<LineAxis> axis = LineAxis::of(text);
        if (!axis) return;
        start_ = axis->ahead(start, from);
        // The box that the script would be given at the run's place, which it keeps.
        const woxScopeExit restore([&text, position = text.getAbsolutePos()] { text.setAbsolutePos(position); });
        text.setAbsolutePos(start);
        const _BBox* own = text.getBBox();
        if (!own) return;
        kept_ = *own;
        _BBox box = *own;
        float& low = axis->down ? box.min.y : box.min.x;
        float& high = axis->down ? box.max.y : box.max.x;
        float& first = axis->sign > 0 ? low : high;
        float& last = axis->sign > 0 ? high : low;
        const float origin = axis->down ? start.y : start.x;
        reach_ = axis->sign * last;
        if (from != 0 || to != 0) {
            first = origin + axis->sign * from;
            last = origin + axis->sign * to;
        }
        end_ = axis->sign * last;
        if (from == 0 && to == 0 && reachBack == 0) return;
        first -= axis->sign * reachBack;
        text.setBBox(&box);
        replaced_ = true;
    }
    ~ScriptBox() {
        if (replaced_) text_.setBBox(&kept_);
    }
    ScriptBox(const ScriptBox&) = delete;
    ScriptBox& operator=(const ScriptBox&) = delete;

    /// Where the script reads the run from.
    _woxFloatPoint start() const { return start_; }
    /// How far along its line the last glyph given to the script ends; none where the run has no box.
    std::optional<float> end() const { return end_; }
    /// How far along its line the whole run ends, whatever a clip hides of it; none where it has no box.
    std::optional<float> reach() const { return reach_; }

private:
    woxTextObject& text_;
    _woxFloatPoint start_;
    _BBox kept_;
    std::optional<float> end_;
    std::optional<float> reach_;
    bool replaced_ = false;
};

}  // namespace

woxScriptVisitor::woxScriptVisitor(woxIni& settings, woxOutputCounts& counts) : woxVisitor(settings, counts) {
    setVisitorType("script");
}

void woxScriptVisitor::logResult(const char* callback, int result) const {
    if (log_ && log_->wants(LogFlag::General)) log_->logInfo("Info: %s of script returned %d", callback, result);
}

int woxScriptVisitor::initializeDoc(woxDocument* document) {
    if (!document) {
        if (log_ && log_->wants(LogFlag::General))
            log_->logInfo("Error! NULL document to script visitor initializeDoc");
        return -1;
    }
    woxVisitor::initializeDoc(document);
    // The script writes its files there, each under a temporary name until it is complete.
    if (ini_) woxUnfinished::addPartsOf(orEmpty(ini_->getOutputFilePath()));
    const int result = factory_ ? factory_->initializeDoc(document) : 0;
    if (result >= 0) initialized_ = documentOpen_ = true;
    logResult("initializeDoc", result);
    return result;
}

void woxScriptVisitor::initializePage(woxPage* page) {
    ++pageNumber_;
    wordSpacing_.reset();
    rasterisedClipDepth_ = 0;
    inRasterisedArea_ = false;
    clipBox_.reset();
    lastRun_.reset();
    woxVisitor::initializePage(page);
    logResult("initializePage", factory_ ? factory_->initializePage(page) : 0);
}

void woxScriptVisitor::setCoordinateSystemAxisOrigin() {
    useOrigin(factory_ ? factory_->getPresentationOrigin() : 0);
}

void woxScriptVisitor::useOrigin(int answer) {
    const bool logs = log_ && log_->wants(LogFlag::General);
    if (answer < 1 || answer > static_cast<int>(std::size(kOrigins))) {
        if (logs) log_->logInfo("Warning! Invalid presentation origin (%d), using default origin TOP-LEFT\n", answer);
        answer = 1;
    }
    const OriginChoice& choice = kOrigins[answer - 1];
    if (logs) log_->logInfo("Info: Script instruct to use %s as page origin", choice.name);
    coordinateSystem_->setNativeAxisOrgin(choice.origin);
}

void woxScriptVisitor::finalizePage() {
    logResult("finalizePage", factory_ ? factory_->finalizePage() : 0);
    reportLeftOut();
}

int woxScriptVisitor::leaveOut(woxGraphicObject& object, const char* kind) {
    const Presentability presentable = place(object);
    if (presentable == Presentability::Presented) countLeftOut(object, kind);
    return static_cast<int>(presentable);
}

void woxScriptVisitor::countLeftOut(woxGraphicObject& object, const char* kind) {
    if (isRasterised(object)) return;
    const auto entry = std::ranges::find(leftOut_, std::string_view(kind), [](const auto& e) { return e.first; });
    if (entry != leftOut_.end()) {
        ++entry->second;
    } else {
        leftOut_.emplace_back(kind, 1);
    }
    theResources().countUndrawnObject();
}

// Once for each page, so that a spool of pages with graphics does not bury the console.
void woxScriptVisitor::reportLeftOut() {
    if (leftOut_.empty()) return;
    std::string kinds;
    for (const auto& [kind, count] : leftOut_)
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    warnLineAndLog(LogFlag::Detail, "Warning! Page %d: no script callback has %s; they are left out of the output",
                   pageNumber_, kinds.c_str());
    leftOut_.clear();
}

void woxScriptVisitor::finalizeDoc() {
    if (!documentOpen_) return;
    documentOpen_ = false;
    logResult("finalizeDoc", factory_ ? factory_->finalizeDoc() : 0);
    woxVisitor::finalizeDoc();
}

bool woxScriptVisitor::isRasterised(woxGraphicObject& object) const {
    if (rasterisedClipDepth_ > 0 || inRasterisedArea_ || object.hasTobeRasterized()) return true;
    const woxPage::RasterBlockList* blocks = currentPage_ ? currentPage_->getRasterBlocks() : nullptr;
    const _BBox* box = blocks ? object.getBBox() : nullptr;
    if (!box) return false;
    // What reaches beyond the page is not drawn, and the blocks end at the page's edges.
    const woxMedia& media = currentPage_->getMedia();
    const float width = static_cast<float>(media.getWidth()), height = static_cast<float>(media.getHeight());
    const _woxFloatPoint min{std::clamp(box->min.x, 0.0f, width), std::clamp(box->min.y, 0.0f, height)};
    const _woxFloatPoint max{std::clamp(box->max.x, 0.0f, width), std::clamp(box->max.y, 0.0f, height)};
    return std::ranges::any_of(elementsOf(blocks), [min, max](const _RBBox* block) {
        return block && block->bbox && block->bbox->min.x <= min.x && block->bbox->min.y <= min.y &&
               max.x <= block->bbox->max.x && max.y <= block->bbox->max.y;
    });
}

void woxScriptVisitor::beginControlObject(woxBeginControlObject* marker) {
    if (!marker || !hasAny(marker->getFlags(), ControlFlag::ClipBegin)) return;
    if (rasterisedClipDepth_ > 0 || marker->hasTobeRasterized()) ++rasterisedClipDepth_;
    clipBox_.reset();
    if (const _BBox* box = marker->getBBox(); box && marker->getUnitsPerInch() > 0) {
        clipBox_ = *box;
        clipResolution_ = static_cast<float>(marker->getUnitsPerInch());
    }
}

void woxScriptVisitor::endControlObject(woxEndControlObject* marker) {
    if (!marker || !hasAny(marker->getFlags(), ControlFlag::ClipEnd)) return;
    if (rasterisedClipDepth_ > 0) --rasterisedClipDepth_;
    clipBox_.reset();
}

woxVisitor::Presentability woxScriptVisitor::place(woxGraphicObject& object) {
    moveAbsolutePosition(&object);
    return isPresentable(&object);
}

template <typename Object, typename Callback>
int woxScriptVisitor::callAt(Object& object, _woxFloatPoint position, Callback callback, const char* name) {
    int result = 0;
    if (factory_) {
        const woxScopeExit restore([&object, kept = object.getAbsolutePos()] { object.setAbsolutePos(kept); });
        object.setAbsolutePos(position);
        result = (factory_->*callback)(&object);
    }
    logResult(name, result);
    return 1;
}

int woxScriptVisitor::writeTextObject(woxTextObject* text) {
    if (!text) return 0;
    const Presentability presentable = place(*text);
    // Text that does not show moves the position on all the same.
    if (presentable != Presentability::Presented) {
        if (presentable != Presentability::NoObject) advancePast(*text);
        return static_cast<int>(presentable);
    }
    takeFont(*text);
    // The script reads the letters that the single-byte text lacks, such as Greek of UTF-16 text, as Unicode, and
    // the letters of each ligature.
    std::vector<int> characters = lostCharactersOf(*text);
    std::vector<int> spaced = spacedCharacters(*text, characters);
    const bool spacedApart = !spaced.empty();
    // What a clip hides of the run is not the script's, which draws no clip.
    const ClippedCharacters clipped = spacedApart ? ClippedCharacters{} : clipCharacters(*text, characters);
    if (clipped.hidden) {
        advancePast(*text);
        return 1;
    }
    if (spacedApart) {
        characters = std::move(spaced);
    } else if (characters.empty() && text->hasLetters()) {
        // The text holds only the first letter of a ligature.
        characters = text->getSpelledUnicodeText();
    }
    // The run is measured by its own glyphs, before the script is handed characters of its own, such as the spaces
    // that a word's gap of character spacing stands for.
    const _woxFloatPoint at = coordinateSystem_->getNativePos();
    measureByAdvances(*text, at);
    const _woxFloatPoint start = readingStartOf(*text, at);
    const std::optional<LineAxis> axis = LineAxis::of(*text);
    const _woxFloatPoint shownStart = axis ? axis->ahead(start, clipped.from) : start;
    RunEnd line{.down = axis && axis->down,
                .sign = axis ? axis->sign : 1,
                .baseline = axis ? axis->baselineOf(shownStart) : 0,
                .end = 0,
                .spacing = spacedApart ? 0 : spacingAfter(*text),
                .space = spaceOf(*text)};
    const ScriptBox box(*text, start, clipped.from, clipped.to,
                        axis ? reachBackOf(*text, line, axis->along(shownStart)) : 0);
    lastRun_.reset();
    if (axis && box.end()) {
        line.end = *box.end();
        lastRun_ = line;
    }
    const woxScopeExit advanced([this, &box, axis, at] {
        if (axis && box.reach()) advanceTo(*coordinateSystem_, *axis, at, *box.reach());
    });
    const ScriptCharacters given(*text, characters);
    const ScriptAngle turned(*text);
    const ScriptSlant slanted(*text);
    return callAt(*text, box.start(), &woxVisitorMethodsFactory::writeText, "writeText");
}

void woxScriptVisitor::takeFont(woxTextObject& text) {
    if (!text.getAfpFont() && text.getMappedFont()) {
        text.setAfpFont(dynamic_cast<woxAFPFont*>(text.getMappedFont()->getMappedRes()));
    }
    if (text.getAfpFont()) assertTextForOutline(&text, text.getAfpFont());
}

void woxScriptVisitor::advancePast(woxTextObject& text) {
    const std::optional<LineAxis> axis = LineAxis::of(text);
    if (!axis) return;
    takeFont(text);
    const _woxFloatPoint at = coordinateSystem_->getNativePos();
    measureByAdvances(text, at);
    const woxScopeExit restore([&text, kept = text.getAbsolutePos()] { text.setAbsolutePos(kept); });
    text.setAbsolutePos(at);
    const _BBox* box = text.getBBox();
    if (!box) return;
    const float high = axis->down ? box->max.y : box->max.x;
    const float low = axis->down ? box->min.y : box->min.x;
    advanceTo(*coordinateSystem_, *axis, at, axis->sign * (axis->sign > 0 ? high : low));
}

woxScriptVisitor::ClippedCharacters woxScriptVisitor::clipCharacters(const woxTextObject& text,
                                                                     std::vector<int>& characters) const {
    // A run askew to the page's axes is cut by no box along them.
    if (!clipBox_ || !LineAxis::of(text)) return {};
    const woxShownGlyphs glyphs = woxShownGlyphs::of(text, *clipBox_, clipResolution_, text.getHScaleFactor());
    if (glyphs.kind == woxShownGlyphs::Kind::Hidden) return {.hidden = true};
    if (glyphs.kind == woxShownGlyphs::Kind::Whole) return {};
    // The characters of each glyph that shows: its own, or the letters that it spells.
    const std::span<const int> own = characters.empty() ? text.getUnicodeText() : std::span<const int>(characters);
    const bool spelled = characters.empty() && text.hasLetters();
    if (own.size() < glyphs.end) return {};
    std::vector<int> shown;
    for (size_t glyph = glyphs.first; glyph < glyphs.end; ++glyph) {
        const std::u32string_view letters = spelled ? text.getLetters(glyph) : std::u32string_view();
        if (letters.empty()) {
            shown.push_back(own[glyph]);
        } else {
            shown.insert(shown.end(), letters.begin(), letters.end());
        }
    }
    if (shown.empty()) return {.hidden = true};
    characters = std::move(shown);
    const float scale = text.scaleTo(coordinateSystem_->getResolution());
    return {.hidden = false, .from = glyphs.from * scale, .to = glyphs.to * scale};
}

// A string goes on in the word of the one before it on its line where that one's letter spacing sets the next glyph,
// give or take a kerning of a tenth of the size. The script takes a gap of a tenth of the size for a word's: where the
// fonts tell their spaces, a kerning wider than that, but nearer none than a space, goes on in the word too.
float woxScriptVisitor::reachBackOf(const woxTextObject& text, const RunEnd& line, float along) const {
    constexpr float kDecipointsPerInch = 720, kKerningInEms = 0.1F;
    if (!lastRun_ || lastRun_->down != line.down || lastRun_->sign != line.sign ||
        std::abs(lastRun_->baseline - line.baseline) >= 1) {
        return 0;
    }
    const float em = static_cast<float>(std::max(0, text.getDrawnFontHeight())) *
                     static_cast<float>(coordinateSystem_->getResolution()) / kDecipointsPerInch;
    const float gap = along - lastRun_->end;
    if (gap < 0) return 0;
    if (lastRun_->spacing > 0) return gap <= lastRun_->spacing + kKerningInEms * em ? lastRun_->spacing : 0;
    return gap > kKerningInEms * em && gap < woxWordGap(line.space, lastRun_->space, em) ? gap : 0;
}

float woxScriptVisitor::spaceOf(const woxTextObject& text) const {
    return ini_ ? woxFontSpace(text, ini_->getIPSPageResolution()) * text.scaleTo(coordinateSystem_->getResolution())
                : 0;
}

float woxScriptVisitor::spacingAfter(const woxTextObject& text) const {
    const float increment = text.getInterCharacterIncrement();
    if (increment == woxTextObject::kIncrementNotSet || increment <= 0) return 0;
    return increment * text.scaleTo(coordinateSystem_->getResolution());
}

_woxFloatPoint woxScriptVisitor::readingStartOf(woxTextObject& text, _woxFloatPoint at) {
    // A run set backwards in upright glyphs, as a negative horizontal scale sets them, lies behind its position along
    // its line: it is read from the far end of its box, in the box that the script would be given there.
    if (text.getHScaleFactor() >= 0 || text.readsTheOtherWay()) return at;
    const woxScopeExit restore([&text, kept = text.getAbsolutePos()] { text.setAbsolutePos(kept); });
    text.setAbsolutePos(at);
    const _BBox* box = text.getBBox();
    if (!box) return at;
    const float across = box->max.x - box->min.x, down = box->max.y - box->min.y;
    switch (text.getIAxisRot()) {
    case 90: return {at.x, at.y - down};
    case 180: return {at.x + across, at.y};
    case 270: return {at.x, at.y + down};
    default: return {at.x - across, at.y};
    }
}

std::vector<int> woxScriptVisitor::spacedCharacters(const woxTextObject& text, const std::vector<int>& characters) {
    constexpr float kDecipointsPerInch = 720, kPointsPerInch = 72;
    const float increment = text.getInterCharacterIncrement();
    if (text.getIAxisRot() != 0 || std::fmod(text.getRotation(), 360.0F) != 0 ||
        increment == woxTextObject::kIncrementNotSet) {
        return {};
    }
    const auto resolution = static_cast<float>(coordinateSystem_->getResolution());
    const float em = static_cast<float>(std::max(0, text.getDrawnFontHeight())) * resolution / kDecipointsPerInch;
    const bool apart = wordSpacing_.partsWords(coordinateSystem_->getNativePos(), increment * text.scaleTo(resolution),
                                               em, std::max(1.0F, resolution / kPointsPerInch));
    const std::span<const int> own = characters.empty() ? text.getUnicodeText() : std::span<const int>(characters);
    if (!apart || own.size() < 2) return {};
    // Each glyph keeps its letters, a ligature all of them.
    const bool spelled = characters.empty() && text.hasLetters();
    std::vector<int> spaced;
    for (size_t glyph = 0; glyph < own.size(); ++glyph) {
        const std::u32string_view letters = spelled ? text.getLetters(glyph) : std::u32string_view();
        const int first = letters.empty() ? own[glyph] : static_cast<int>(letters.front());
        if (glyph > 0 && first != ' ' && spaced.back() != ' ' && woxWordSpacing::isSpaceBetween(spaced.back(), first)) {
            spaced.push_back(' ');
        }
        if (letters.empty()) {
            spaced.push_back(own[glyph]);
        } else {
            spaced.insert(spaced.end(), letters.begin(), letters.end());
        }
    }
    return spaced;
}

void woxScriptVisitor::measureByAdvances(woxTextObject& text, _woxFloatPoint at) {
    constexpr float kDecipointsPerInch = 720;
    woxAFPFont* font = text.getAfpFont();
    if (!font) return;
    // The own box of a run in a Type 3 font, upright or turned by a right angle, covers the font's box at each glyph,
    // well past where a glyph ends; a run turned by another angle keeps it. That of a run in a character set that
    // the input does not hold is measured in a font file like it, whose glyphs reach past their advances: the run has
    // the advances of the face that the other outputs draw it in. A character set that the input holds, but that its
    // map names with a code page rather than as a coded font, the model does not find for the run: the run has the
    // increments of its characters.
    const bool type3 = font->isType3() && std::fmod(text.getRotation(), 90.0F) == 0;
    const woxAFPFont* characterSet = font->getCharacterSetFont() ? font->getCharacterSetFont() : font;
    const bool ownGlyphs = !font->isDataObject() && !font->isType3();
    const bool standIn = ownGlyphs && !characterSet->isFound() && text.getTextWidthUsingFontWidthInfo() <= 0;
    const bool held = ownGlyphs && characterSet->isFound();
    if (!(font->isDataObject() || type3 || standIn || held)) return;
    // The box is the one that the script would be given at the run's place on the page.
    const woxScopeExit restore([&text, kept = text.getAbsolutePos()] { text.setAbsolutePos(kept); });
    text.setAbsolutePos(at);
    if ((font->isDataObject() || held) && text.getBBox()) return;
    const auto glyphs = static_cast<float>(std::string_view(orEmpty(text.getText())).size());
    float advance = 0;
    if (standIn) {
        advance = woxStandardFontAdvance(text, static_cast<size_t>(glyphs));
    } else if (held) {
        advance = ini_ ? woxCharacterSetAdvance(text, ini_->getIPSPageResolution()) : 0;
    } else if (const float width = type3 ? text.getTextWidthUsingFontWidthInfo() * text.getHScaleFactor()
                                         : containerFonts_.widthOf(text, log_);
               width > 0) {
        advance = width + text.getInterCharacterIncrement() * glyphs;
    }
    if (advance <= 0) return;
    advance *= text.scaleTo(coordinateSystem_->getResolution());
    const int height = drawnHeight(text.getDrawnFontHeight(), font->getHeight());
    const float em =
        static_cast<float>(height) * static_cast<float>(coordinateSystem_->getResolution()) / kDecipointsPerInch;
    // From the baseline the letters stand towards the page's top when upright, towards its right when they read down.
    switch (text.getIAxisRot()) {
    case 90: return text.setBBox({at.x, at.y}, {at.x + em, at.y + advance});
    case 180: return text.setBBox({at.x - advance, at.y}, {at.x, at.y + em});
    case 270: return text.setBBox({at.x - em, at.y - advance}, {at.x, at.y});
    default: return text.setBBox({at.x, at.y - em}, {at.x + advance, at.y});
    }
}

int woxScriptVisitor::writeLineObject(woxLineObject* line) {
    // A removed line carries a flag of its own.
    if (!line || line->isRemoved()) return 0;
    if (line->isGOCALine()) return writeGocaLine(*line);
    if (const Presentability presentable = place(*line); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    return callAt(*line, coordinateSystem_->getNativePos(), &woxVisitorMethodsFactory::writeLine, "writeLine");
}

int woxScriptVisitor::writeGocaLine(woxLineObject& line) {
    const _woxFloatPoint include = line.getIncludePos();
    if (const Presentability presentable = place(line); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    line.setIncludePos(include);
    const _woxFloatPoint from = getAbsolutePosition(&line, line.getAbsolutePos());
    const _woxFloatPoint to = getAbsolutePosition(&line, line.getLineTo());
    line.setIncludePos({0, 0});
    const bool across = from.y == to.y, down = from.x == to.x;
    const float scale = line.scaleTo(coordinateSystem_->getResolution());
    if ((!across && !down) || scale <= 0) {
        countLeftOut(line, "slanted lines");
        return 1;
    }

    // A script knows rules: one of the line's width, from the top left of the band that the line's middle runs in.
    // Its place, length and width are all in the page's units, as the script has them for every other rule.
    const float width = std::abs(line.getLineWidth()) * scale;
    _woxFloatPoint corner{std::min(from.x, to.x), std::min(from.y, to.y)};
    (across ? corner.y : corner.x) -= width / 2;
    const woxScopeExit restore([&line, alongI = line.isILine(), length = line.getLineLength(),
                                lineWidth = line.getLineWidth(), negative = line.isNegative()] {
        line.setILine(alongI);
        line.setLineLength(length);
        line.setLineWidth(lineWidth);
        line.setNegative(negative);
    });
    line.setILine(across);
    line.setLineLength(across ? std::abs(to.x - from.x) : std::abs(to.y - from.y));
    line.setLineWidth(width);
    line.setNegative(false);
    const PresentedAtPageResolution presented(*coordinateSystem_);
    return callAt(line, corner, &woxVisitorMethodsFactory::writeLine, "writeLine");
}

int woxScriptVisitor::beginAreaObject(woxAreaObject* area) {
    if (!area) return 0;
    if (const Presentability presentable = place(*area); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    // The callback has the area's place, size and colour, but not the path that its fill covers.
    inRasterisedArea_ = isRasterised(*area);
    if (area->getPatternSymbol() != PatternSymbolType::NO_FILL) countLeftOut(*area, "area fills");
    return callAt(*area, coordinateSystem_->getNativePos(), &woxVisitorMethodsFactory::writeVector, "writeVector");
}

int woxScriptVisitor::writeImageObject(woxImageObject* image) {
    if (!image || image->isRemoved()) return 0;
    // The picture of its raster block shows it, as the page draws it: under a matrix that no picture can take, or
    // within its clip.
    if (!image->isRasterizedBlock() && (rasterisedClipDepth_ > 0 || inRasterisedArea_ || image->hasTobeRasterized())) {
        return 0;
    }
    // A picture that the image library cannot read cannot be saved for the script either: its failure is raised
    // here, where the image reports it, rather than lost in the script.
    image->getIPImgInfo();
    const PresentedAtPageResolution presented(*coordinateSystem_);
    const int written = callAt(*image, image->getNativeAbsPos(), &woxVisitorMethodsFactory::writeImage, "writeImage");
    if (const char* failure = image->getSaveFailure()) {
        const char* name = image->getImgName();
        reportUnsaved("Image", isNullOrEmpty(name) ? image->getUniqueImgName() : name, failure);
    }
    return written;
}

// The script saves a picture to show it; one that the image library cannot encode is missing from the page.
void woxScriptVisitor::reportUnsaved(const char* kind, const char* name, const char* reason) {
    theResources().countUndrawnObject();
    warnLineAndLog(LogFlag::General, "Warning! %s %s not drawn: %s", kind, orEmpty(name), reason);
}

int woxScriptVisitor::containerCallback(woxContainerObject* container) {
    if (!container) return 0;
    if (const Presentability presentable = isPresentable(container); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    const PresentedAtPageResolution presented(*coordinateSystem_);
    const int written =
        callAt(*container, container->getNativeAbsPos(), &woxVisitorMethodsFactory::writeContainer, "writeContainer");
    if (const char* failure = container->getSaveFailure())
        reportUnsaved("Object container", container->getName(), failure);
    return written;
}

int woxScriptVisitor::writeIntContainerObject(woxContainerObject* container) {
    return containerCallback(container);
}

int woxScriptVisitor::writeExtContainerObject(woxContainerObject* container) {
    return containerCallback(container);
}

int woxScriptVisitor::writeAnnotationObject(woxAnnotationObject* annotation) {
    if (!annotation) return 0;
    if (const Presentability presentable = place(*annotation); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    const int result = factory_ ? factory_->writeAnnotation(annotation) : 0;
    logResult("writeAnnotation", result);
    return 1;
}

// No callback has these objects, so the output leaves them out.

int woxScriptVisitor::writeBoxObject(woxBoxObject* box) {
    return box ? leaveOut(*box, "GOCA boxes") : 0;
}

int woxScriptVisitor::writeFilletObject(woxFilletObject* fillet) {
    return fillet ? leaveOut(*fillet, "GOCA fillets") : 0;
}

int woxScriptVisitor::writeFullArcObject(woxFullArcObject* arc) {
    return arc ? leaveOut(*arc, "GOCA full arcs") : 0;
}

int woxScriptVisitor::writePartialArcObject(woxPartialArcObject* arc) {
    return arc ? leaveOut(*arc, "GOCA partial arcs") : 0;
}

int woxScriptVisitor::writeMarkerObject(woxMarkerObject* marker) {
    return marker ? leaveOut(*marker, "GOCA markers") : 0;
}

void woxScriptVisitor::writeCurveObject(woxCurveObject* curve) {
    if (curve) leaveOut(*curve, "curves");
}

int woxScriptVisitor::writeBarcodeObject(woxBarcodeObject* barcode) {
    return barcode ? leaveOut(*barcode, "bar codes") : 0;
}
