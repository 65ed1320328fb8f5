#pragma once

#include <cstdint>
#include <memory>

#include "core/Parser/woxDocumentParser.h"

class woxDocument;
class woxException;
class woxImgProcessor;
class woxPage;
class woxRASTERPageParser;
class woxRasterPage;

/// Turns an image file (TIFF of one or many pages, JPEG, GIF, BMP, PCX or PNG) into documents of raster pages: all
/// pages in one document, one page for each document in the PAGE mode or with immediate page write, or documents as
/// the script's `skarvel` decides in the DOC_COLD mode.
///
/// The driver takes it from the service pool for each image input and deletes it at the input's end. It owns the
/// opened image, which the documents it makes borrow.
class woxRASTERDocumentParser : public woxDocumentParser {
public:
    explicit woxRASTERDocumentParser(const woxIni& settings);
    ~woxRASTERDocumentParser() override;

    std::unique_ptr<woxDocument> parseFirst(woxPageSink* driver) override;
    std::unique_ptr<woxDocument> parseNext(woxPageSink* driver) override;
    int open() override { return 0; }
    Type getType() const override { return Type::RasterDocument; }

    /// Opens the image unless one is set. Raises E013 when the image library cannot.
    void initialize();
    void finalize();

    void setImageProcessor(std::unique_ptr<woxImgProcessor> processor);
    woxImgProcessor* getImageProcessor() const { return imageProcessor_.get(); }

    /// Null for a page before "StartingPage"; raises I001 after the last page and I022 past the page limits.
    std::unique_ptr<woxRasterPage> parsePage(long pageNumber, woxDocument* document);
    /// A `woxPageDisposition::Result`, or -1 for no page.
    int addSFPage(woxDocument* document, std::unique_ptr<woxRasterPage> page);

private:
    std::unique_ptr<woxDocument> parse();
    void parseAsOneDocument();
    void parseSinglePageDocument();
    void parseSFDocument();
    void createDocument();
    void writePage(woxDocument* document, woxPage* page);
    void endInput(std::unique_ptr<woxException> end);
    void initializeDocLate();

    bool initialized_ = false;
    long pageCounter_ = 0;
    long documentCount_ = 0;
    std::unique_ptr<woxRASTERPageParser> pageParser_;
    std::unique_ptr<woxDocument> currentDocument_;
    std::unique_ptr<woxRasterPage> pendingPage_;
    bool moreDocuments_ = false;
    std::unique_ptr<woxImgProcessor> imageProcessor_;
};
