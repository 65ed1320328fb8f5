#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Builder/woxPassiveVisitor.h"
#include "core/DataStructures/Document/woxRasterBlock.h"
#include "deplibs/wox/common/woxBytes.h"

class PDFDoc;
class SplashBitmap;
class woxSplashOutputDev;

/// The pixels of a rendered page or slice: rows top-down, unpadded, white paper. A set bit is white in a monochrome
/// bitmap, 0 is black in a grey one, and a colour pixel is three bytes R, G, B. The device keeps the pixels, and
/// they last until it renders again: so each page is drawn into the memory of the last.
struct woxSplashPageBitmap {
    int width = 0;
    int height = 0;
    int rowSize = 0;
    /// 1, 8 or 24.
    int bitsPerPixel = 0;
    const uint8_t* data = nullptr;

    woxByteSpan row(int y) const {
        return {data + static_cast<size_t>(y) * static_cast<size_t>(rowSize), static_cast<size_t>(rowSize)};
    }
};

/// The raster engine for PDF input. It draws no page object itself: every PDF page keeps its PDF document, and this
/// visitor renders the page, or rectangles of it, with the PDF library's rasteriser and hands the pixels back as DIB
/// image objects, either the whole page (`processAndFetchPageAsImage`) or the page's raster blocks
/// (`processAndFetchRasterBlocksAsImage`).
///
/// The library reports errors through one process-wide callback. Each rendering installs the visitor's own and puts
/// the previous one back on every way out. The first error of category I/O, permission or internal is kept for the
/// whole process, and from then on every rendering raises E231 with it.
///
/// One rasterising device is kept per colour mode and is started once per PDF document, so that the fonts of a
/// document are loaded once. Rendering is single-threaded.
class woxXPDFSplashVisitor : public woxPassiveVisitor {
public:
    /// The bitmap kinds: 1, 8 and 24 bits per pixel.
    enum class PageBMPType : int { Monochrome = 0, Grey = 1, Colour = 2 };

    woxXPDFSplashVisitor(woxIni& settings, woxOutputCounts& counts);
    ~woxXPDFSplashVisitor() override;

    // The error state of the process

    /// The library's error callback: (data, category, position, message), with the library's category numbers.
    static void pdfrendererErrorHandler(void* data, int category, int code, const char* message);
    static void pdfrendererWarningHandler(void* data, int category, int code, const char* message);
    static bool isErrorTriggered() { return bErrorTriggered; }
    static int getErrorCode() { return iErrorCode; }
    static const char* getErrorMessage() { return sErrorMessage.data(); }
    /// For tests: the constructor does the same.
    static void resetErrorState();

    // State that a raster engine does not keep

    void setTransparency(bool) override {}
    bool isTransparent() override { return false; }
    void setPageCount(int) override {}
    int getPageCount() override { return 0; }
    void setPageOffset(tagSIZE) override {}
    tagSIZE getPageOffset() override { return {}; }
    const char* getVisitorType() override { return nullptr; }
    void setCurrentFontLocalMapId(int) override {}
    void setCurrentException(std::unique_ptr<woxException>) override {}
    void setExceptionProcess(bool) override {}
    bool isInitialized() override { return false; }

    // Life cycle

    void initialize() override;
    /// Takes the document's name and number and the configured resolution. 0, or -1 for a null document.
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override { currentPage_ = page; }
    void finalizeDoc() override {}

    // Every resource is written object by object, and every page object is passed over: the rendering of the PDF
    // page shows them.

    // Images of the page

    /// One image for each raster block of the page, or null when it has none.
    std::unique_ptr<ObjectList> processAndFetchRasterBlocksAsImage(woxPage* page) override;
    /// One image of the whole page. With `renderAlways` false, a page that is one page-size image at the rendering
    /// resolution is answered with that image, in a list that does not own it.
    std::unique_ptr<ObjectList> processAndFetchPageAsImage(woxPage* page, bool renderAlways) override;

