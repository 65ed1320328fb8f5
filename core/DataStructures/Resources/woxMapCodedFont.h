#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "deplibs/wox/common/woxNullableText.h"

/// One entry of a Map Coded Font field: the font that a local id selects. A number that was not given is 0.
class woxMapCodedFont {
public:
    static constexpr uint8_t THICKNESS_ULTRA_LIGHT = 1;
    static constexpr uint8_t THICKNESS_EXTRA_LIGHT = 2;
    static constexpr uint8_t THICKNESS_LIGHT = 3;
    static constexpr uint8_t THICKNESS_SEMI_LIGHT = 4;
    static constexpr uint8_t THICKNESS_MEDIUM = 5;
    static constexpr uint8_t THICKNESS_SEMI_BOLD = 6;
    static constexpr uint8_t THICKNESS_BOLD = 7;
    static constexpr uint8_t THICKNESS_EXTRA_BOLD = 8;
    static constexpr uint8_t THICKNESS_ULTRA_BOLD = 9;

    static constexpr uint8_t RATIO_ULTRA_CONDENSED = 1;
    static constexpr uint8_t RATIO_EXTRA_CONDENSED = 2;
    static constexpr uint8_t RATIO_CONDENSED = 3;
    static constexpr uint8_t RATIO_SEMI_CONDENSED = 4;
    static constexpr uint8_t RATIO_MEDIUM_CONDENSED = 5;  ///< the normal width
    static constexpr uint8_t RATIO_SEMI_EXPANDED = 6;
    static constexpr uint8_t RATIO_EXPANDED = 7;
    static constexpr uint8_t RATIO_EXTRA_EXPANDED = 8;
    static constexpr uint8_t RATIO_ULTRA_EXPANDED = 9;

    woxMapCodedFont() = default;
    woxMapCodedFont(uint8_t localId, uint16_t charRotation, const char* familyName, const char* typefaceName,
                    const char* codedFontReference, const char* codePageNameReference,
                    const char* characterSetNameReference, const char* codedFontNameReference, uint8_t thickness,
                    uint8_t ratio, int height, int width, uint8_t dsFlags, uint8_t environFlags);

    void clear() { *this = {}; }
    /// These two log a warning for a class outside the constants above.
    void checkFontStrokeWidth() const;
    void checkFontRatio() const;

    uint8_t getResourceLocalID() const { return localId_; }
    void setResourceLocalID(uint8_t id) { localId_ = id; }
    uint16_t getCharRotation() const { return charRotation_; }
    void setCharRot(uint16_t degrees) { charRotation_ = degrees; }
    uint8_t getFontThickness() const { return thickness_; }
    void setFontThickness(uint8_t thickness) { thickness_ = thickness; }
    uint8_t getWidthToHeightRatio() const { return ratio_; }
    void setWidthToHeightRatio(uint8_t ratio) { ratio_ = ratio; }
    /// Height and width are in 1/720 inch.
    int getFontHeight() const { return height_; }
    void setFontHeight(int height) { height_ = height; }
    int getFontWidth() const { return width_; }
    void setFontWidth(int width) { width_ = width; }
    uint8_t getFontDsFlags() const { return dsFlags_; }
    void setFontDsFlags(uint8_t flags) { dsFlags_ = flags; }
    uint8_t getFontEnvironFlags() const { return environFlags_; }
    void setFontEnvironFlags(uint8_t flags) { environFlags_ = flags; }
    float getFontHorizontalScaleFactor() const { return scaleFactor_; }
    void setFontHorizontalScaleFactor(float factor) { scaleFactor_ = factor; }
    /// Whether the font is stored as an object container.
    bool isDataObject() const { return dataObject_; }
    void setDataObject(bool dataObject) { dataObject_ = dataObject; }
    /// The triplets of the Map Data Resource group that maps a data-object font, all but its local id, as they came.
    const std::string& getDataObjectTriplets() const { return dataObjectTriplets_; }
    void setDataObjectTriplets(std::string triplets) { dataObjectTriplets_ = std::move(triplets); }
    uint16_t getEncodingSchemeForCodePage() const { return codePageScheme_; }
    void setEncodingSchemeForCodePage(uint16_t scheme) { codePageScheme_ = scheme; }
    uint16_t getEncodingSchemeForUserData() const { return userDataScheme_; }
    void setEncodingSchemeForUserData(uint16_t scheme) { userDataScheme_ = scheme; }

    // Global ids, as decimal texts

    const char* getFGID() const { return fgid_.get(); }
    void setFGID(const char* id) { fgid_ = id; }
    const char* getCPGID() const { return cpgid_.get(); }
    void setCPGID(const char* id) { cpgid_ = id; }
    const char* getGCSGID() const { return gcsgid_.get(); }
    void setGCSGID(const char* id) { gcsgid_ = id; }

    // Names

    const char* getFontFamilyName() const { return familyName_.get(); }
    void setFontFamilyName(const char* name) { familyName_ = name; }
    const char* getFontTypeFaceName() const { return typefaceName_.get(); }
    void setFontTypeFaceName(const char* name) { typefaceName_ = name; }
    const char* getCodedFontReference() const { return codedFontReference_.get(); }
    void setCodedFontReference(const char* name) { codedFontReference_ = name; }
    const char* getCodePageNameReference() const { return codePageName_.get(); }
    void setCodePageNameReference(const char* name) { codePageName_ = name; }
    const char* getCodedFontNameReference() const { return codedFontName_.get(); }
    void setCodedFontNameReference(const char* name) { codedFontName_ = name; }
    const char* getFontCharacterSetNameReference() const { return characterSetName_.get(); }
    void setFontCharacterSetNameReference(const char* name) { characterSetName_ = name; }

private:
    uint8_t localId_ = 0;
    uint16_t charRotation_ = 0;
    woxNullableText familyName_;
    woxNullableText typefaceName_;
    woxNullableText codedFontReference_;
    woxNullableText codePageName_;
    woxNullableText characterSetName_;
    woxNullableText codedFontName_;
    uint8_t thickness_ = 0;
    uint8_t ratio_ = 0;
    int height_ = 0;
    int width_ = 0;
    uint8_t dsFlags_ = 0;
    uint8_t environFlags_ = 0;
    woxNullableText fgid_;
    woxNullableText cpgid_;
    woxNullableText gcsgid_;
    float scaleFactor_ = 0;
    bool dataObject_ = false;
    std::string dataObjectTriplets_;
    uint16_t codePageScheme_ = 0;
    uint16_t userDataScheme_ = 0;
};
