#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Image/woxImageData.h"

class woxImageObject;

/// Places an image once more, at the include position, with a size, a rotation and trims of its own.
///
/// The image stays with the page that placed it first. Where this placement needs other pixels than the image's, the
/// reference keeps the output image that its first write produced.
class woxReferenceObject : public woxGraphicObject {
public:
    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override;
    GraphObjectType getType() const override { return GraphObjectType::Reference; }

    /// Only an image is written.
    woxGraphicObject* getObject() const { return object_; }
    void setObject(woxGraphicObject* object) { object_ = object; }
    int32_t getObjectId() const { return objectId_; }
    void setObjectId(int32_t id) { objectId_ = id; }
    _woxFloatPoint getObjectSize() const { return size_; }
    void setObjectSize(_woxFloatPoint size) { size_ = size; }
    int32_t getLeftTrim() const { return leftTrim_; }
    void setLeftTrim(int32_t pixels) { leftTrim_ = pixels; }
    int32_t getTopTrim() const { return topTrim_; }
    void setTopTrim(int32_t pixels) { topTrim_ = pixels; }

    woxByteSpan getOPImageBuffer() const { return output_.bytes; }
    size_t getOPImageLength() const { return output_.bytes.size(); }
    void setOPImageBuffer(woxBytes data) { output_.bytes = std::move(data); }
    _woxImgInfo* getOPImgInfo() const { return output_.info.get(); }
    void setOPImgInfo(const _woxImgInfo* info) { output_.info.set(info); }

private:
    void place(woxImageObject& image) const;
    void writeWithOwnOutput(woxImageObject& image, woxVisitor& visitor);

    woxGraphicObject* object_ = nullptr;
    int32_t objectId_ = 0;
    _woxFloatPoint size_;
    int32_t leftTrim_ = 0;
    int32_t topTrim_ = 0;
    woxImageData output_;
};
