#pragma once

#include <cstdint>
#include <optional>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxGeometry.h"
#include "core/Base/woxSideValue.h"
#include "core/DataStructures/Content/woxGraphicTypes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxCoordinateSystem;
class woxIni;
class woxRes;
class woxVisitor;

/// The base of everything that can stand on a page.
///
/// An object belongs to exactly one page, resource or area. Its holder calls `fixAbsPosition` once, and `write` each
/// time it is to appear in an output.
class woxGraphicObject {
public:
    using woxColorSpace = ::woxColorSpace;

    enum class MediaType : int32_t { Unknown = 0, Page, Overlay, PageSegment, Graphics, ObjectContainer };
    /// The way an angle is measured. AFP measures clockwise.
    enum class rotation : int32_t { Clockwise = 0, CounterClockwise = 1 };

    static constexpr int64_t kNoId = -1;

    virtual ~woxGraphicObject();

    /// Calls the visitor's operation for this kind of object.
    virtual void write(woxVisitor* visitor) = 0;
    /// Turns the parsed inline/baseline position into an output position, where the kind needs that.
    virtual void fixAbsPosition(woxCoordinateSystem& coordinates) = 0;
    /// Stores the bounding box, if the kind has one.
    virtual void findBBox() = 0;
    virtual GraphObjectType getType() const = 0;
    /// 0 on success. An object that is no picture saves nothing. `parameters` may be null.
    virtual int saveAs(const char* fileName, const char* format, const _FormatParameters* parameters);

    // Position

    _woxFloatPoint getAbsolutePos() const { return absolutePos_; }
    float getAbsoluteXPos() const { return absolutePos_.x; }
    float getAbsoluteYPos() const { return absolutePos_.y; }
    void setAbsolutePos(_woxFloatPoint position) { absolutePos_ = position; }
    void setAbsolutePos(float x, float y) { absolutePos_ = {x, y}; }
    void setAbsoluteXPos(float x) { absolutePos_.x = x; }
    void setAbsoluteYPos(float y) { absolutePos_.y = y; }
    void changeMediumOffsetPosition(tagSIZE offset);

    int32_t getRelativeXPos() const { return relativeX_; }
    int32_t getRelativeYPos() const { return relativeY_; }
    void setRelativeXPos(int32_t x) { relativeX_ = x; }
    void setRelativeYPos(int32_t y) { relativeY_ = y; }

    /// How the parser positioned the object on each axis.
    bool isIAbsolute() const { return iAbsolute_; }
    bool isBAbsolute() const { return bAbsolute_; }
    bool isIRelative() const { return iRelative_; }
    bool isBRelative() const { return bRelative_; }
    void setIAbsolute(bool absolute) { iAbsolute_ = absolute; }
    void setBAbsolute(bool absolute) { bAbsolute_ = absolute; }
    void setIRelative(bool relative) { iRelative_ = relative; }
    void setBRelative(bool relative) { bRelative_ = relative; }

    /// The position in the output's space.
    _woxFloatPoint getNativeAbsPos() const { return nativePos_; }
    float getNativeAbsX() const { return nativePos_.x; }
    float getNativeAbsY() const { return nativePos_.y; }
    void setNativeAbsPos(_woxFloatPoint position) { nativePos_ = position; }
    void setNativeAbsPos(float x, float y) { nativePos_ = {x, y}; }
    void setNativeAbsX(float x) { nativePos_.x = x; }
    void setNativeAbsY(float y) { nativePos_.y = y; }
    bool isInAbsPosition() const { return inAbsPosition_; }
    void setInAbsPosition(bool absolute) { inAbsPosition_ = absolute; }

    /// The origin at which the resource that holds the object is included.
    _woxFloatPoint getIncludePos() const { return includePos_; }
    void setIncludePos(_woxFloatPoint position) { includePos_ = position; }
    void setIncludePos(float x, float y) { includePos_ = {x, y}; }

    /// Calls `findBBox` while there is no box; null for a kind that has none.
    const _BBox* getBBox();
    void setBBox(const _BBox* box) { bbox_ = *box; }
    void setBBox(_woxFloatPoint min, _woxFloatPoint max) { bbox_ = _BBox{min, max}; }

    // Rotation

    /// Clockwise degrees below a full turn, as the outputs present them. A script's angle of 0 sets 360, and so does
    /// graphics text that the input does not turn: both are no turn.
    uint16_t getIAxisRot() const { return iAxisRotation_ % kTurnDegrees; }
    uint16_t getBAxisRot() const { return bAxisRotation_ % kTurnDegrees; }
    /// The inline rotation as it was set, from which a script reads its angle back.
    uint16_t getIAxisRotAsSet() const { return iAxisRotation_; }
    void setIAxisRot(uint16_t degrees) { iAxisRotation_ = degrees; }
    void setBAxisRot(uint16_t degrees) { bAxisRotation_ = degrees; }

