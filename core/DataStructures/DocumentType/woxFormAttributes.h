#pragma once

#include <memory>

#include "core/DataStructures/DocumentType/woxPhrase.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A form of [FORMTYPE] or one of its background objects: its size and its image.
class woxFormAttributes {
public:
    enum class ImageType { None = -1, JPEG = 0, TIFF = 3, PIM = 5 };
    enum class BGObjectType { Text = 0, Line = 1, TIFF = 4 };

    const char* getFormType() const { return formType_.get(); }
    void setFormType(const char* text) { formType_ = text; }
    const char* getFormDefName() const { return formDefName_.get(); }
    void setFormDefName(const char* text) { formDefName_ = text; }
    const char* getImageFileName() const { return imageFileName_.get(); }
    void setImageFileName(const char* text) { imageFileName_ = text; }
    const char* getBGFormType() const { return bgFormType_.get(); }
    void setBGFormType(const char* text) { bgFormType_ = text; }
    float getXOffset() const { return xOffset_; }
    void setXOffset(float value) { xOffset_ = value; }
    float getYOffset() const { return yOffset_; }
    void setYOffset(float value) { yOffset_ = value; }
    float getWidth() const { return width_; }
    void setWidth(float value) { width_ = value; }
    float getHeight() const { return height_; }
    void setHeight(float value) { height_ = value; }
    ImageType getImageType() const { return imageType_; }
    void setImageType(ImageType value) { imageType_ = value; }
    BGObjectType getBGObjectType() const { return bgObjectType_; }
    void setBGObjectType(BGObjectType type) { bgObjectType_ = type; }
    /// An unknown name changes nothing.
    void setBGObjectType(const char* name);

    /// Reads form definition name, image details, image type (only with an image) and background form type.
    /// The items are used up unless it fails.
    void setForm(std::unique_ptr<woxPhraseItems>&& items);
    /// Reads object type and image details.
    void setBGForm(const woxPhraseItems* items);
    /// Reads what follows the node: in a phrase of five items or more image file, x and y, and then width and height.
    /// Gives the node of the height.
    const woxNode<char>* setImageDetails(const woxPhraseItems* items, const woxNode<char>* node);

private:
    woxNullableText formType_;
    woxNullableText formDefName_;
    woxNullableText imageFileName_;
    woxNullableText bgFormType_;
    float xOffset_ = 0;
    float yOffset_ = 0;
    float width_ = 0;
    float height_ = 0;
    ImageType imageType_ = ImageType::None;
    BGObjectType bgObjectType_ = BGObjectType::Text;
};
