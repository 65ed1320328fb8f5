#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxGeometry.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libafp/General/Object.h"

class woxAFPColors;
class woxAFPResourceGroup;
class woxContainerObject;
class woxImageObject;
class woxIncludedRes;
class woxIni;
class woxLogStream;
class woxResPSEG;
struct _woxImgInfo;
struct woxAFPPageContext;

namespace wox {
class Image;
}

namespace wox::afp {
class ImImage;
class IOCAImage;
}  // namespace wox::afp

/// Writes the images and object containers of the pages of one AFP print file, and the page segments made of images.
///
/// An image that is not inline becomes a page segment of the resource group, kept for every later use of the same
/// image, where the compliance level and the settings allow one; any other is written onto the page: IM images as they
/// are, any other kind as an IOCA image of its output image data. An image of one pixel is a rule of its colour.
class woxAFPImageWriter {
public:
    woxAFPImageWriter(woxAFPPageContext& context, woxAFPColors& colors, woxAFPResourceGroup& resources);

    int writeImageObject(woxImageObject* image);
    void displayIOCAImage(woxImageObject* image);
    void displayRasterImage(woxImageObject* image);
    void displayDIBImage(woxImageObject* image);
    int writeIntContainerObject(woxContainerObject* container);
    int writeExtContainerObject(woxContainerObject* container);
    /// Whether the engine handles such an image itself; raises for a compression that it cannot write.
    static bool isProcessable(const _woxImgInfo* info);

    /// Makes a page segment of the images of an included one, for the transformation of page segment images.
    void createAndAddPageSegmentToResourceGroup(woxIncludedRes* resource);
    /// Writes the images of the segment onto the page, at `x`, `y` in page units, the segment's axes turned clockwise
    /// by `rotation`.
    int addPageSegmentObjectsToPage(woxResPSEG* segment, float x, float y, uint16_t rotation = 0);

private:
    wox::Ref<wox::afp::IOCAImage> createIOCAImage(woxImageObject* image, woxByteSpan data, bool scaleToPage);
    void describeObjectArea(wox::afp::IOCAImage& made, const woxImageObject& image, float scale) const;
    /// The image's size, brought to the page's resolution where the image is scaled to the page.
    std::pair<uint16_t, uint16_t> areaSizeOf(woxImageObject& image, bool scaleToPage) const;
    /// Describes the image data and gives the width written.
    int describeImageData(wox::afp::IOCAImage& made, woxImageObject& image) const;
    long bilevelColorOf(const woxImageObject& image) const;
    void logIOCAImage(woxImageObject& image, const wox::afp::IOCAImage& made, int width, _woxFloatPoint at,
                      int rotation);
    /// Places the IOCA image made of the image's output image data where the image is included.
    void addOutputImage(woxImageObject& image);
    wox::Ref<wox::afp::ImImage> createIMRasterImage(woxImageObject* image);
    wox::Ref<wox::afp::ImImage> createIMRasterImage2(woxImageObject* image);

    void logSkippedImage(woxImageObject& image);
    bool writeOnePixelAsRule(woxImageObject& image);
    void includeAsPageSegment(woxImageObject& image);
    void displayImageOfItsKind(woxImageObject& image);
    void writeImageAsLineObject(woxImageObject* image, unsigned long color);
    /// The colour of an image's one pixel, and whether it is a sample of a one-bit image that is not set, which only
    /// an image that paints its white draws.
    struct OnePixel {
        unsigned long color = 0;
        bool unset = false;
    };
    std::optional<OnePixel> onePixelOf(woxImageObject& image);
    bool hasImageTobeSkipped(const woxImageObject& image) const;
    /// Whether an image can be placed as a page segment of the resource group. The interchange set IS/2 has no Include
    /// Page Segment, and without a resource group the segment would exist nowhere: the include would place nothing.
    bool canIncludePageSegments() const;

    /// An image of a page segment: IM and GOCA images as IM images, any other as an IOCA image of its output image
    /// data.
    wox::Ref<wox::Image> imageOfSegment(woxImageObject& image, bool scaleToPage);
    int chkAndAddPageSegmentToResourceGroup(woxImageObject* image);
    /// Names the image's page segment by its cached file, else by the image's unique id.
    std::string nameSegmentOf(woxImageObject& image, const char* cached, bool detail);
    /// `fitted` gives the pixels the resolution that fills the image's size here, for a segment of another size.
    int addSegmentOfImage(woxImageObject& image, const std::string& segmentName, bool detail, bool fitted = false);
    /// The segment that shows the image at its size here: its own, made at its first size, or one more for each
    /// other size it is placed at, since an Include Page Segment cannot scale. Empty when it cannot be made.
    std::string segmentAtPlacedSize(woxImageObject& image, const std::string& own);
    /// The size of the image on the page, in page units.
    std::pair<long, long> placedSizeOf(const woxImageObject& image) const;
    /// Whether a page segment file shows its image at the size at which the image is placed.
    bool showsAtPlacedSize(const woxImageObject& image, const char* segmentFile) const;
    void reportObjectsLeftOutOfSegment(const char* name, int count);

    /// What the image log tells of an image as written.
    struct OutputImageLog {
        float width = 0, height = 0, areaWidth = 0, areaHeight = 0, x = 0, y = 0;
        uint8_t mappingOption = 0;
        const _woxImgInfo* info = nullptr;
        const char* compression = "";
        int bitsPerPixel = 1;
        int rotation = 0;
    };
    void logImageDetails(const woxImageObject& image, const _woxImgInfo* input, const char* inputType,
                         const OutputImageLog& output);
    void logIMImage(const woxImageObject& image, const char* inputType, const wox::afp::ImImage& made);

    woxAFPPageContext& context_;
    woxAFPColors& colors_;
    woxAFPResourceGroup& resources_;
    woxIni& ini_;
    woxLogStream& log_;
};
