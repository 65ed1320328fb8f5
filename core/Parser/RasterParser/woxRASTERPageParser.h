#pragma once

#include <memory>

#include "core/Parser/woxParser.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"

class woxDocument;
class woxImgProcessor;
class woxIni;
class woxRasterPage;
class woxSFMethodsFactory;
struct _woxImgDIB;

/// Makes one page of an image file: one image object for the whole page, or one for each tile of a tiled TIFF page.
/// Data that the outputs can take as it is (a G4 page, a JPEG file) stays encoded; the rest is decoded to a bitmap,
/// and so is a page that "ScaleToSize" resizes.
///
/// The document under construction lends it the opened image (`woxDocument::getImgProcessor`). Failures of the image
/// library are raised as E013.
class woxRASTERPageParser : public woxParser {
public:
    /// The settings must outlive the parser.
    explicit woxRASTERPageParser(const woxIni& settings) : settings_(settings) {}

    int open() override { return 0; }
    Type getType() const override { return Type::RasterPage; }

    /// Counted from 1. Null without a document, an image or a page number, or without memory for the page. Raises
    /// I001 for a page number beyond the last page.
    std::unique_ptr<woxRasterPage> parse(long pageNumber, woxParser::Type spoolType, const char* fileName, bool shown);

    /// Whether the page's encoded data can be carried unchanged.
    static bool isProcessable(const _woxImgInfo* info);
    /// One image object on the page; `tileIndex` is -1 for the whole page.
    void addImageToPage(woxBytes data, woxImgPaletteSpan palette, const _woxImgInfo* info, woxRasterPage* page,
                        long pageNumber, woxImgProcessor* processor, int tileIndex);

    void setDocumentReference(woxDocument* document) { document_ = document; }
    woxDocument* getDocumentReference() const { return document_; }
    void setSFMethodsFactory(woxSFMethodsFactory* factory) { script_ = factory; }
    woxSFMethodsFactory* getSFMethodsFactory() const { return script_; }

private:
    struct Scaled;

    Scaled scale(woxImgProcessor& processor, _woxImgInfo& info, long pageNumber, bool shown);
    void addPageImages(woxImgProcessor& processor, _woxImgInfo& info, woxRasterPage& page, long pageNumber);
    void addBitmap(const _woxImgDIB& bitmap, _woxImgInfo info, woxRasterPage& page, long pageNumber,
                   woxImgProcessor& processor, int tileIndex);

    const woxIni& settings_;
    woxDocument* document_ = nullptr;
    woxSFMethodsFactory* script_ = nullptr;
};
