#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

class BeginResourceGroup : public MarkerField {
public:
    explicit BeginResourceGroup(const char* name = nullptr);
};

class EndResourceGroup : public MarkerField {
public:
    explicit EndResourceGroup(const char* name = nullptr);
};

class BeginResource : public MarkerField {
public:
    /// The type is a `ROTTriplet::ObjectType`.
    explicit BeginResource(const char* name = nullptr, uint8_t objectType = 0);
    /// With the triplets of the input's own Begin Resource, as they came.
    BeginResource(const char* name, woxByteSpan triplets);
};

class EndResource : public MarkerField {
public:
    explicit EndResource(const char* name = nullptr);
};

class BeginPageSegment : public MarkerField {
public:
    explicit BeginPageSegment(const char* name = nullptr);
};

class EndPageSegment : public MarkerField {
public:
    explicit EndPageSegment(const char* name = nullptr);
};

}  // namespace wox::afp
