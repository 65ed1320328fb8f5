#pragma once

#include <cstdint>
#include <optional>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Text/woxTextObject.h"

/// Lays a run that reads the other way (`woxTextObject::readsTheOtherWay`) out along the axes that it reads by, for
/// as long as it lives, and gives the run its own axes back after. Outputs that set text by its axes alone, which
/// know nothing of its matrices, then set it upright where it stands.
class woxReadingAxes {
public:
    explicit woxReadingAxes(woxTextObject& text) {
        if (!text.readsTheOtherWay()) return;
        const woxKeptAxes& kept = kept_.emplace(text);
        text.setIAxisRot(static_cast<uint16_t>((text.getIAxisRot() + kHalfTurn) % kTurn));
        text.setBAxisRot(static_cast<uint16_t>((kept.baseline() + kHalfTurn) % kTurn));
    }
    woxReadingAxes(const woxReadingAxes&) = delete;
    woxReadingAxes& operator=(const woxReadingAxes&) = delete;

private:
    static constexpr int kTurn = 360, kHalfTurn = 180;

    /// Only a run that is turned here gets its own axes back.
    std::optional<woxKeptAxes> kept_;
};
