#include "core/DataStructures/Text/woxTextObject.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxString.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// Text positions are whole numbers that wrap at 16 bits.
uint16_t toTextPosition(float value) {
    constexpr float kLargestConvertible = 1e18f;
    return std::fabs(value) < kLargestConvertible ? static_cast<uint16_t>(static_cast<int64_t>(value)) : 0;
}

bool isStandardPDFEncoding(std::string_view encoding) {
    constexpr std::string_view kEncodings[] = {"WinAnsi", "MacRoman", "MacExpert", "AdobeStandard", "Symbol"};
    return std::ranges::any_of(kEncodings, [&](std::string_view name) { return equalsIgnoringCase(name, encoding); });
}

/// Where a run stands, and how it got there.
class Placement {
public:
    /// At a native position, with nothing left to add to it.
    explicit Placement(_woxFloatPoint position) : position_(position) {}
    explicit Placement(const woxGraphicObject& object)
        : position_(object.getAbsolutePos()),
          includePosition_(object.getIncludePos()),
          iAbsolute_(object.isIAbsolute()),
          bAbsolute_(object.isBAbsolute()),
          iRelative_(object.isIRelative()),
          bRelative_(object.isBRelative()) {}

    void applyTo(woxGraphicObject& object) const {
        object.setAbsolutePos(position_);
        object.setIncludePos(includePosition_);
        object.setIAbsolute(iAbsolute_);
        object.setBAbsolute(bAbsolute_);
        object.setIRelative(iRelative_);
        object.setBRelative(bRelative_);
    }

private:
    _woxFloatPoint position_;
    _woxFloatPoint includePosition_;
    bool iAbsolute_ = false;
    bool bAbsolute_ = false;
    bool iRelative_ = false;
    bool bRelative_ = false;
};

}  // namespace

const woxTextObject::PDFState woxTextObject::kNoPDFState;

woxTextObject::woxTextObject(const woxIni& settings) : settings_(settings) {
    setForeColor(0);
    setBackColor(0);
}

woxTextObject::woxTextObject(const woxIni& settings, _woxFloatPoint position, woxMappedRes* font, const char* readText,
                             const char* text, uint16_t length, uint16_t iAxisRotation, uint16_t bAxisRotation,
                             long foreColor, long backColor)
    : woxGraphicObject(position.x, position.y), settings_(settings), text_(text), mappedFont_(font), length_(length) {
    setOrgText(readText);
    setIAxisRot(iAxisRotation);
    setBAxisRot(bAxisRotation);
    setRotation(iAxisRotation, rotation::Clockwise);
    setForeColor(foreColor);
    setBackColor(backColor);
}

woxTextObject::woxTextObject(const woxIni& settings, _woxFloatPoint position, woxMappedRes* font, const char* readText,
                             const char* text, uint16_t length, float cellWidth, float cellHeight, uint16_t charAngle,
                             CharacterDirection direction, CharacterPrecision precision, long foreColor,
                             ColorMixType foreMix, ColorMixType backMix)
    : woxGraphicObject(position.x, position.y),
      settings_(settings),
      text_(text),
      mappedFont_(font),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      charDirection_(direction),
      length_(length),
      charAngle_(charAngle),
      charPrecision_(precision) {
    setOrgText(readText);
    setForeColor(foreColor);
    setBackColor(woxOCAColor::Blue);
    setForeMix(foreMix);
    setBkgMix(backMix);
}

woxTextObject::~woxTextObject() {
    if (font_ && font_->isSFResource()) font_->decrementReferenceCount(1);
}

void woxTextObject::setOrgText(const char* bytes) {
    readText_ = bytes ? woxNullableText(std::string(bytes, length_)) : woxNullableText();
}

std::vector<int> woxTextObject::getSpelledUnicodeText() const {
    const std::span<const int> unicode = getUnicodeText();
    std::vector<int> spelled;
    spelled.reserve(unicode.size());
    for (size_t i = 0; i < unicode.size(); ++i) {
        const std::u32string_view letters = getLetters(i);
        if (letters.empty()) {
            spelled.push_back(unicode[i]);
        } else {
            spelled.insert(spelled.end(), letters.begin(), letters.end());
        }
    }
    return spelled;
}

void woxTextObject::setUnicodeText(std::span<const int> codePoints) {
    setUnicodeText(std::vector(codePoints.begin(), codePoints.end()));
}

