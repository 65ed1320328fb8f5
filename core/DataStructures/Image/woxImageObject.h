#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "core/Base/woxFormats.h"
#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Image/woxCell.h"
#include "core/DataStructures/Image/woxImageData.h"
#include "core/DataStructures/Image/woxImageHandle.h"
#include "core/DataStructures/Image/woxImageSegment.h"
#include "core/DataStructures/Image/woxMappingOption.h"
#include "core/DataStructures/Image/woxTrimCell.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"

class woxImgProcessor;
class woxIni;
class woxMedia;

/// A raster image on a page: an IM image made of cells, an image of a graphics object, IOCA data, or what the raster
/// and PDF inputs deliver.
///
/// A parser gives it the settings when it makes it, then the input data and its description. The output that writes it
/// first asks for one of the `createOPImageFor...` preparations, which stores the *output image* in the object for all
/// later uses.
///
/// The object owns everything that it hands out. Buffers are moved in; descriptions, texts and the colour table are
/// copied in, and null clears them. Pixel rows are whole bytes, top row first, red before green and blue.
/// A failure of the image library is raised as E013 unless an operation says otherwise.
class woxImageObject : public woxGraphicObject {
public:
    enum class MaskType : int { None = 0, Soft = 1, ColorKey = 2 };
    using FunctionSet = zioca::FunctionSet;

    static constexpr uint8_t kNoRefCoordinateSystem = 0xFF;
    static constexpr int kNoObjectId = -1;

    /// The settings outlive the image; its preparations read them.
    explicit woxImageObject(const woxIni& settings);
    woxImageObject(const woxImageObject&) = delete;
    woxImageObject& operator=(const woxImageObject&) = delete;
    ~woxImageObject() override;

    void write(woxVisitor* visitor) override;
    /// Settles the full size and merges the cells.
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;
    void findBBox() override;
    GraphObjectType getType() const override { return GraphObjectType::Image; }
    const woxIni& settings() const { return settings_; }

    enum SaveResult : int { kSaved = 0, kNoFileName = -1, kNotEncoded = -3 };
    /// `format` is such as "png", which null stands for, or "tiff:lzw". A relative name lies in the output directory.
    /// Gives a `SaveResult`; an IM image without data raises E045.
    int saveAs(const char* fileName, const char* format, const _FormatParameters* parameters) override;
    /// Why the last save could not encode the image; null after a save that did.
    const char* getSaveFailure() const { return saveFailure_.get(); }

    // ---- Kind and names

    WOXIMG_IMGTYPE getImageType() const { return imageType_; }
    void setImageType(WOXIMG_IMGTYPE type) { imageType_ = type; }
    bool isPtocaImage() const { return imageType_ == WOXIMG_IMGTYPE::Im; }
    bool isGocaImage() const { return imageType_ == WOXIMG_IMGTYPE::Goca; }
    bool isJPEGImage() const { return imageType_ == WOXIMG_IMGTYPE::Jpeg; }
    bool isTIFFImage() const { return imageType_ == WOXIMG_IMGTYPE::Tiff; }
    bool isIocaImage() const { return imageType_ == WOXIMG_IMGTYPE::Ioca; }
    bool isDIBImage() const { return imageType_ == WOXIMG_IMGTYPE::Dib; }
    /// The bits per pixel that a page needs to show the image.
    int getColorDepth();

    const char* getImgName() const { return name_.get(); }
    void setImgName(const char* name) { name_ = name; }
    /// From a Fully Qualified Name triplet.
    const char* getActualImgName() const { return actualName_.get(); }
    void setActualImgName(const char* name) { actualName_ = name; }
    /// The name under which all uses share one output image.
    const char* getUniqueImgName() const { return uniqueName_.get(); }
    void setUniqueImgName(const char* name) { uniqueName_ = name; }
    /// False for an image of a resource, and for one that several pages share.
    bool isInline() const { return inline_; }
    void setInline(bool isInline) { inline_ = isInline; }
    /// Whether it is a rendered part of a page.
    bool isRasterizedBlock() const { return rasterizedBlock_; }
    void setRasterizedBlock(bool rasterized) { rasterizedBlock_ = rasterized; }

