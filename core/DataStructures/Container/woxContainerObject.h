#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxFormats.h"
#include "core/DataStructures/Container/woxObjectTypes.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Image/woxMappingOption.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"

class woxImageHandle;
class woxImgProcessor;
class woxIni;
class woxMedia;

/// An image that a container has made for an output.
struct woxContainerImage {
    _woxImgInfo info;
    woxBytes data;  ///< As `info` describes it. Uncompressed rows run from the top and are padded to whole bytes.
    std::vector<_woxRGBQuad> colorTable;
    std::string file;  ///< Where the data is instead, when the container is kept on disk.
};

/// Foreign data on a page: an image file, a PDF, a font or another registered kind of object.
///
/// The parser gives it the settings when it makes it, then its data, in memory or as a file. Before an output writes
/// it, `createOPImage` turns that into an *output image* which this output can use, one for each page of a PDF. All
/// includes share the container, so it also keeps a *trim image* for as long as the current include shows only a part.
///
/// Every file that the container makes lies in the temporary directory and is removed with it. Failures of the image
/// library are thrown as E013.
class woxContainerObject : public woxGraphicObject {
public:
    enum TrimResult : int { kNotTrimmed = 0, kTrimIsCurrent = 1, kTrimMade = 2 };
    enum RasterizeFailure : int { kNoPDF = -1, kPDFNotOpened = -2, kPageNotRendered = -3, kPageNotLoaded = -4 };

