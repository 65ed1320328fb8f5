#include "core/DataStructures/Resources/woxMediumMapRecords.h"

#include "core/Base/woxDiagnostics.h"

int woxMediumModifications::addOverlayID(uint8_t id) {
    if (overlayCount_ == kMaxIds) return -1;
    overlayIds_[overlayCount_++] = id;
    return 1;
}

void woxMediumModifications::addTextSuppressionID(uint8_t id) {
    if (suppressionCount_ == kMaxIds) {
        logLine(LogFlag::Any, "Warning! Text suppression id list exceeds Maximum Limit");
        return;
    }
    suppressionIds_[suppressionCount_++] = id;
}

void woxMediumModifications::addOverlayResource(const char* name) {
    if (!name) return;
    if (!overlayNames_) overlayNames_ = std::make_unique<woxLinkedList<char>>(true);
    overlayNames_->addCopy(name);
}
