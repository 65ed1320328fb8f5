#pragma once

#include <cstdint>
#include <memory>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Barcode/woxBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeTypes.h"
#include "core/DataStructures/Content/woxGraphicObject.h"

class woxAFPFontRepresentation;
class woxIni;
class woxMappedRes;
class woxMedia;

/// A BCOCA object: any number of symbols of one symbology, and the fonts of their human-readable interpretation (HRI).
///
/// Only Code 39, Code 128 and Data Matrix reach an output; `write` warns of any other type. The object owns its
/// symbols and mapped fonts. Each list is null until it gets its first element.
class woxBarcodeObject : public woxGraphicObject {
public:
    using SymbolList = woxLinkedList<woxBarcodeSymbol>;
    using MappedResList = woxLinkedList<woxMappedRes>;

    // The values that leave the choice to the presentation device
    static constexpr int kDefaultBarWidth = 0xFF;
    static constexpr int kDefaultBarHeight = 0xFFFF;
    static constexpr uint8_t kDefaultFontLocalId = 0xFF;

    enum FontFGID : int { kNoFGID = -1, kOCRFontFGID = 3, kDefaultFontFGID = 255 };

    /// The settings outlive the object; the symbols read their sizes from them.
    explicit woxBarcodeObject(const woxIni& settings);
    ~woxBarcodeObject() override;

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::Barcode; }
    const woxIni& settings() const { return settings_; }

    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }

    // ---- The symbols

    BarcodeType getBarcodeType() const { return barcodeType_; }
    void setBarcodeType(BarcodeType type) { barcodeType_ = type; }
    const char* getTypeAsString() const { return getTypeAsString(barcodeType_); }
    static const char* getTypeAsString(BarcodeType type);
    uint8_t getModifier() const { return modifier_; }
    void setModifier(uint8_t modifier) { modifier_ = modifier; }
    /// The width of a module, in thousandths of an inch.
    int getBarWidth() const { return barWidth_; }
    void setBarWidth(int width) { barWidth_ = width; }
    /// In the object's units.
    int getBarHeight() const { return barHeight_; }
    void setBarHeight(int height) { barHeight_ = height; }
    /// The ratio of wide to narrow elements.
    float getWeNeRatio() const { return wideToNarrow_; }
    /// The ratio by which an output draws the wide elements: 3 unless the object gives a greater one than 1.
    double getWideToNarrow() const { return wideToNarrow_ > 1 ? wideToNarrow_ : 3; }
    /// The width of a narrow element of a linear symbol that is `elements` narrow elements wide, in the object's
    /// units: the bar width of Code 39, unless the symbol was given a width of its own ("BarcodeWidth").
    double getNarrowWidth(const woxBarcodeSymbol& symbol, double elements) const;
    void setWeNeRatio(float ratio) { wideToNarrow_ = ratio; }

    SymbolList* getBarcodeSymbolsList() const { return symbols_.get(); }
    void addBarcodeSymbol(std::unique_ptr<woxBarcodeSymbol> symbol);
    /// 1, or -1 without symbols. The first `write` calls it.
    int generatePrintData();

    // ---- The object area, in the object's units

    uint16_t getWidth() const { return width_; }
    void setWidth(uint16_t width) { width_ = width; }
    uint16_t getHeight() const { return height_; }
    void setHeight(uint16_t height) { height_ = height; }
    uint16_t getContentXOrigin() const { return xContentOrigin_; }
    void setContentXOrigin(uint16_t origin) { xContentOrigin_ = origin; }
    uint16_t getContentYOrigin() const { return yContentOrigin_; }
    void setContentYOrigin(uint16_t origin) { yContentOrigin_ = origin; }
    uint8_t getMappingOption() const { return mappingOption_; }
    void setMappingOption(uint8_t option) { mappingOption_ = option; }
    /// 0 when the position is relative to the include of the page segment that holds the object.
    uint8_t getRefCoordinateSystem() const { return refCoordinateSystem_; }
    void setRefCoordinateSystem(uint8_t system) { refCoordinateSystem_ = system; }

    /// Sets the native position of an object that stands on the page itself.
    void positionInPage() { setNativeAbsPos(getAbsolutePos()); }
    /// The same from the resource that holds it out to the page. `inner` is the resource through which the walk came.
    void positionInPage(woxRes* resource, woxRes* inner);
    void positionInPage(woxMedia* page, woxRes* resource);

    // ---- The fonts

    uint8_t getHRIFontLocalId() const { return hriFontLocalId_; }
    void setHRIFontLocalId(uint8_t id) { hriFontLocalId_ = id; }
    /// The FontFGID that the symbology uses when no font is mapped.
    int getDefaultFontFGID() const;

    MappedResList* getMappedResList() const { return mappedResources_.get(); }
    void setMappedResList(std::unique_ptr<MappedResList> list);
    void addMappedRes(std::unique_ptr<woxMappedRes> entry);
    void removeAllMappedRes();
    woxMappedRes* getMappedRes(uint8_t localId) const;
    /// Resolves the mapped fonts in the resource registry.
    void bindMappedRes(const woxIni& settings);
    bool isMappedResListBounded() const { return mappedResourcesBound_; }
    static void createFontBMP(woxAFPFontRepresentation* representation);

private:
    _woxFloatPoint positionInResource(const woxRes& resource, const woxRes* inner) const;
    _woxFloatPoint placeInSegment(_woxFloatPoint point, const woxRes& segment) const;

    const woxIni& settings_;
    woxNullableText name_;
    std::unique_ptr<SymbolList> symbols_;
    std::unique_ptr<MappedResList> mappedResources_;
    BarcodeType barcodeType_ = BarcodeType::None;
    int barWidth_ = 0;
    int barHeight_ = 0;
    float wideToNarrow_ = 0;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    uint16_t xContentOrigin_ = 0;
    uint16_t yContentOrigin_ = 0;
    uint8_t modifier_ = 0;
    uint8_t hriFontLocalId_ = kDefaultFontLocalId;
    uint8_t refCoordinateSystem_ = 0xFF;
    uint8_t mappingOption_ = 0;
    bool printDataGenerated_ = false;
    bool mappedResourcesBound_ = false;
};
