#pragma once

#include <algorithm>
#include <cstdint>

#include "core/Base/woxGeometry.h"

/// Translates the inline/baseline (I/B) positions of a presentation space into the native coordinates of an output,
/// and keeps the current native position.
///
/// The whole process shares the one in the service pool, so set the orientations, extents and origin that apply before
/// you translate. Only axes at right angles to each other can be translated, and only to a left-hand origin.
class woxCoordinateSystem {
public:
    using Orientation = woxOrientation;

    enum class nativeAxisOrigin : int32_t { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3 };

    void initialize() { *this = woxCoordinateSystem(); }

    _woxFloatPoint getNativePos() const { return position_; }
    float getNativeXPos() const { return position_.x; }
    float getNativeYPos() const { return position_.y; }
    void setNativePos(_woxFloatPoint position) { position_ = position; }
    void setNativePos(float x, float y) { position_ = {x, y}; }
    void setNativeXPos(float x) { position_.x = x; }
    void setNativeYPos(float y) { position_.y = y; }

    /// The size of the presentation space along native x and native y. A PDF page of 200 inches at the default
    /// 2880 units an inch is 576,000 units long, so extents keep 32 bits; a negative length counts as 0.
    uint32_t getIExtent() const { return iExtent_; }
    uint32_t getBExtent() const { return bExtent_; }
    void setIExtent(int64_t extent) { iExtent_ = toExtent(extent); }
    void setBExtent(int64_t extent) { bExtent_ = toExtent(extent); }

    Orientation getIAxisOrientation() const { return iAxis_; }
    Orientation getBAxisOrientation() const { return bAxis_; }
    void setIAxisOrientation(Orientation orientation) { iAxis_ = orientation; }
    void setBAxisOrientation(Orientation orientation) { bAxis_ = orientation; }
    /// Both at once, in degrees, as an object holds them.
    void setAxisRotations(uint16_t iDegrees, uint16_t bDegrees) {
        iAxis_ = Orientation{iDegrees};
        bAxis_ = Orientation{bDegrees};
    }

    nativeAxisOrigin getNativeAxisOrgin() const { return origin_; }
    void setNativeAxisOrgin(nativeAxisOrigin origin) { origin_ = origin; }
    uint16_t getResolution() const { return resolution_; }
    void setResolution(uint16_t resolution) { resolution_ = resolution; }

    /// (0, 0) for what cannot be translated.
    _woxFloatPoint translatePoint(float i, float b) const { return translatePoint({i, b}); }
    _woxFloatPoint translatePoint(_woxFloatPoint point) const;
    /// Exchanges the coordinates when the I axis is vertical.
    _woxFloatPoint translatePointAxis(_woxFloatPoint point) const;
    /// The native coordinate that `incrementIValue` or `incrementBValue` would change, as it would be afterwards.
    float translateRelIValue(float distance) const { return coordinateAfter(iAxis_, distance); }
    float translateRelBValue(float distance) const { return coordinateAfter(bAxis_, distance); }

    void absoluteMoveTo(_woxFloatPoint point) { position_ = translatePoint(point); }
    void absoluteMoveTo(float i, float b) { absoluteMoveTo({i, b}); }
    /// Each sets only the native coordinate along which its axis runs.
    void absoluteMoveInline(float i);
    void absoluteMoveBaseline(float b);

    void incrementIValue(float distance) { position_ = positionAfter(iAxis_, distance); }
    void incrementBValue(float distance) { position_ = positionAfter(bAxis_, distance); }
    void relativeMoveInline(float distance) { incrementIValue(distance); }
    void relativeMoveBaseline(float distance) { incrementBValue(distance); }
    void relativeMoveTo(_woxFloatPoint distance) { relativeMoveTo(distance.x, distance.y); }
    void relativeMoveTo(float i, float b);

    /// Where an I/B point lies in a container of that size, seen from its top-left corner.
    static _woxFloatPoint fixPositionWithinContainer(_woxFloatPoint point, tagSIZE size, Orientation iAxis,
                                                     Orientation bAxis);

private:
    static uint32_t toExtent(int64_t length) {
        return static_cast<uint32_t>(std::clamp<int64_t>(length, 0, UINT32_MAX));
    }
    _woxFloatPoint positionAfter(Orientation axis, float distance) const;
    float coordinateAfter(Orientation axis, float distance) const;

    _woxFloatPoint position_;
    uint32_t iExtent_ = 1975;
    uint32_t bExtent_ = 2806;
    Orientation iAxis_ = Orientation::Deg0;
    Orientation bAxis_ = Orientation::Deg90;
    nativeAxisOrigin origin_ = nativeAxisOrigin::BottomLeft;
    uint16_t resolution_ = 240;
};

/// The coordinate system of the service pool, which ends with the parser of the input.
woxCoordinateSystem& theCoordinateSystem();
