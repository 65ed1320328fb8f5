#pragma once

#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxSize.h"
#include "deplibs/wox/libimage/Afp/woxImgVisitor.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"

enum class WOXIMG_RESUNIT : int { Inch = 1 };

/// An object that the AFP encoders can present. Resolutions are in dots per inch.
class woxImgAFPGO {
public:
    virtual ~woxImgAFPGO() = default;

    virtual void write(woxImgVisitor* visitor) const = 0;

    void setAbsXPos(unsigned short x) { absXPos_ = x; }
    unsigned short getAbsXPos() const { return absXPos_; }
    void setAbsYPos(unsigned short y) { absYPos_ = y; }
    unsigned short getAbsYPos() const { return absYPos_; }
    void setColorSpace(WOXIMG_COLORSPACE colorSpace) { colorSpace_ = colorSpace; }
    WOXIMG_COLORSPACE getColorSpace() const { return colorSpace_; }
    void setResUnit(WOXIMG_RESUNIT unit) { resUnit_ = unit; }
    WOXIMG_RESUNIT getResUnit() const { return resUnit_; }
    void setResolution(int resolution) { resolution_ = resolution; }
    int getResolution() const { return resolution_; }
    void setYResolution(int resolution) { yResolution_ = resolution; }
    int getYResolution() const { return yResolution_; }

private:
    unsigned short absXPos_ = 0;
    unsigned short absYPos_ = 0;
    WOXIMG_COLORSPACE colorSpace_ = WOXIMG_COLORSPACE::Rgb;
    WOXIMG_RESUNIT resUnit_ = WOXIMG_RESUNIT::Inch;
    int resolution_ = 0;
    int yResolution_ = 0;
};

/// An image, held as its coded data or as the structured fields of a finished object.
class woxImgAFPImage : public woxImgAFPGO {
public:
    void write(woxImgVisitor* visitor) const override { visitor->writeImage(this); }

    /// In pixels.
    void setImageSize(tagSIZE size) { imageSize_ = size; }
    tagSIZE getImageSize() const { return imageSize_; }
    void setPresentationArea(tagSIZE area) { presentationArea_ = area; }
    tagSIZE getPresentationArea() const { return presentationArea_; }
    void setImageType(WOXIMG_IMGTYPE type) { imageType_ = type; }
    WOXIMG_IMGTYPE getImageType() const { return imageType_; }
    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }

    void setData(woxBytes data) { data_ = std::move(data); }
    woxByteSpan getData() const { return data_; }
    unsigned long getDataLength() const { return data_.size(); }
    void setSFIData(woxBytes fields) { sfiData_ = std::move(fields); }
    woxByteSpan getSFIData() const { return sfiData_; }
    unsigned long getSFIDataLength() const { return sfiData_.size(); }

private:
    tagSIZE imageSize_;
    tagSIZE presentationArea_;
    WOXIMG_IMGTYPE imageType_ = WOXIMG_IMGTYPE::Raw;
    woxNullableText name_;
    woxBytes data_;
    woxBytes sfiData_;
};

/// An image of G3, G4 or JPEG data that is written as IOCA.
class woxImgAFPIOCAImage final : public woxImgAFPImage {
public:
    /// Ridic when every row starts on a byte boundary, else UnpaddedRidic.
    using RECID = zioca::Recording;

    void write(woxImgVisitor* visitor) const override { visitor->writeIOCAImage(this); }

    void setCompression(WOXIMG_COMPRESSION compression) { compression_ = compression; }
    WOXIMG_COMPRESSION getCompression() const { return compression_; }
    void setBitsPerPixel(int bits) { bitsPerPixel_ = bits; }
    int getBitsPerPixel() const { return bitsPerPixel_; }
    void setRecording(RECID recording) { recording_ = recording; }
    RECID getRecording() const { return recording_; }
    void setFillOrder(WOXIMG_FILLORDER order) { fillOrder_ = order; }
    WOXIMG_FILLORDER getFillOrder() const { return fillOrder_; }

private:
    WOXIMG_COMPRESSION compression_ = WOXIMG_COMPRESSION::Uncompressed;
    int bitsPerPixel_ = 1;
    RECID recording_ = RECID::Ridic;
    WOXIMG_FILLORDER fillOrder_ = WOXIMG_FILLORDER::MsbFirst;
};