    /// The settings outlive the container; its conversions read them.
    explicit woxContainerObject(const woxIni& settings);
    woxContainerObject(const woxContainerObject&) = delete;
    woxContainerObject& operator=(const woxContainerObject&) = delete;
    ~woxContainerObject() override;

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::Container; }
    const woxIni& settings() const { return settings_; }
    /// `format` is a word such as "png" or "tif:lzw". 0, also for what is no image; -1 without a file name; -3 when
    /// the image cannot be read or written.
    int saveAs(const char* fileName, const char* format, const _FormatParameters* parameters) override;
    /// Why the last save could not encode the image; null after a save that did.
    const char* getSaveFailure() const { return saveFailure_.get(); }

    // ---- Name and kind

    const char* getName() const { return name_.get(); }
    /// Also makes the unique image name, which ends in the extension of the object type as it is now.
    void setName(const char* name);
    /// Differs for each page of a multi-page PDF.
    const char* getUniqueImgName() const { return uniqueName_.get(); }
    void setUniqueImgName(const char* name) { uniqueName_ = name; }

    IOBObjIdentifier getObjectType() const { return objectType_; }
    void setObjectType(IOBObjIdentifier type) { objectType_ = type; }
    static const char* getObjectTypeAsString(IOBObjIdentifier type);
    /// Null for a type without one.
    const char* getTypeBasedExt() const;
    bool isImage() const;
    bool isPDF() const;
    bool isColor() const { return false; }

    // ---- Data

    /// Null when there is none in memory.
    const uint8_t* getBuffer() const { return data_.empty() ? nullptr : data_.data(); }
    int64_t getBufferLength() const { return static_cast<int64_t>(data_.size()); }
    woxByteSpan getData() const { return data_; }
    void setData(woxBytes data) { data_ = std::move(data); }
    void setBuffer(woxBytes data) { setData(std::move(data)); }
    void setBufferLength(size_t length) { data_.resize(length); }
    void appendOCD(woxByteSpan data) { appendBytes(data_, data); }
    /// Reads the file or, when container data is kept on disk, only notes it. An unknown object type is then taken
    /// from the data. 0, or -1 with a warning.
    int fillBuffer(const char* path);
    /// The same with data read elsewhere, which stays in memory.
    int fillBuffer(woxBytes data);

    OCD_Origin getOCDOrigin() const { return origin_; }
    void setOCDOrigin(OCD_Origin origin) { origin_ = origin; }

    /// The file with the data or, once an output image has been made on disk, the file with that; null without either.
    const char* getFileName() const;
    void setFileName(const char* path) { dataFile_ = path; }
    /// Whether the file with the data is to be removed with the container.
    void setDeleteCacheFile(bool remove) { deleteDataFile_ = remove; }
    bool isDataSavedToDisk() const { return savedToDisk_; }
    /// Moves inline data to a temporary file. When that fails it warns, and the data stays in memory.
    void saveObjCntrDataToDisk();
    /// A new file in the temporary directory, named after the container. Gives nothing, with the reason in `errno`,
    /// when it cannot be made. `extension` may be null.
    std::optional<woxTempFile> createTempFile(const char* extension) const;
    /// Leaves a resource file alone.
    void deleteOCDataFile();
    /// Makes the output image of a container whose data is on disk.
    void compress(woxVisitor* visitor);

    /// Reads the description from the data on the first request. Null without data.
    _woxImgInfo* getIPImgInfo();
    void setIPImgInfo(const _woxImgInfo* info);
    /// 0 for what is no image, -1 when the image cannot be read, -2 without data.
    int getUniqueColorsCount(int limit);

    // ---- The object area, in the object's units

    tagSIZE getSize() const { return size_; }
    void setSize(tagSIZE size);
    tagSIZE getPresentationSize() const { return presentationSize_; }
    void setPresentationSize(tagSIZE size) { presentationSize_ = size; }
    uint8_t getMappingOption() const { return mappingOption_; }
    void setMappingOption(uint8_t option) { mappingOption_ = option; }
    uint16_t getXOrientationOfObjectContent() const { return xContentOrientation_; }
    void setXOrientationOfObjectContent(uint16_t orientation) { xContentOrientation_ = orientation; }
    uint16_t getYOrientationOfObjectContent() const { return yContentOrientation_; }
    void setYOrientationOfObjectContent(uint16_t orientation) { yContentOrientation_ = orientation; }
    uint16_t getXOriginOfObjectContent() const { return xContentOrigin_; }
    void setXOriginOfObjectContent(uint16_t origin) { xContentOrigin_ = origin; }
    uint16_t getYOriginOfObjectContent() const { return yContentOrigin_; }
    void setYOriginOfObjectContent(uint16_t origin) { yContentOrigin_ = origin; }
    uint8_t getRefCoordinateSystem() const { return refCoordinateSystem_; }
    void setRefCoordinateSystem(uint8_t system) { refCoordinateSystem_ = system; }
    const _zul_object_offset_triplet_data* getObjectOffset() const { return &objectOffset_; }
    void setObjectOffset(const _zul_object_offset_triplet_data& offset) { objectOffset_ = offset; }

    /// Sets the native position, from the resource that holds the object out to the page. `inner` is the resource
    /// through which the walk came.
    void positionInPage(woxRes* resource, woxRes* inner);
    void positionInPage(woxMedia* page, woxRes* resource);

    // ---- Making the output image

    /// For PDF and raster visitors; others get none. Raises E092, E018, E019 or E033 for an image it cannot convert.
    void createOPImage(woxVisitor* visitor);
    /// JPEG, CCITT, Flate or LZW data or plain rows: whatever PDF can embed with the least work.
    void createOPImageForPDF(OutputFormat format);
    /// Plain rows.
    void createOPImageForTIFF();
    /// Makes the selected page, as PNG, the container's data. 0, or a RasterizeFailure that has been logged.
    int rasterizePDF(int bitsPerPixel);
    /// Stores the image of a page, counted from 0, and makes it the output image. Ignores empty data.
    void addOutputBuffer(int page, woxBytes data, const _woxImgInfo* info);

    /// The pixels of the image that lie in the object area under "position and trim"; (0, 0) when all do.
    tagSIZE getTrimSize() const;
    /// `processor` is one that is open on the data, or null.
    TrimResult chkAndCreateTrimImage(woxImgProcessor* processor);

    // ---- Using the output image

    /// What the current include shows: the trim image if there is one, else the output image. Null without either.
    const woxContainerImage* getPresentedImage() const { return trim_ ? &*trim_ : output_; }
    /// Its data, which is read into `storage` when it is on disk. Raises E098 when that fails.
    woxByteSpan getPresentedData(woxBytes& storage) const;

    _woxImgInfo* getOPImgInfo() { return output_ ? &output_->info : nullptr; }
    void setOPImgInfo(const _woxImgInfo* info);
    /// Null, and 0, while there is no output image in memory.
    const uint8_t* getOPImageBuffer() const { return getOPImageLength() ? output_->data.data() : nullptr; }
    uint64_t getOPImageLength() const { return output_ ? output_->data.size() : 0; }
    /// Empty data changes nothing.
    void setOPImageBuffer(woxBytes data);
    void setOPImageLength(size_t length);

    _woxImgInfo* getTrimImgInfo() { return trim_ ? &trim_->info : nullptr; }
    void setTrimImgInfo(const _woxImgInfo* info);
    const uint8_t* getTrimImageBuffer() const { return getTrimImageLength() ? trim_->data.data() : nullptr; }
    uint64_t getTrimImageLength() const { return trim_ ? trim_->data.size() : 0; }
    void setTrimImageBuffer(woxBytes data);
    void setTrimImageLength(size_t length);

    /// The palette of the presented image; empty when it has none.
    std::span<const _woxRGBQuad> getColorTable() const { return colorTable_; }
    int getColorTableSize() const { return static_cast<int>(colorTable_.size()); }
    void setColorTable(std::span<const _woxRGBQuad> colors) { colorTable_.assign(colors.begin(), colors.end()); }
    void setColorTableSize(size_t size) { colorTable_.resize(size); }

    bool isTransparent() const { return transparency_.present; }
    void setTransparent(bool transparent) { transparency_.present = transparent; }
    WOXIMG_TRANSPARENCY_TYPE getTransparencyType() const { return transparency_.type; }
    void setTransparencyType(WOXIMG_TRANSPARENCY_TYPE type) { transparency_.type = type; }
    _woxRGBQuad getTransparentColor() const { return transparency_.color; }
    void setTransparentColor(_woxRGBQuad color) { transparency_.color = color; }
    int64_t getTransparentIndex() const { return transparency_.index; }
    void setTransparentIndex(int64_t index) { transparency_.index = index; }

    // ---- What a raster engine keeps here

    /// Dropped whenever another image is presented.
    woxImageHandle* getHandle() const { return handle_.get(); }
    void setHandle(std::unique_ptr<woxImageHandle> handle);
    /// Its `biXPelsPerMeter` holds units per inch. Null until it is set.
    const tagBITMAPINFOHEADER* getBitmapInfoHdr() const { return bitmapHeader_ ? &*bitmapHeader_ : nullptr; }
    /// A container without a size takes size and units from it.
    void setBitmapInfoHdr(const tagBITMAPINFOHEADER& header);
    woxByteSpan getDIBBuffer() const { return dibBuffer_; }
    void setDIBBuffer(woxBytes buffer) { dibBuffer_ = std::move(buffer); }
    bool isRBSwapped() const { return redBlueSwapped_; }
    void setRBSwap(bool swapped) { redBlueSwapped_ = swapped; }