void woxTextObject::setUnicodeText(std::vector<int>&& codePoints) {
    unicode_ = std::move(codePoints);
    unicodeLength_ = static_cast<uint16_t>(unicode_.size());
    if (pdf_) pdf_->letters.clear();
}

void woxTextObject::setPDFDrawing(double fontSize, std::span<const double, 6> ctm,
                                  std::span<const double, 6> textMatrix, std::span<const double, 6> fontMatrix,
                                  std::span<const double, 4> fontBox, std::span<const unsigned> cids) {
    PDFState& state = editPDF();
    state.fontSize = fontSize;
    // Element by element, which the compiler unrolls, where a call to copy each few values costs as much again.
    for (size_t i = 0; i < std::tuple_size_v<Matrix>; ++i) {
        state.ctm[i] = ctm[i];
        state.textMatrix[i] = textMatrix[i];
        state.fontMatrix[i] = fontMatrix[i];
    }
    for (size_t i = 0; i < std::tuple_size_v<FontBox>; ++i) state.fontBox[i] = fontBox[i];
    state.cids.assign(cids.begin(), cids.end());
}

woxTextObject::PDFState& woxTextObject::editPDF() {
    if (!pdf_) pdf_ = std::make_unique<PDFState>();
    return *pdf_;
}

void woxTextObject::write(woxVisitor* visitor) {
    chunks_.empty() ? writeWhole(visitor) : writeChunks(visitor);
}

void woxTextObject::writeWhole(woxVisitor* visitor) {
    const bool tracing = isTracing();
    if (tracing) printConsole("[TextObject %s ]: (Begin): write\n", text_.orElse("null"));
    visitor->writeTextObject(this);
    if (tracing) printConsole("[TextObject]: (End): write\n");
}

void woxTextObject::writeChunks(woxVisitor* visitor) {
    woxScopeExit restore([this, placement = Placement(*this), readText = std::move(readText_), text = std::move(text_),
                          length = length_, subsetId = fontSubsetId_]() mutable {
        placement.applyTo(*this);
        readText_ = std::move(readText);
        text_ = std::move(text);
        length_ = length;
        fontSubsetId_ = subsetId;
    });

    for (const _zul_text_chunk& chunk : chunks_) {
        length_ = static_cast<uint16_t>(chunk.codes.size());
        readText_ = chunk.codes;
        text_ = chunk.codes;
        fontSubsetId_ = chunk.fontSubsetId;
        writeWhole(visitor);
        Placement(visitor->coordinateSystem().getNativePos()).applyTo(*this);
    }
}

void woxTextObject::fixAbsPosition(woxCoordinateSystem& system) {
    const bool iAbsolute = isIAbsolute();
    const bool bAbsolute = isBAbsolute();
    if (isSFObject() || getContainerMedia() == MediaType::Graphics || (!iAbsolute && !bAbsolute)) return;

    system.setAxisRotations(getIAxisRot(), getBAxisRot());
    const _woxFloatPoint position = system.translatePoint(getAbsolutePos());
    setAbsolutePos(toTextPosition(position.x), toTextPosition(position.y));

    const woxOrientation inlineAxis{getIAxisRot()};
    if (inlineAxis == woxOrientation::Deg90 || inlineAxis == woxOrientation::Deg270) {
        setIAbsolute(bAbsolute);
        setBAbsolute(iAbsolute);
    }
}

uint16_t woxTextObject::getXPos() const {
    return toTextPosition(static_cast<float>(getRelativeXPos()) + getAbsoluteXPos());
}

uint16_t woxTextObject::getYPos() const {
    return toTextPosition(static_cast<float>(getRelativeYPos()) + getAbsoluteYPos());
}

bool woxTextObject::isBlank() const {
    if (length_ == 0 || !font_ || !font_->getEncoding()) return false;
    const std::span<const int> unicode = getUnicodeText();
    const bool spaces = std::ranges::all_of(unicode, [](int codePoint) { return codePoint == ' '; });
    // The presented text has blanks also for the characters that its code page lacks, such as those of Symbol.
    if (isStandardPDFEncoding(font_->getEncoding())) {
        return spaces && text_ && trimmed(getText(), woxString::kWhiteSpace).empty();
    }
    return font_->hasIdentityEncoding() && !unicode.empty() && spaces;
}