    // ---- Geometry, in the object's units

    tagSIZE getSize() const { return size_; }
    void setSize(tagSIZE size) { size_ = size; }
    void setSize(long width, long height) { size_ = {width, height}; }
    /// The size, or the extent of the cells where they reach further.
    tagSIZE getFullImageSize() const { return fullSize_; }
    long getFullImageWidth() const { return fullSize_.cx; }
    long getFullImageHeight() const { return fullSize_.cy; }
    void setFullImageSize(tagSIZE size) { fullSize_ = size; }
    /// Ignores a value that is smaller than that of the size.
    void setFullImageSize(long width, long height);
    void setFullImageWidth(long width) { fullSize_.cx = width; }
    void setFullImageHeight(long height) { fullSize_.cy = height; }

    /// Each sets the native position: for an image of the page itself, for one that a resource holds, and for the
    /// last step from a resource to its page. The second goes on through the including overlays to the page.
    void positionInPage(const woxCoordinateSystem& coordinates);
    void positionInPage(woxRes* holder, woxRes* including);
    void positionInPage(woxMedia* page, woxRes* holder);

    /// The pixels of a position-and-trim image that lie inside its area; (0, 0) when nothing is cut off.
    tagSIZE getTrimSize();
    /// Whether such an image has no pixel inside its area. It is not written then.
    bool isTrimmedAway();
    /// Cuts uncompressed output rows of a position-and-trim image down to the pixels inside its area.
    void trimRowsToArea();

    // ---- The object area of an AFP image

    uint8_t getDescriptorPosition() const { return descriptorPosition_; }
    void setDescriptorPosition(uint8_t id) { descriptorPosition_ = id; }
    uint8_t getOAPosID() const { return areaPositionId_; }
    void setOAPosID(uint8_t id) { areaPositionId_ = id; }
    uint8_t getSizeType() const { return sizeType_; }
    void setSizeType(uint8_t type) { sizeType_ = type; }
    uint8_t getRefCoordinateSystem() const { return refCoordinateSystem_; }
    void setRefCoordinateSystem(uint8_t system) { refCoordinateSystem_ = system; }
    woxMappingOption getMappingOption() const { return mappingOption_; }
    void setMappingOption(woxMappingOption option) { mappingOption_ = option; }
    /// Origin and rotation of the content in the area.
    int16_t getXocaOset() const { return xContentOffset_; }
    void setXocaOset(int16_t offset) { xContentOffset_ = offset; }
    int16_t getYocaOset() const { return yContentOffset_; }
    void setYocaOset(int16_t offset) { yContentOffset_ = offset; }
    uint16_t getXocaOrent() const { return xContentRotation_; }
    void setXocaOrent(uint16_t rotation) { xContentRotation_ = rotation; }
    uint16_t getYocaOrent() const { return yContentRotation_; }
    void setYocaOrent(uint16_t rotation) { yContentRotation_ = rotation; }

    // ---- The Image Data Descriptor

    /// The resolutions count image points in ten inches for the unit base 0, and in ten centimetres for 1.
    uint8_t getUnitBase() const { return unitBase_; }
    void setUnitBase(uint8_t base) { unitBase_ = base; }
    uint16_t getXResol() const { return xResolution_; }
    void setXResol(uint16_t points) { xResolution_ = points; }
    uint16_t getYResol() const { return yResolution_; }
    void setYResol(uint16_t points) { yResolution_ = points; }
    uint16_t getXSize() const { return xSize_; }
    void setXSize(uint16_t points) { xSize_ = points; }
    uint16_t getYSize() const { return ySize_; }
    void setYSize(uint16_t points) { ySize_ = points; }
    FunctionSet getIOCA_FCNSET() const { return functionSet_; }
    void setIOCA_FCNSET(FunctionSet functionSet) { functionSet_ = functionSet; }
    /// Whether the descriptor gave a bilevel image its colour.
    bool getIDDFunctinSet() const { return hasDescriptorColor_; }
    void setIDDFunctinSet(bool given) { hasDescriptorColor_ = given; }

