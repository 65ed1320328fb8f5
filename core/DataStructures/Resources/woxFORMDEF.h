#pragma once

#include <string>

#include "core/DataStructures/Resources/woxRes.h"

/// A form definition. Its medium maps are resources of their own, which name it as their parent.
class woxFORMDEF : public woxRes {
public:
    explicit woxFORMDEF(const char* name = nullptr) : woxRes(ResType::FormDef, name) {}

    std::string toString(const ListingOptions&) override { return listingHead(); }
    void write(woxVisitor*, _woxFloatPoint) override {}
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void writeObjectReference(woxVisitor*) override {}
};