private:
    static constexpr uint8_t kNotGiven = 0xFF;

    struct Transparency {
        bool present = false;
        WOXIMG_TRANSPARENCY_TYPE type = WOXIMG_TRANSPARENCY_TYPE::None;
        _woxRGBQuad color;
        int64_t index = -1;
    };

    bool hasSize() const { return size_.cx != 0 || size_.cy != 0; }
    bool isMultiPagePDF() const;
    bool isTransparentPDF() const;

    bool loadData(const char* path);
    bool takeTypeFromData();
    std::optional<std::string> writeTempFile(const char* extension, woxByteSpan data) const;
    std::string requireTempFile(const char* extension, woxByteSpan data) const;
    /// Null without data.
    std::unique_ptr<woxImgProcessor> openData() const;
    void prepareDecoding(woxImgProcessor& processor) const;
    int resolutionFromUnits(const _woxImgInfo& info) const;
    int resolutionOf(const _woxImgInfo& info) const;

    _woxFloatPoint positionInResource(const woxRes& resource, const woxRes* inner) const;

    void switchPage();
    uint64_t selectedPDFPage() const;
    void requireRasterizedPage(int bitsPerPixel);
    /// False when the selected page cannot be rasterised, after a line in the log.
    bool tryRasterizedPage(int bitsPerPixel);
    int failRasterizing(RasterizeFailure failure, const char* reason);

    std::unique_ptr<woxImgProcessor> openForOutput();
    void storeOutput(woxContainerImage image);
    woxContainerImage& currentOutput();
    void moveToDisk(woxContainerImage& image);
    bool belongsOnDisk() const;
    woxContainerImage decodeForTrimming(woxImgProcessor* processor);
    void dropTrimImage();
    void setOutput(woxContainerImage* image);
    void presentationChanged();
    void takeMissingSizeFromImage();

    const woxIni& settings_;
    woxNullableText name_;
    woxNullableText uniqueName_;
    woxNullableText baseUniqueName_;
    IOBObjIdentifier objectType_ = IOBObjIdentifier::Unknown;

    woxBytes data_;
    woxNullableText dataFile_;
    woxNullableText saveFailure_;
    OCD_Origin origin_ = OCD_Origin::ResourceFile;
    bool savedToDisk_ = false;
    bool deleteDataFile_ = false;
    std::optional<_woxImgInfo> inputInfo_;

    tagSIZE size_;
    bool sizeIsFromImage_ = false;
    tagSIZE presentationSize_;
    uint8_t mappingOption_ = toNumber(woxMappingOption::ScaleToFit);
    uint8_t refCoordinateSystem_ = kNotGiven;
    uint16_t xContentOrientation_ = 0;
    uint16_t yContentOrientation_ = 0;
    uint16_t xContentOrigin_ = 0;
    uint16_t yContentOrigin_ = 0;
    _zul_object_offset_triplet_data objectOffset_;

    std::map<uint64_t, woxContainerImage> pages_;
    uint64_t currentPage_ = 0;
    woxContainerImage* output_ = nullptr;  ///< One of `pages_`.
    std::optional<woxContainerImage> trim_;
    std::vector<_woxRGBQuad> colorTable_;
    Transparency transparency_;

    uint64_t rasterizedPage_ = 0;  ///< The page, counted from 1, that `data_` holds in place of a PDF.
    int rasterBitsPerPixel_ = 0;
    std::string rasterFailure_;

    std::unique_ptr<woxImageHandle> handle_;
    std::optional<tagBITMAPINFOHEADER> bitmapHeader_;
    woxBytes dibBuffer_;
    bool redBlueSwapped_ = false;
};
