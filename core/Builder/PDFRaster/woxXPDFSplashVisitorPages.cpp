#include <splash/SplashBitmap.h>

#include <cstring>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLinkedList.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Composite/woxImagePassThrough.h"
#include "core/Builder/PDFRaster/woxXPDFSplashRendering.h"
#include "core/Builder/PDFRaster/woxXPDFSplashVisitor.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxSplashOutputDev.h"
#include "deplibs/wox/common/woxAllocation.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxText.h"

using namespace pdfraster;

namespace {

using PageBMPType = woxXPDFSplashVisitor::PageBMPType;

/// Gives the image the resolution of its pixels, so that it covers the page. Only a DIB has its resolution in a
/// header of ours; the bytes of any other kind of image stay as they are.
void setImageResolution(woxImageObject& image, int dpi) {
    const woxByteSpan buffer = image.getImageBuffer();
    if (image.getImageType() == WOXIMG_IMGTYPE::Dib && buffer.size() >= sizeof(tagBITMAPINFOHEADER)) {
        tagBITMAPINFOHEADER header;
        std::memcpy(&header, buffer.data(), sizeof header);
        header.biXPelsPerMeter = header.biYPelsPerMeter = static_cast<int32_t>(woxUtils::round(dpi / 0.0254));
        woxBytes changed(buffer.begin(), buffer.end());
        std::memcpy(changed.data(), &header, sizeof header);
        image.setImageBuffer(std::move(changed));
    }
    const auto units = static_cast<uint16_t>(10 * dpi);
    image.setXUnitBase(0);
    image.setYUnitBase(0);
    image.setXUnit(units);
    image.setYUnit(units);
    image.setSizeType(2);
    image.setUnitBase(0);
    image.setXResol(units);
    image.setYResol(units);
    image.setUnitsPerInch(static_cast<uint16_t>(dpi));
    image.setXUnitsPerInch(static_cast<uint16_t>(dpi));
    image.setYUnitsPerInch(static_cast<uint16_t>(dpi));
}

}  // namespace

woxImageObject* woxXPDFSplashVisitor::takeSinglePageImage(woxPage* page) {
    auto* pdfPage = dynamic_cast<woxPDFPage*>(page);
    if (!pdfPage || pdfPage->assertToBeRasterized()) return nullptr;
    const woxMedia::ObjectList* objects = page->getMedia().getObjectList();
    const woxNode<woxGraphicObject>* first = objects ? objects->getFirst() : nullptr;
    woxGraphicObject* object = first ? first->getInfo() : nullptr;
    if (object && object->getType() == GraphObjectType::Reference) {
        object = static_cast<woxReferenceObject*>(object)->getObject();
    }
    if (!object || object->getType() != GraphObjectType::Image) return nullptr;
    return static_cast<woxImageObject*>(object);
}

woxXPDFSplashVisitor::PageBMPType woxXPDFSplashVisitor::choosePageBMPType(woxPage* page,
                                                                          const _woxImgInfo* singleImage) const {
    const woxIni& ini = *ini_;
    PageBMPType kind = ini.isColor() ? PageBMPType::Colour : PageBMPType::Grey;
    const bool lzwTIFF =
        ini.getOutputFormat() == OutputFormat::TIFF && ini.getFormatType() == WOXIMG_ENCODETYPE::TiffLzw;
    if (!lzwTIFF && singleImage && singleImage->bitsPerPixel == 1) kind = PageBMPType::Monochrome;
    if (kind != PageBMPType::Monochrome && ini.isCustomer("MonoPDFRenderer")) kind = PageBMPType::Monochrome;
    if (kind != PageBMPType::Monochrome && ini.getFormatType() == woxIni::kFormatTypeBW) {
        kind = ini.isCustomer("UseXPDFDither") ? PageBMPType::Monochrome : PageBMPType::Grey;
    }
    // A page that becomes bilevel by a dither is drawn bilevel: shapes and glyphs get sharp edges instead of grey
    // ones that a dither breaks up, and the library's screen shades the greys.
    const bool dither = ini.isBWSamplerDither() || page->getThresholdLevel() == woxPage::kThresholdDither ||
                        dithersToBlackAndWhite(page);
    if (kind != PageBMPType::Monochrome && dither) kind = PageBMPType::Monochrome;
    if (kind == PageBMPType::Monochrome && pdfraster::drawsThroughSoftMasks(page)) kind = PageBMPType::Grey;
    if (page->getThreshold() && kind != PageBMPType::Monochrome) kind = PageBMPType::Colour;
    return kind;
}

std::unique_ptr<woxVisitor::ObjectList> woxXPDFSplashVisitor::processAndFetchPageAsImage(woxPage* page,
                                                                                         bool renderAlways) {
    if (!page) return nullptr;
    woxMedia& media = page->getMedia();
    woxImageObject* single = takeSinglePageImage(page);
    _woxImgInfo* singleInfo = single ? single->getIPImgInfo() : nullptr;

    if (!renderAlways && single) {
        int dpi = resolution;
        if (singleInfo) {
            dpi = pageImageResolution(*singleInfo, media);
            singleInfo->xResolution = singleInfo->yResolution = dpi;
        }
        if (dpi == resolution) {
            setImageResolution(*single, dpi);
            auto borrowed = allocateOrThrow<ObjectList>("Unable to allocate page image block", false);
            logLine(LogFlag::General,
                    "PDF page has only one 1 bpp image of page size, so using the image as page content and skipping "
                    "PDF page rasterization");
            borrowed->add(single);
            return borrowed;
        }
    }

    const PageBMPType kind = choosePageBMPType(page, singleInfo);
    const std::string failure = formatText(
        "\nError while creating image for PDF input Page Id \"%d\" using SplashOutput Device", page->getParseId());
    return withUnknownFailureAs(
        failure, "woxXPDFSplashVisitor::processAndFetchPageAsImage()", [&]() -> std::unique_ptr<ObjectList> {
            const ErrorHandlerScope handler;
            woxSplashOutputDev* device = createSplashOutputDevice(page, kind);
            if (!device) return nullptr;
            device->setSolidText(dithersToBlackAndWhite(page));
            // A threshold makes the grey edge of an anti-aliased hairline white, and the whole line with it.
            const int threshold = page->getThresholdLevel();
            device->setVectorAntialias(!page->getThreshold() || threshold < 1 || threshold > kAdaptiveThreshold);
            const bool scaled = ini_->getScaleToSize() != nullptr;
            const _woxFloatPoint end{static_cast<float>(media.getWidth()), static_cast<float>(media.getHeight())};
            const woxSplashPageBitmap bitmap = viewBitmap(
                device, scaled ? renderPage(page, device, 1) : createSplashBMP(page, device, {0, 0}, end, 1));
            if (!bitmap.data) return nullptr;

            // A scaled page is the whole bitmap; an unscaled one is the page's area, which is the same pixels.
            _RBBox region;
            region.bbox = _BBox{{0, 0}, end};
            std::unique_ptr<woxImageObject> image =
                scaled ? createImageFromWholeBMP(page, bitmap)
                       : createImageFromPageBMP(page, bitmap, {0, 0}, &region, 1, false, woxColorSpace::RGB, 0);
            if (!image) return nullptr;
            auto images = allocateOrThrow<ObjectList>("Unable to allocate page image block", true);
            images->add(image.release());
            return images;
        });
}