    // ---- The input

    /// Encoded data, a bitmap's whole block, or the merged cells.
    woxByteSpan getImageBuffer() const { return input_.bytes; }
    size_t getImageDataLength() const { return input_.bytes.size(); }
    void setData(woxBytes data) { input_.bytes = std::move(data); }
    void setImageBuffer(woxBytes data) { setData(std::move(data)); }
    /// The image buffer, which the image no longer holds.
    woxBytes takeImageBuffer() { return std::exchange(input_.bytes, {}); }
    void setImageData(woxByteSpan data) { setData(woxBytes(data.begin(), data.end())); }
    /// The image buffer, or the filled cell of a simple IM image.
    woxByteSpan getInputImageBuffer() const;

    /// That of an IOCA or DIB image is read from the data when it is first asked for. May be null.
    _woxImgInfo* getIPImgInfo();
    void setIPImgInfo(const _woxImgInfo* info) { input_.info.setNormalized(info); }
    /// That of the input, until a preparation stores that of the output image.
    woxImgPaletteSpan getColorTable() const { return outputColorTable_ ? *outputColorTable_ : colorTable_; }
    int getColorTableSize() const { return static_cast<int>(getColorTable().size()); }
    void setColorTable(woxImgPaletteSpan colors);
    WOXIMG_PHOTOMETRIC getPhotometric() const { return photometric_; }
    void setPhotometric(WOXIMG_PHOTOMETRIC photometric) { photometric_ = photometric; }
    woxImgFlip getFlip() const { return flip_; }
    void setFlip(woxImgFlip flip) { flip_ = flip; }
    /// Whether a reader may smooth the samples where it enlarges them, as a PDF asks with /Interpolate.
    bool isInterpolated() const { return interpolated_; }
    void setInterpolated(bool interpolated) { interpolated_ = interpolated; }
    bool isTiled() const { return tiled_; }
    void setTiled(bool tiled) { tiled_ = tiled; }
    /// Known once the input's description has been read.
    int getTileCount() const { return tileCount_; }
    void setTileCount(int count) { tileCount_ = count; }
    /// The pixels that `cropImage` cuts off.
    int getLeftTrim() const { return leftTrim_; }
    void setLeftTrim(int pixels) { leftTrim_ = pixels; }
    int getTopTrim() const { return topTrim_; }
    void setTopTrim(int pixels) { topTrim_ = pixels; }
    const char* getInputCompression() const { return inputCompression_.get(); }
    void setInputCompression(const char* name) { inputCompression_ = name; }

    /// The width that the compressed data of a segment, counted from 1, really has; 0 when there is no such segment.
    int getWidthFromData(int segment) const;
    /// As `woxImgProcessor::getUniqueColorsCount`.
    int getUniqueColorsCount(int maxColors) const;

    /// The stream as a PDF input held it, for outputs that can copy it.
    woxByteSpan getCompressedData() const { return compressed_.bytes; }
    size_t getCompressedDataLen() const { return compressed_.bytes.size(); }
    void setCompressedData(woxBytes data) { compressed_.bytes = std::move(data); }
    _woxImgInfo* getCompressedDataInfo() const { return compressed_.info.get(); }
    void setCompressedDataInfo(const _woxImgInfo* info) { compressed_.info.setNormalized(info); }
    /// Whether that stream is what the output would encode. JPEG data must be grey unless `anyDepth` is set.
    bool isPassable(OutputFormat outputFormat, WOXIMG_ENCODETYPE type, bool anyDepth) const;

    // ---- Transparency

