#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "deplibs/wox/common/woxBytes.h"

/// An AFP object kept as its raw structured fields, for the AFP output to pass through unchanged.
class woxAFPObject : public woxGraphicObject {
public:
    /// In input order, each beginning with its two-byte length.
    using FieldList = std::vector<woxBytes>;

    woxAFPObject() = default;
    woxAFPObject(FieldList fields, uint32_t totalLength) : fields_(std::move(fields)), totalLength_(totalLength) {}

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::AFP; }

    const FieldList& getSFIList() const { return fields_; }
    void setSFIList(FieldList fields) { fields_ = std::move(fields); }
    uint32_t getTotalSFLen() const { return totalLength_; }
    void setTotalSFLen(uint32_t length) { totalLength_ = length; }
    bool hasBeginPageSFIAlone() const { return beginPageAlone_; }
    void setBeginPageSFIAlone(bool alone) { beginPageAlone_ = alone; }
    /// The fonts that a graphics or bar code object maps, bound, which AFP output carries with it; null for an object
    /// that maps none.
    const woxMedia::MappedResList* getMappedFonts() const { return fonts_.get(); }
    void setMappedFonts(std::shared_ptr<woxMedia::MappedResList> fonts) { fonts_ = std::move(fonts); }

private:
    FieldList fields_;
    uint32_t totalLength_ = 0;
    bool beginPageAlone_ = false;
    std::shared_ptr<woxMedia::MappedResList> fonts_;
};
