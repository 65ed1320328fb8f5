#pragma once

#include <cstdint>

#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

/// A font that is described by the attributes of an AFP font.
class woxIPSFontRepresentation : public woxFontRepresentation {
public:
    static constexpr int kEbcdicSpace = 0x40;

    woxIPSFontRepresentation() { setSpaceCharCodePoint(kEbcdicSpace); }

    /// Sets what a conventional name such as "C0H20000" tells of outline, typeface, style and height. It clears no
    /// flag, and sets nothing at all unless it understands the whole name.
    static void fillAttrUsingName(woxIPSFontRepresentation* target, const char* characterSetName);

    const char* getCharacterSetName() const { return characterSetName_.get(); }
    /// The empty text counts as none.
    void setCharacterSetName(const char* name) { characterSetName_ = isNullOrEmpty(name) ? nullptr : name; }
    const char* getAliasName() const { return aliasName_.get(); }
    void setAliasName(const char* text) { aliasName_ = text; }
    const char* getFGIDName() const { return fgidName_.get(); }
    void setFGIDName(const char* text) { fgidName_ = text; }
    /// The typeface family.
    const char* getAfpFontName() const { return afpFontName_.get(); }
    void setAfpFontName(const char* text) { afpFontName_ = text; }
    const char* getAFPTypeFaceName() const { return afpTypeFaceName_.get(); }
    void setAFPTypeFaceName(const char* text) { afpTypeFaceName_ = text; }
    const char* getStyle() const { return style_.get(); }
    void setStyle(const char* text) { style_ = text; }
    const char* getFontWeight() const { return fontWeight_.get(); }
    void setFontWeight(const char* text) { fontWeight_ = text; }
    const char* getFontWidth() const { return fontWidth_.get(); }
    void setFontWidth(const char* text) { fontWidth_ = text; }

    using woxFontRepresentation::setBold;
    using woxFontRepresentation::setLight;
    /// These two set or clear the flag by a weight word such as "Semibold". Null changes nothing.
    void setBold(const char* weight);
    void setLight(const char* weight);

    int getFigureSpaceIncrement() const { return figureSpaceIncrement_; }
    void setFigureSpaceIncrement(int value) { figureSpaceIncrement_ = value; }
    int16_t getUnderScorePosition() const { return underScorePosition_; }
    void setUnderScorePosition(int16_t value) { underScorePosition_ = value; }
    uint16_t getFontGlobalId() const { return fontGlobalId_; }
    void setFontGlobalId(uint16_t value) { fontGlobalId_ = value; }
    /// In tenths of a point.
    int16_t getNominalVerticalSize() const { return nominalVerticalSize_; }
    void setNominalVerticalSize(int16_t value) { nominalVerticalSize_ = value; }
    int16_t getNominalHorizontalSize() const { return nominalHorizontalSize_; }
    void setNominalHorizontalSize(int16_t value) { nominalHorizontalSize_ = value; }
    char getStrikeOverChar() const { return strikeOverChar_; }
    void setStrikeOverChar(char value) { strikeOverChar_ = value; }
    uint16_t getCharRotation() const { return charRotation_; }
    void setCharRotation(uint16_t value) { charRotation_ = value; }
    woxPatternTechnology getPatTechId() const { return patTechId_; }
    void setPatTechId(woxPatternTechnology value) { patTechId_ = value; }

    bool isMICRPrint() const { return micrPrint_; }
    void setMICRPrint(bool flag) { micrPrint_ = flag; }
    bool isExtensionFont() const { return extensionFont_; }
    void setExtensionFont(bool flag) { extensionFont_ = flag; }
    bool isUniformCharBox() const { return uniformCharBox_; }
    void setUniformCharBox(bool flag) { uniformCharBox_ = flag; }
    bool isKerning() const { return kerning_; }
    void setKerning(bool flag) { kerning_ = flag; }
    bool isUniformASpace() const { return uniformASpace_; }
    void setUniformASpace(bool flag) { uniformASpace_ = flag; }
    bool isUniformBaselineOffset() const { return uniformBaselineOffset_; }
    void setUniformBaselineOffset(bool flag) { uniformBaselineOffset_ = flag; }
    bool isOutlineFont() const { return outlineFont_; }
    void setOutlineFont(bool flag) { outlineFont_ = flag; }
    /// Whether the metrics are in thousandths of the em.
    bool isRelativeMetricUnitBase() const { return relativeMetricUnitBase_; }
    void setRelativeMetricUnitBase(bool flag) { relativeMetricUnitBase_ = flag; }

protected:
    const char* getTypeFaceForStyle() const override;

private:
    woxNullableText characterSetName_;
    woxNullableText aliasName_;
    woxNullableText fgidName_;
    woxNullableText afpFontName_;
    woxNullableText afpTypeFaceName_;
    woxNullableText style_;
    woxNullableText fontWeight_;
    woxNullableText fontWidth_;
    int figureSpaceIncrement_ = 0;
    int16_t underScorePosition_ = 0;
    uint16_t fontGlobalId_ = 0;
    int16_t nominalVerticalSize_ = 0;
    int16_t nominalHorizontalSize_ = 0;
    char strikeOverChar_ = 0;
    uint16_t charRotation_ = 0;
    woxPatternTechnology patTechId_ = woxPatternTechnology::Invalid;
    bool micrPrint_ = false;
    bool extensionFont_ = false;
    bool uniformCharBox_ = false;
    bool kerning_ = false;
    bool uniformASpace_ = false;
    bool uniformBaselineOffset_ = false;
    bool outlineFont_ = false;
    bool relativeMetricUnitBase_ = false;
};

/// A font taken over from PDF input.
class woxPDFFontRepresentation : public woxIPSFontRepresentation {
public:
    WOX_REP_TYPE getType() const override { return WOX_RT_PDF; }
};
