#pragma once

#include <string>

#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Resources/woxRes.h"

/// An overlay: a page's worth of content, with fonts and inclusions of its own, that pages and media include.
class woxResOverlay : public woxRes, public woxPtocaMedia {
public:
    explicit woxResOverlay(const char* name = nullptr);

    std::string toString(const ListingOptions& options) override;
    /// What the overlay includes is written at its own include position, to which `position` is not added.
    void write(woxVisitor* visitor, _woxFloatPoint position) override;
    /// Acts only once.
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;
    void writeObjectReference(woxVisitor* visitor) override;
    const char* getPtocaMediaName() const override { return getName(); }

    /// The first half of `write`: only the included resources.
    void writeIncludedRes(woxVisitor* visitor, _woxFloatPoint position);
    void setOverlayPlotDomain() {}

    /// The point at which an overlay was last written.
    static inline _woxFloatPoint fptInclResPos;

private:
    void writeInclusions(woxVisitor* visitor);
    void writeObjects(woxVisitor* visitor, _woxFloatPoint position);
    void fixIncluded(woxRes& resource, woxCoordinateSystem& coordinates);
};
