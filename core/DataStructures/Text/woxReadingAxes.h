#pragma once

#include <cstdint>

#include "core/DataStructures/Text/woxTextObject.h"

/// Lays a run that reads the other way (`woxTextObject::readsTheOtherWay`) out along the axes that it reads by, for
/// as long as it lives, and gives the run its own axes back after. Outputs that set text by its axes alone, which
/// know nothing of its matrices, then set it upright where it stands.
class woxReadingAxes {
public:
    explicit woxReadingAxes(woxTextObject& text)
        : text_(text),
          inline_(text.getIAxisRotAsSet()),
          baseline_(text.getBAxisRot()),
          turned_(text.readsTheOtherWay()) {
        if (!turned_) return;
        text.setIAxisRot(static_cast<uint16_t>((text.getIAxisRot() + kHalfTurn) % kTurn));
        text.setBAxisRot(static_cast<uint16_t>((baseline_ + kHalfTurn) % kTurn));
    }
    ~woxReadingAxes() {
        if (!turned_) return;
        text_.setIAxisRot(inline_);
        text_.setBAxisRot(baseline_);
    }
    woxReadingAxes(const woxReadingAxes&) = delete;
    woxReadingAxes& operator=(const woxReadingAxes&) = delete;

private:
    static constexpr int kTurn = 360, kHalfTurn = 180;

    woxTextObject& text_;
    uint16_t inline_;
    uint16_t baseline_;
    bool turned_;
};
