#pragma once

#include "core/DataStructures/Document/woxIPSPage.h"

/// What line-data and mixed-mode pages have in common: a medium map can put them on a form, so they have medium
/// overlays and lie at the medium offset.
class woxFormPage : public woxIPSPage {
public:
    void fixAbsolutePosition(woxCoordinateSystem& coordinates) override;
    void writeMediumOverlays(woxVisitor* visitor);

protected:
    woxFormPage(const woxIni& settings, mediaType type) : woxIPSPage(settings) { setMediaType(type); }

    void writeContent(woxVisitor& visitor) override;
};