    /// Whether the image is itself a stencil.
    bool isMask() const { return isMask_; }
    void setMask(bool isMask) { isMask_ = isMask; }
    /// Whether the white of a one-bit image is paint that covers what lies beneath, as in an image of a PDF, rather
    /// than the clear background of a bilevel picture.
    bool paintsWhite() const { return paintsWhite_; }
    void setPaintsWhite(bool paints) { paintsWhite_ = paints; }
    MaskType getMaskType() const { return maskType_; }
    void setMaskType(MaskType type) { maskType_ = type; }
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool transparent) { transparent_ = transparent; }
    WOXIMG_TRANSPARENCY_TYPE getTransparencyType() const { return transparencyType_; }
    void setTransparencyType(WOXIMG_TRANSPARENCY_TYPE type) { transparencyType_ = type; }
    _woxRGBQuad getTransparentColor() const { return transparentColor_; }
    void setTransparentColor(_woxRGBQuad color) { transparentColor_ = color; }
    /// -1 for none.
    long getTransparentIndex() const { return transparentIndex_; }
    void setTransparentIndex(long index) { transparentIndex_ = index; }

    /// The rows of the transparency mask.
    woxByteSpan getMaskBuffer() const { return mask_.bytes; }
    size_t getMaskLength() const { return mask_.bytes.size(); }
    void setMaskBuffer(woxBytes rows) { mask_.bytes = std::move(rows); }
    _woxImgInfo* getMaskInfo() const { return mask_.info.get(); }
    void setMaskInfo(const _woxImgInfo* info) { mask_.info.set(info); }

    // ---- Identity

    /// The number that a PDF input gave the image.
    int getObjectId() const { return objectId_; }
    void setObjectId(int id) { objectId_ = id; }
    const char* getMD5Id() const { return md5Id_.get(); }
    void setMD5Id(const char* id) { md5Id_ = id; }
    /// Digests the compressed data, else the image buffer, and does nothing without either. An image of a PDF input
    /// gets another digest for each flip, rotation and stencil colour.
    void generateMD5Id();
    const char* getUniqueId() const { return uniqueId_.get(); }
    void setUniqueId(const char* id) { uniqueId_ = id; }
    /// From the MD5 id, else the object id, else the unique name. No two digests of a run get the same.
    const char* generateUniqueId();

    // ---- The cells of an IM image

    uint16_t getXmap() const { return xMap_; }
    void setXmap(uint16_t mapping) { xMap_ = mapping; }
    uint16_t getYmap() const { return yMap_; }
    void setYmap(uint16_t mapping) { yMap_ = mapping; }
    /// The default size of a cell.
    uint16_t getXCSizeD() const { return defaultCellWidth_; }
    void setXCSizeD(uint16_t width) { defaultCellWidth_ = width; }
    uint16_t getYCSizeD() const { return defaultCellHeight_; }
    void setYCSizeD(uint16_t height) { defaultCellHeight_ = height; }
    /// The page's resolution over the image's.
    uint16_t getScaleFactor() const { return scaleFactor_; }
    void setScaleFactor(uint16_t factor) { scaleFactor_ = factor; }
    bool isCelled() const { return celled_; }
    void setCelled(bool celled) { celled_ = celled; }
    /// A simple image has one cell, and nothing to merge.
    bool isSimpleImage() const { return simple_; }
    void setSimpleImage(bool simple) { simple_ = simple; }
    bool isCellsProcessed() const { return cellsProcessed_; }
    void setCellsProcessed(bool processed) { cellsProcessed_ = processed; }

    /// Gives the cell the image's units and scale factor.
    void addCell(std::unique_ptr<woxCell> cell);
    int getCellCount() const { return cells_ ? cells_->getCount() : 0; }
    void removeAllCells();
    /// Null until the first cell is added. A list that is handed over must own its cells.
    woxLinkedList<woxCell>* getCellList() const { return cells_.get(); }
    void setCellList(std::unique_ptr<woxLinkedList<woxCell>> cells) { cells_ = std::move(cells); }

    /// Finds the full size, fills the cells that will not be merged, and suppresses an image that covers nothing.
    void processCells();
    /// Makes the image buffer a raster of the full size with all the cells in it, later ones on top.
    void mergeCells();
    /// Makes it a blank raster of the full size, and gives its length.
    size_t createImageBuffer();
    /// Copies the top left of a cell into that raster. -1 stands for the cell's own position, 0 for its own size.
    void copyCellToImg(const woxCell& cell, long x = -1, long y = -1, long width = 0, long height = 0);
    void copyCellTiledToImg(const woxCell& cell);
    /// Fills the raster from the first cell, whose rows have the full width.
    void byteAlignImageBuffer();
    uint8_t getCellImageByte(const woxCell& cell, int row, int bitOffset, int rowBits) const;

    // ---- Preparations. Each does its work once, and raises E016, E018, E019 or E045 for what it cannot handle.
    // The output description says what came of it.

    /// By fixed rules for each compression. The result is a list of segments for a tiled IOCA image, the trim image
    /// where position and trim cuts something off, rows and trim cells for replicate and trim, and else the output
    /// buffer or band data.
    void createOPImageForPDF();
    /// The same with the smallest of several encodings.
    void createOPImageForPDFWithBestCompression();
    /// IOCA data without structured fields. Also sets the function set.
    void createOPImageForAFP();
    /// Uncompressed rows, for a raster engine to draw.
    void createOPImageForTIFF();
    /// Whether the raster format needs a bitmap of more than one bit per pixel dithered.
    bool hasToDither(int bitsPerPixel) const;

    woxByteSpan getOPImageBuffer() const { return output_.bytes; }
    size_t getOPImageLength() const { return output_.bytes.size(); }
    void setOPImageBuffer(woxBytes data) { output_.bytes = std::move(data); }
    woxBytes takeOPImageBuffer() { return std::exchange(output_.bytes, {}); }
    _woxImgInfo* getOPImgInfo() const { return output_.info.get(); }
    void setOPImgInfo(const _woxImgInfo* info) { output_.info.setNormalized(info); }
    _woxImgBandData* getImgBandData() const { return bands_.get(); }
    void setImgBandData(std::unique_ptr<_woxImgBandData> bands) { bands_ = std::move(bands); }
    /// Leaves the input its own table.
    void setOPColorTable(woxImgPaletteSpan colors) { outputColorTable_ = woxImgPalette(colors.begin(), colors.end()); }
    /// Null unless the image is tiled.
    woxLinkedList<woxImageSegment>* getOPImageSegmentList() const { return segments_.get(); }

    woxByteSpan getTrimImageBuffer() const { return trim_.bytes; }
    size_t getTrimImageLength() const { return trim_.bytes.size(); }
    void setTrimImageBuffer(woxBytes data) { trim_.bytes = std::move(data); }
    _woxImgInfo* getTrimImgInfo() const { return trim_.info.get(); }
    void setTrimImgInfo(const _woxImgInfo* info) { trim_.info.set(info); }
    woxByteSpan getTrimMaskBuffer() const { return trimMask_.bytes; }
    size_t getTrimMaskLen() const { return trimMask_.bytes.size(); }
    void setTrimMaskBuffer(woxBytes rows) { trimMask_.bytes = std::move(rows); }
    _woxImgInfo* getTrimMaskInfo() const { return trimMask_.info.get(); }
    void setTrimMaskInfo(const _woxImgInfo* info) { trimMask_.info.set(info); }

    /// For the right edge, the bottom edge and the corner; null where whole tiles fill the area.
    _TrimCelltag* getHTrimCell() const { return hTrimCell_.get(); }
    _TrimCelltag* getVTrimCell() const { return vTrimCell_.get(); }
    _TrimCelltag* getCTrimCell() const { return cTrimCell_.get(); }
    static int getTrimCellWidth(const _TrimCelltag* cell) { return cell->width; }
    static int getTrimCellHeight(const _TrimCelltag* cell) { return cell->height; }
    static woxByteSpan getTrimCellData(const _TrimCelltag* cell) { return cell->data; }
    static size_t getTrimCellDataLen(const _TrimCelltag* cell) { return cell->data.size(); }
    static const char* getTrimCellUniqueName(const _TrimCelltag* cell) { return cell->uniqueName.c_str(); }

    woxImageHandle* getHandle() const { return handle_.get(); }
    void setHandle(std::unique_ptr<woxImageHandle> handle) { handle_ = std::move(handle); }

    // ---- Steps of the preparations. These pass a `woxImgException*` on.

    /// Opens the input, down-sampled and reduced in depth where the configuration asks. The processor reads from this
    /// object, and must be gone before the next is made.
    std::unique_ptr<woxImgProcessor> getImgProcessor();
    /// Gives a description without resolution that of the Image Data Descriptor, or without one there, the units of
    /// the object's area.
    void applyResolutionFallback(_woxImgInfo& info) const;
    /// Makes the description of the processor's current segment that of the input, and the start of the output's.
    void adoptDescription(woxImgProcessor& processor);
    /// "IOCA", "DIB" or nothing, for messages.
    const char* getKindName() const;
    /// Whether it came as a raster file or a bitmap, and so brings its own colours.
    bool isFileImage() const;
    /// Raises E018 or E019.
    void chkHandled(const _woxImgInfo& info) const;
    /// Stores the rows of the processor's mask, if it has one.
    void decompressMask(woxImgProcessor& processor);
    /// Makes the decoded rows the output image, with their palette and mask.
    void storeDecodedRows(woxImgProcessor& processor);
    /// Appends a segment of the present descriptions and colour table. It takes the band data over.
    woxImageSegment* addAndRetOPImageSegment(int number, woxBytes data);

    enum class TrimResult : int { NothingToTrim = 0, AlreadyMade = 1, Made = 2 };
    /// Cuts the output image to the trim size. Unless that is rows already, the input is decoded first: by the
    /// processor, or by a new one for null.
    TrimResult chkAndCreateTrimImage(woxImgProcessor* processor, bool compress);
    /// These two need an uncompressed output image.
    void checkAndCreateTrimCells();
    std::unique_ptr<_TrimCelltag> createTrimCell(int width, int height) const;

    // ---- Transforms of the data that is passed, which may give null. The last two change the object's size.

    /// To the size on the page.
    woxImgDIBPtr resizeImage(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette) const;
    woxImgDIBPtr cropImage(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette);
    /// By the I-axis rotation.
    woxImgDIBPtr rotateImage(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette);

