#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"

// The attributes that the font passes on to its representation.

void woxAFPFont::checkAFPFontRep() const {
    if (!representation_) throwMessage(ErrorId::NullFontRepresentation);
}

const woxFontRepresentation& woxAFPFont::attributes() const {
    checkAFPFontRep();
    return *representation_;
}

woxFontRepresentation& woxAFPFont::editAttributes() {
    checkAndCreateAFPFontRep();
    return *representation_;
}

woxIPSFontRepresentation* woxAFPFont::afpAttributes() const {
    const WOX_REP_TYPE type = attributes().getType();
    if (type != WOX_RT_AFP && type != WOX_RT_PDF) return nullptr;
    return static_cast<woxIPSFontRepresentation*>(representation_.get());
}

woxIPSFontRepresentation* woxAFPFont::editAFPAttributes() {
    checkAndCreateAFPFontRep();
    return afpAttributes();
}

const char* woxAFPFont::getAfpFontName() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getAfpFontName() : attributes().getName();
}

void woxAFPFont::setAfpFontName(const char* name) {
    if (auto* afp = editAFPAttributes()) {
        afp->setAfpFontName(name);
    } else {
        representation_->setName(name);
    }
}

// ---- Of every representation

const char* woxAFPFont::getFontTypeFaceName() const {
    return attributes().getFontTypeFaceName();
}

void woxAFPFont::setFontTypeFaceName(const char* name) {
    editAttributes().setFontTypeFaceName(name);
}

int woxAFPFont::getFontResolution() const {
    return attributes().getFontResolution();
}

void woxAFPFont::setFontResolution(int value) {
    editAttributes().setFontResolution(value);
}

int woxAFPFont::getHeight() const {
    return attributes().getHeight();
}

void woxAFPFont::setHeight(int value) {
    editAttributes().setHeight(value);
}

int woxAFPFont::getWidth() const {
    return attributes().getWidth();
}

void woxAFPFont::setWidth(int value) {
    editAttributes().setWidth(value);
}

bool woxAFPFont::isItalic() const {
    return attributes().isItalic();
}

void woxAFPFont::setItalic(bool on) {
    editAttributes().setItalic(on);
}

bool woxAFPFont::isBold() const {
    return attributes().isBold();
}

void woxAFPFont::setBold(bool on) {
    editAttributes().setBold(on);
}

bool woxAFPFont::isLight() const {
    return attributes().isLight();
}

void woxAFPFont::setLight(bool on) {
    editAttributes().setLight(on);
}

bool woxAFPFont::isUnderLine() const {
    return attributes().isUnderLine();
}

void woxAFPFont::setUnderLine(bool on) {
    editAttributes().setUnderLine(on);
}

bool woxAFPFont::isHollow() const {
    return attributes().isHollow();
}

void woxAFPFont::setHollow(bool on) {
    editAttributes().setHollow(on);
}

bool woxAFPFont::isStrikeOver() const {
    return attributes().isStrikeOver();
}

void woxAFPFont::setStrikeOver(bool on) {
    editAttributes().setStrikeOver(on);
}

// ---- Of AFP and PDF representations

void woxAFPFont::setBold(const char* weight) {
    if (auto* afp = editAFPAttributes()) afp->setBold(weight);
}

void woxAFPFont::setLight(const char* weight) {
    if (auto* afp = editAFPAttributes()) afp->setLight(weight);
}

const char* woxAFPFont::getCharacterSetName() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getCharacterSetName() : nullptr;
}

void woxAFPFont::setCharacterSetName(const char* text) {
    if (auto* afp = editAFPAttributes()) afp->setCharacterSetName(text);
}

const char* woxAFPFont::getStyle() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getStyle() : nullptr;
}

void woxAFPFont::setStyle(const char* text) {
    if (auto* afp = editAFPAttributes()) afp->setStyle(text);
}

const char* woxAFPFont::getFontWeight() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getFontWeight() : nullptr;
}

void woxAFPFont::setFontWeight(const char* text) {
    if (auto* afp = editAFPAttributes()) afp->setFontWeight(text);
}

const char* woxAFPFont::getFontWidth() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getFontWidth() : nullptr;
}

void woxAFPFont::setFontWidth(const char* text) {
    if (auto* afp = editAFPAttributes()) afp->setFontWidth(text);
}

