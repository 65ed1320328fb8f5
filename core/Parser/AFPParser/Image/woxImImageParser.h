#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Image/woxCell.h"
#include "core/Parser/AFPParser/Image/woxImageDataSpool.h"
#include "core/Parser/AFPParser/woxAFPParser.h"

class woxByteReader;
class woxImageObject;

/// Reads one IM image object, from Begin IM Image to End IM Image, into a `woxImageObject` with one `woxCell` for
/// each image cell. An image without cell positions becomes one cell of the whole image.
///
/// The caller makes the begin field current by handing it to `parse`, and takes the image over. The page parser
/// gives the parser the page's presentation default colour first, which an image of the default colour takes.
class woxImImageParser : public woxAFPParser {
public:
    explicit woxImImageParser(const woxIni& settings);
    ~woxImImageParser() override;

    Type getType() const override { return Type::ImImage; }
    int getLevelToShift() const override { return level_; }

    /// Reads from the begin field through the end field into a list that holds the one image and owns it.
    /// Never null; the caller takes the images out (`takeImages`).
    std::unique_ptr<woxLinkedList<woxImageObject>> parse(woxStructuredField* beginImage);

    /// Empties a list that `parse` returned, handing over its images in order.
    static std::vector<std::unique_ptr<woxImageObject>> takeImages(woxLinkedList<woxImageObject>& images);

    void setPageResolution(uint16_t resolution) { pageResolution_ = resolution; }
    uint16_t getPageResolution() const { return pageResolution_; }

private:
    void initialize();
    void readField(woxStructuredField& field);
    void beginImImageObject();
    void endImImageObject();
    void ImImageObjectControl();
    void ImImageObjectDescriptor();
    void checkIODReservedBytes(woxByteReader& data) const;
    /// The image's colour, or the one in force where it names the default.
    void applyImageColor();
    void ImImageObjectPosition();
    void ImImageObjectData();
    /// Completes the pending cell with the data of its raster fields.
    void addCellToImage();
    /// Appends a non-null image to the list, warns of a null one, and destroys the image when there is no list.
    static void addImage(std::unique_ptr<woxImageObject> image, woxLinkedList<woxImageObject>* list);
    /// The place in the input of the reader's next byte, for warnings.
    uint64_t offsetOf(const woxByteReader& data) const;

    static void logOrientationStr(uint16_t orientation);
    static void logMappingString(uint16_t mapping);

    woxImageDataSpool data_;
    unsigned long imageColor_ = 8;
    float xOrigin_ = 0;
    float yOrigin_ = 0;
    woxCell cell_;
    std::unique_ptr<woxImageObject> image_;
    uint16_t pageResolution_ = 0;
    bool cellPending_ = false;
};