    /// Counter-clockwise degrees, not normalised: an unrotated object holds 360.
    float getRotation() const { return rotation_; }
    float getRotation(rotation direction) const;
    void setRotation(float degrees, rotation direction);

    // Units

    /// The same as the x units per inch; 0 until the parser sets it.
    uint16_t getUnitsPerInch() const { return xUnitsPerInch_; }
    uint16_t getXUnitsPerInch() const { return xUnitsPerInch_; }
    uint16_t getYUnitsPerInch() const { return yUnitsPerInch_; }
    void setUnitsPerInch(uint16_t units) { xUnitsPerInch_ = units; }
    void setXUnitsPerInch(uint16_t units) { xUnitsPerInch_ = units; }
    void setYUnitsPerInch(uint16_t units) { yUnitsPerInch_ = units; }
    /// The factor from the object's units to that resolution; 1 for an object without units.
    float scaleTo(float resolution) const { return xUnitsPerInch_ ? resolution / xUnitsPerInch_ : 1.0f; }

    /// MO:DCA's unit bases (0 ten inches, 1 ten centimetres) and the units in each.
    uint8_t getXUnitBase() const { return xUnitBase_; }
    uint8_t getYUnitBase() const { return yUnitBase_; }
    uint16_t getXUnit() const { return xUnit_; }
    uint16_t getYUnit() const { return yUnit_; }
    void setXUnitBase(uint8_t base) { xUnitBase_ = base; }
    void setYUnitBase(uint8_t base) { yUnitBase_ = base; }
    void setXUnit(uint16_t units) { xUnit_ = units; }
    void setYUnit(uint16_t units) { yUnit_ = units; }

    uint16_t getContainerResolution() const { return containerResolution_; }
    void setContainerResolution(uint16_t resolution) { containerResolution_ = resolution; }

    // Colour

    /// The foreground colour as packed RGB, with the named colours that the settings configure. A pattern has none,
    /// and gives its value as it is.
    unsigned long getColor(const woxIni& settings) const;

    long getForeColor() const { return foreColor_; }
    long getBackColor() const { return backColor_; }
    woxColorSpace getFGColorSpace() const { return foreColorSpace_; }
    void setForeColor(long color) { foreColor_ = color; }
    void setBackColor(long color) { backColor_ = color; }
    void setFGColorSpace(woxColorSpace space) { foreColorSpace_ = space; }

    /// The presentation default, which IM images record.
    unsigned long getPPDefColor() const { return defaultColor_; }
    woxColorSpace getPPDefColorSpace() const { return defaultColorSpace_; }
    void setPPDefColor(unsigned long color) { defaultColor_ = color; }
    void setPPDefColorSpace(woxColorSpace space) { defaultColorSpace_ = space; }

    /// The coverage of a highlight colour; 0 for none.
    uint8_t getColorPercentage() const { return colorPercentage_; }
    uint8_t getShadingPercentage() const { return shadingPercentage_; }
    void setColorPercentage(uint8_t percentage) { colorPercentage_ = percentage; }
    void setShadingPercentage(uint8_t percentage) { shadingPercentage_ = percentage; }

    ColorMixType getForeMix() const { return foreMix_; }
    ColorMixType getBkgMix() const { return backMix_; }
    void setForeMix(ColorMixType mix) { foreMix_ = mix; }
    void setBkgMix(ColorMixType mix) { backMix_ = mix; }

    // Place in the document

    /// The resource that holds the object. Not owned.
    woxRes* getParent() const { return parent_; }
    void setParent(woxRes* parent) { parent_ = parent; }
    MediaType getContainerMedia() const { return containerMedia_; }
    MediaType getPresentationMedia() const { return presentationMedia_; }
    void setContainerMedia(MediaType media) { containerMedia_ = media; }
    void setPresentationMedia(MediaType media) { presentationMedia_ = media; }
    int64_t getSequenceId() const { return sequenceId_; }
    int64_t getContainerSequenceId() const { return containerSequenceId_; }
    void setSequenceId(int64_t id) { sequenceId_ = id; }
    void setContainerSequenceId(int64_t id) { containerSequenceId_ = id; }