    /// One rendering of the rectangle around all blocks, from which each block is cut.
    std::unique_ptr<ObjectList> processRasterBlocks(woxPage* page, woxLinkedList<_RBBox>* blocks);
    /// One rendering for each block.
    std::unique_ptr<ObjectList> processRasterBlocksAsPageSlices(woxPage* page, woxLinkedList<_RBBox>* blocks);

    // Rendering. The device and the bitmaps are the visitor's; a bitmap lasts until the device renders again.

    /// Null for a page that is not from PDF input.
    woxSplashOutputDev* createSplashOutputDevice(woxPage* page, PageBMPType kind);
    /// The rectangle of the page between the corners, in page units, at the rendering resolution.
    SplashBitmap* createSplashBMP(woxPage* page, woxSplashOutputDev* device, _woxFloatPoint topLeft,
                                  _woxFloatPoint bottomRight, int id);
    /// Where the top-left pixel of the rectangle that `createSplashBMP` renders from `topLeft` lies, in page units:
    /// at the pixel that the corner falls in.
    _woxFloatPoint sliceOrigin(woxPage* page, _woxFloatPoint topLeft) const;
    /// The whole page, scaled by the "ScaleToSize" setting.
    SplashBitmap* renderPage(woxPage* page, woxSplashOutputDev* device, int id);
    /// The development dump of a bitmap, as a DIB file in the temporary directory.
    void saveSplashBMP(woxPage* page, SplashBitmap* bitmap, int id);
    /// The pixels of the device's rendered bitmap; empty unless `rendered` is the device's bitmap.
    static woxSplashPageBitmap viewBitmap(woxSplashOutputDev* device, SplashBitmap* rendered);

    // Images from pixels

    /// The image of the block cut from the bitmap whose top-left pixel lies at `origin` (page units); null when
    /// nothing of the block lies on the bitmap. A SOCA block becomes a mask of the pixels near its colour.
    std::unique_ptr<woxImageObject> createImageFromPageBMP(woxPage* page, const woxSplashPageBitmap& bitmap,
                                                           _woxFloatPoint origin, const _RBBox* block, int id,
                                                           bool socaBlock, woxColorSpace colorSpace,
                                                           unsigned long color);
    /// The DIB block (header, palette, rows) of the block; empty when nothing of it lies on the bitmap.
    woxBytes getDIBFromPageBMP(woxPage* page, const woxSplashPageBitmap& bitmap, _woxFloatPoint origin,
                               const _RBBox* block, int id, bool socaBlock, unsigned long color);
    /// The development dump of a DIB into the temporary directory, named after the document and the suffix.
    void saveDevTestDIB(const std::string& suffix, woxByteSpan dib) const;
    /// A DIB of 1 bit per pixel made from `dib` with the configured dither; empty when the library made none.
    woxBytes ditherDIB(woxByteSpan dib, int id);

    /// Dots per inch; 0 until `initializeDoc`.
    int getResolution() const { return resolution; }

private:
    struct DeviceSlot;

    /// The whole bitmap as one image, for a page rendered at scaled resolutions.
    std::unique_ptr<woxImageObject> createImageFromWholeBMP(woxPage* page, const woxSplashPageBitmap& bitmap);
    std::unique_ptr<woxImageObject> makeImageObject(woxPage* page, woxBytes dib, _woxFloatPoint position, int id,
                                                    bool socaBlock, woxColorSpace colorSpace, unsigned long color);
    /// The image that is the whole page and can stand for it, or null.
    woxImageObject* takeSinglePageImage(woxPage* page);
    PageBMPType choosePageBMPType(woxPage* page, const _woxImgInfo* singleImage) const;
    /// Forgets the device after a failed rendering, whose state the library leaves undefined.
    void discardDevice(woxSplashOutputDev* device);
    /// The rendering itself, with the device's own failures and the library's errors raised afterwards.
    void display(woxSplashOutputDev* device, int pageNumber, const char* location, const std::function<void()>& render);

    int resolution = 0;
    std::array<std::unique_ptr<DeviceSlot>, 3> devices_;

    static inline bool bErrorTriggered = false;
    static inline int iErrorCode = 0;
    static inline std::array<char, 1024> sErrorMessage{};
};