const char* woxAFPFont::getFGIDName() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getFGIDName() : nullptr;
}

void woxAFPFont::setFGIDName(const char* text) {
    if (auto* afp = editAFPAttributes()) afp->setFGIDName(text);
}

uint16_t woxAFPFont::getFontGlobalId() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getFontGlobalId() : 0;
}

void woxAFPFont::setFontGlobalId(uint16_t value) {
    if (auto* afp = editAFPAttributes()) afp->setFontGlobalId(value);
}

uint16_t woxAFPFont::getCharRotation() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getCharRotation() : 0;
}

void woxAFPFont::setCharRotation(uint16_t value) {
    if (auto* afp = editAFPAttributes()) afp->setCharRotation(value);
}

int16_t woxAFPFont::getNominalVerticalSize() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getNominalVerticalSize() : 0;
}

void woxAFPFont::setNominalVerticalSize(int16_t value) {
    if (auto* afp = editAFPAttributes()) afp->setNominalVerticalSize(value);
}

int16_t woxAFPFont::getNominalHorizontalSize() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getNominalHorizontalSize() : 0;
}

void woxAFPFont::setNominalHorizontalSize(int16_t value) {
    if (auto* afp = editAFPAttributes()) afp->setNominalHorizontalSize(value);
}

int16_t woxAFPFont::getUnderScorePosition() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getUnderScorePosition() : 0;
}

void woxAFPFont::setUnderScorePosition(int16_t value) {
    if (auto* afp = editAFPAttributes()) afp->setUnderScorePosition(value);
}

int woxAFPFont::getFigureSpaceIncrement() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getFigureSpaceIncrement() : 0;
}

void woxAFPFont::setFigureSpaceIncrement(int value) {
    if (auto* afp = editAFPAttributes()) afp->setFigureSpaceIncrement(value);
}

char woxAFPFont::getStrikeOverChar() const {
    const auto* afp = afpAttributes();
    return afp ? afp->getStrikeOverChar() : '\0';
}

void woxAFPFont::setStrikeOverChar(char value) {
    if (auto* afp = editAFPAttributes()) afp->setStrikeOverChar(value);
}

bool woxAFPFont::isOutlineFont() const {
    const auto* afp = afpAttributes();
    return afp && afp->isOutlineFont();
}

void woxAFPFont::setOutlineFont(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setOutlineFont(on);
}

bool woxAFPFont::isRelativeMetricUnitBase() const {
    const auto* afp = afpAttributes();
    return afp && afp->isRelativeMetricUnitBase();
}

void woxAFPFont::setRelativeMetricUnitBase(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setRelativeMetricUnitBase(on);
}

bool woxAFPFont::isMICRPrint() const {
    const auto* afp = afpAttributes();
    return afp && afp->isMICRPrint();
}

void woxAFPFont::setMICRPrint(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setMICRPrint(on);
}

bool woxAFPFont::isExtensionFont() const {
    const auto* afp = afpAttributes();
    return afp && afp->isExtensionFont();
}

void woxAFPFont::setExtensionFont(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setExtensionFont(on);
}

bool woxAFPFont::isKerning() const {
    const auto* afp = afpAttributes();
    return afp && afp->isKerning();
}

void woxAFPFont::setKerning(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setKerning(on);
}

bool woxAFPFont::isUniformCharBox() const {
    const auto* afp = afpAttributes();
    return afp && afp->isUniformCharBox();
}

void woxAFPFont::setUniformCharBox(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setUniformCharBox(on);
}

bool woxAFPFont::isUniformASpace() const {
    const auto* afp = afpAttributes();
    return afp && afp->isUniformASpace();
}

void woxAFPFont::setUniformASpace(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setUniformASpace(on);
}

bool woxAFPFont::isUniformBaselineOffset() const {
    const auto* afp = afpAttributes();
    return afp && afp->isUniformBaselineOffset();
}

void woxAFPFont::setUniformBaselineOffset(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setUniformBaselineOffset(on);
}

bool woxAFPFont::isUniformCharIncrement() const {
    const auto* afp = afpAttributes();
    return afp && afp->isUniformCharIncrement();
}

void woxAFPFont::setUniformCharIncrement(bool on) {
    if (auto* afp = editAFPAttributes()) afp->setUniformCharIncrement(on);
}
