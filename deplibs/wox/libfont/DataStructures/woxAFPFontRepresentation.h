#pragma once

#include <memory>
#include <utility>

#include "deplibs/wox/libfont/DataStructures/woxAFPCIDFontData.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"

/// An AFP character set, raster or outline. Its metrics, when it has any, are `woxAFPFontMetrics`.
class woxAFPFontRepresentation : public woxIPSFontRepresentation {
public:
    WOX_REP_TYPE getType() const override { return WOX_RT_AFP; }

    woxAFPFontMetrics* getAFPFontMetrics() const { return dynamic_cast<woxAFPFontMetrics*>(getFontMetrics()); }

    /// Null unless the font is CID-keyed.
    woxAFPCIDFontData* getCIDFontData() const { return cidFontData_.get(); }
    void setCIDFontData(std::unique_ptr<woxAFPCIDFontData> data) { cidFontData_ = std::move(data); }
    /// Whether text can be set through the component fonts of a rearranged font.
    bool isValidCIDFontData() const {
        return cidFontData_ && cidFontData_->doesEntityExists(CID_ENTITY_RAF) &&
               cidFontData_->doesEntityExists(CID_ENTITY_PFB);
    }

private:
    std::unique_ptr<woxAFPCIDFontData> cidFontData_;
};
