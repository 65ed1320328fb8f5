#pragma once

#include <cstdint>

#include "core/DataStructures/Content/woxGraphicObject.h"

/// A GOCA marker: a small symbol centred on its position.
class woxMarkerObject : public woxGraphicObject {
public:
    woxMarkerObject();
    woxMarkerObject(_woxFloatPoint position, uint8_t setId, MarkerSymbol symbol, uint8_t precision, long color,
                    ColorMixType foreMix, ColorMixType backMix);

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::Marker; }

    uint8_t getSetId() const { return setId_; }
    void setSetId(uint8_t id) { setId_ = id; }
    MarkerSymbol getSymbolId() const { return symbol_; }
    void setSymbolId(MarkerSymbol symbol) { symbol_ = symbol; }
    uint8_t getPrecision() const { return precision_; }
    void setPrecision(uint8_t precision) { precision_ = precision; }

private:
    uint8_t setId_ = 0;
    MarkerSymbol symbol_ = MarkerSymbol::Default;
    uint8_t precision_ = 0;
};
