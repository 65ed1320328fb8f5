#pragma once

#include <algorithm>

#include "core/DataStructures/Document/woxFormPage.h"

/// A page of line data.
class woxIPSLPDPage : public woxFormPage {
public:
    explicit woxIPSLPDPage(const woxIni& settings) : woxFormPage(settings, mediaType::LineDataPage) {}

    Type getSubType() const override { return Type::LineData; }
    void bind(const woxIni& settings) override;
    void write(woxVisitor* visitor) override;

    int getMaxRecordLength() const { return maxRecordLength_; }
    void setMaxRecordLength(int length) { maxRecordLength_ = length; }
    void updateMaxRecordLength(int length) { maxRecordLength_ = std::max(maxRecordLength_, length); }

private:
    int maxRecordLength_ = 0;
};