    /// Whether a script added the object, itself or with a resource.
    bool isSFObject() const { return sfObject_; }
    void setSFObject(bool sfObject) { sfObject_ = sfObject; }
    bool isSuppressed() const { return suppressed_; }
    void setSuppress(bool suppressed) { suppressed_ = suppressed; }
    bool isRemoved() const { return removed_; }
    void setRemove(bool removed) { removed_ = removed; }
    /// Whether the output must draw the object as part of a page image.
    bool hasTobeRasterized() const { return rasterize_; }
    void setRasterize(bool rasterize) { rasterize_ = rasterize; }

    // Tagged output

    int64_t getTagId() const { return tagging_.get().tagId; }
    void setTagId(int64_t id) { tagging_.edit().tagId = id; }
    uint32_t getTagClassificationId() const { return tagging_.get().classificationId; }
    void setTagClassificationId(uint32_t id) { tagging_.edit().classificationId = id; }
    const char* getAlternateText() const { return tagging_.get().alternateText.get(); }
    void setAlternateText(const char* text) { tagging_.edit().alternateText = text; }
    const char* getActualText() const { return tagging_.get().actualText.get(); }
    void setActualText(const char* text) { tagging_.edit().actualText = text; }
    /// Whether the object continues a table cell.
    bool isContinuedCell() const { return continuedCell_; }
    void setContinuedCell(bool continued) { continuedCell_ = continued; }

protected:
    explicit woxGraphicObject(float x = 0, float y = 0) : absolutePos_{x, y} {}
    woxGraphicObject(const woxGraphicObject&) = default;
    woxGraphicObject& operator=(const woxGraphicObject&) = default;

    bool hasBBox() const { return bbox_.has_value(); }
    void clearBBox() { bbox_.reset(); }

private:
    static constexpr float kFullTurn = 360;
    static constexpr uint16_t kTurnDegrees = 360;

    /// What only tagged objects have.
    struct Tagging {
        int64_t tagId = kNoId;
        uint32_t classificationId = 0;
        woxNullableText alternateText;
        woxNullableText actualText;
    };

    woxRes* parent_ = nullptr;
    long foreColor_ = woxOCAColor::Black;
    long backColor_ = woxOCAColor::White;
    unsigned long defaultColor_ = 0;
    int64_t sequenceId_ = kNoId;
    int64_t containerSequenceId_ = 0;
    woxSideValue<Tagging> tagging_;

    _woxFloatPoint absolutePos_;
    _woxFloatPoint nativePos_;
    _woxFloatPoint includePos_;
    std::optional<_BBox> bbox_;
    int32_t relativeX_ = 0;
    int32_t relativeY_ = 0;
    float rotation_ = kFullTurn;
    woxColorSpace foreColorSpace_ = woxColorSpace::SOCA;
    woxColorSpace defaultColorSpace_ = woxColorSpace::SOCA;
    ColorMixType foreMix_ = ColorMixType::Overpaint;
    ColorMixType backMix_ = ColorMixType::LeaveAlone;
    MediaType containerMedia_ = MediaType::Unknown;
    MediaType presentationMedia_ = MediaType::Unknown;

    uint16_t iAxisRotation_ = 0;
    uint16_t bAxisRotation_ = 90;
    uint16_t xUnitsPerInch_ = 0;
    uint16_t yUnitsPerInch_ = 0;
    uint16_t xUnit_ = 0;
    uint16_t yUnit_ = 0;
    uint16_t containerResolution_ = 240;
    uint8_t xUnitBase_ = 0;
    uint8_t yUnitBase_ = 0;
    uint8_t colorPercentage_ = 0;
    uint8_t shadingPercentage_ = 0;

    bool iAbsolute_ = false;
    bool bAbsolute_ = false;
    bool iRelative_ = false;
    bool bRelative_ = false;
    bool inAbsPosition_ = false;
    bool sfObject_ = false;
    bool suppressed_ = false;
    bool removed_ = false;
    bool rasterize_ = false;
    bool continuedCell_ = false;
};

/// Gives an object the inline and baseline rotations that it has now back at the end of a scope, whatever was done
/// to them meanwhile.
class woxKeptAxes {
public:
    explicit woxKeptAxes(woxGraphicObject& object)
        : object_(object), inline_(object.getIAxisRotAsSet()), baseline_(object.getBAxisRot()) {}
    ~woxKeptAxes() {
        object_.setIAxisRot(inline_);
        object_.setBAxisRot(baseline_);
    }
    woxKeptAxes(const woxKeptAxes&) = delete;
    woxKeptAxes& operator=(const woxKeptAxes&) = delete;

    uint16_t baseline() const { return baseline_; }

private:
    woxGraphicObject& object_;
    uint16_t inline_;
    uint16_t baseline_;
};