private:
    bool isRasterOfCells() const { return isPtocaImage() || isGocaImage(); }
    const char* skipMessage() const;

    _woxFloatPoint positionInHolder(woxRes& holder, woxRes* including) const;
    _woxFloatPoint positionInOverlay(woxRes& overlay, woxRes* including) const;
    _woxFloatPoint placedBySegment(_woxFloatPoint position, const woxRes& segment, uint16_t resolution) const;

    void copyRowsToImg(woxByteSpan rows, tagSIZE size, long rowBits, long rowCount, long x, long y);
    void warnIfDataEndsBefore(const woxCell& cell, int64_t bitCount) const;

    std::unique_ptr<woxImgProcessor> openInput() const;
    std::unique_ptr<woxImgProcessor> openForTransform(const _woxImgInfo& info, woxByteSpan data,
                                                      woxImgPaletteSpan palette) const;
    woxImgDIBPtr reduceDepth(woxImgProcessor& processor) const;
    void useUnitsAsMissingResolution(woxImgProcessor& processor) const;
    void setUpForSaving(woxImgProcessor& processor, WOXIMG_ENCODETYPE type) const;
    /// The decoded picture as the page shows it: that of a position-and-trim image cut down to its area, a bilevel one
    /// in its ink. Null when the decoded picture shows as it is.
    woxImgDIBPtr shownForSaving(woxImgProcessor& processor);
    /// A copy of a large picture with no more pixels than its place on the page shows, with a warning; null when it
    /// is saved with all of them.
    woxImgDIBPtr reducedForSaving(woxImgProcessor& processor);

    void prepareForPDF(void (*prepare)(woxImageObject&), bool compressesTrim);
    woxImageData cutMask(tagSIZE imagePixels) const;
    void compressTrimImage();
    void storeRasterRows(const _woxImgDIB& bitmap);

    const woxIni& settings_;
    WOXIMG_IMGTYPE imageType_ = WOXIMG_IMGTYPE::Im;
    woxNullableText name_;
    woxNullableText actualName_;
    woxNullableText uniqueName_;
    woxNullableText md5Id_;
    woxNullableText uniqueId_;
    int objectId_ = kNoObjectId;
    bool inline_ = true;
    bool rasterizedBlock_ = false;

    tagSIZE size_;
    tagSIZE fullSize_;
    uint8_t descriptorPosition_ = 0;
    uint8_t areaPositionId_ = 0;
    uint8_t sizeType_ = 0;
    uint8_t refCoordinateSystem_ = kNoRefCoordinateSystem;
    woxMappingOption mappingOption_ = woxMappingOption::ScaleToFit;
    int16_t xContentOffset_ = 0;
    int16_t yContentOffset_ = 0;
    uint16_t xContentRotation_ = 0;
    uint16_t yContentRotation_ = 0;

    uint8_t unitBase_ = 0;
    uint16_t xResolution_ = 0;
    uint16_t yResolution_ = 0;
    uint16_t xSize_ = 0;
    uint16_t ySize_ = 0;
    FunctionSet functionSet_ = FunctionSet::NotGiven;
    bool hasDescriptorColor_ = false;

    woxImageData input_;
    /// What the image library said of the input data that it could not describe.
    woxNullableText undescribable_;
    woxNullableText saveFailure_;
    woxImageData compressed_;
    woxNullableText inputCompression_;
    woxImgPalette colorTable_;
    WOXIMG_PHOTOMETRIC photometric_ = WOXIMG_PHOTOMETRIC::WhiteIsZero;
    woxImgFlip flip_ = woxImgFlip::None;
    bool interpolated_ = false;
    int tileCount_ = 0;
    int leftTrim_ = 0;
    int topTrim_ = 0;
    bool tiled_ = false;

    woxImageData mask_;
    MaskType maskType_ = MaskType::None;
    WOXIMG_TRANSPARENCY_TYPE transparencyType_ = WOXIMG_TRANSPARENCY_TYPE::None;
    _woxRGBQuad transparentColor_;
    long transparentIndex_ = -1;
    bool transparent_ = false;
    bool isMask_ = false;
    bool paintsWhite_ = false;

    std::unique_ptr<woxLinkedList<woxCell>> cells_;
    uint16_t xMap_ = 0;
    uint16_t yMap_ = 0;
    uint16_t defaultCellWidth_ = 0;
    uint16_t defaultCellHeight_ = 0;
    uint16_t scaleFactor_ = 1;
    bool celled_ = false;
    bool simple_ = true;
    bool cellsProcessed_ = false;

    woxImageData output_;
    std::unique_ptr<_woxImgBandData> bands_;
    std::unique_ptr<woxLinkedList<woxImageSegment>> segments_;
    std::optional<woxImgPalette> outputColorTable_;
    woxImageData trim_;
    tagSIZE trimmedTo_;
    woxImageData trimMask_;
    std::unique_ptr<_TrimCelltag> hTrimCell_;
    std::unique_ptr<_TrimCelltag> vTrimCell_;
    std::unique_ptr<_TrimCelltag> cTrimCell_;
    std::unique_ptr<woxImageHandle> handle_;
    woxImgDIBPtr downSampled_;
    woxImgDIBPtr reducedDepth_;
};
