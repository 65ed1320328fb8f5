#pragma once

#include <cstdint>

/// The form in which a raster engine draws an image, a cell or a container. The object keeps it for its next use.
class woxImageHandle {
public:
    enum class Type : int { GD = 0 };

    woxImageHandle() = default;
    woxImageHandle(const woxImageHandle&) = delete;
    woxImageHandle& operator=(const woxImageHandle&) = delete;
    virtual ~woxImageHandle() = default;

    virtual Type getType() const = 0;

    bool isGOCAImage() const { return gocaImage_; }
    void setGOCAImage(bool gocaImage) { gocaImage_ = gocaImage; }
    uint16_t getRotation() const { return rotation_; }
    void setRotation(uint16_t degrees) { rotation_ = degrees; }

private:
    bool gocaImage_ = false;
    uint16_t rotation_ = 0;
};
