#pragma once

#include <memory>
#include <utility>

#include "core/DataStructures/Image/woxImageHandle.h"

struct gdImageStruct;

struct woxGDImageDeleter {
    void operator()(gdImageStruct* image) const;
};
using woxGDImagePtr = std::unique_ptr<gdImageStruct, woxGDImageDeleter>;

/// Owns one image of libgd.
class woxGDImageHandle : public woxImageHandle {
public:
    explicit woxGDImageHandle(woxGDImagePtr image = nullptr) : image_(std::move(image)) {}

    Type getType() const override { return Type::GD; }

    gdImageStruct* getHandle() const { return image_.get(); }
    void setHandle(woxGDImagePtr image) { image_ = std::move(image); }

private:
    woxGDImagePtr image_;
};
