#pragma once

#include <memory>

#include "core/Parser/PDFParser/woxPDFParser.h"
#include "core/Parser/PDFParser/woxPDFResourceBounds.h"

class Page;
class PDFDoc;
class woxIni;
class woxIPSOutputDev;
class woxIPSPageContents;
class woxPDFLibraryPages;
class woxPDFPage;
class woxSFMethodsFactory;

/// Has the PDF library draw one page into the device that turns the drawing into a `woxPDFPage`. Nothing it is
/// given is owned; the settings must outlive it, and the pages it makes.
class woxPDFPageParser : public woxPDFParser {
public:
    explicit woxPDFPageParser(const woxIni& settings);
    ~woxPDFPageParser() override;

    struct Resolution {
        double horizontal;
        double vertical;
    };

    Type getType() const override { return Type::PDFPage; }
    int open() override { return 0; }

    PDFDoc* getDocumentReference() const { return document_; }
    void setDocumentReference(PDFDoc* document) {
        checkedObjects_.clear();
        document_ = document;
    }
    woxIPSOutputDev* getOutputDeviceReference() const { return device_; }
    void setOutputDeviceReference(woxIPSOutputDev* device) { device_ = device; }
    /// Kept for the caller.
    woxSFMethodsFactory* getSFMethodsFactory() const { return scriptFactory_; }
    void setSFMethodsFactory(woxSFMethodsFactory* factory) { scriptFactory_ = factory; }
    /// Where each page made takes the lease of the library's page it is drawn from; without it the library keeps
    /// every page.
    void setLibraryPages(woxPDFLibraryPages* pages) { libraryPages_ = pages; }

    /// Pages count from 1. Null without a document or for a number below 1. The library's messages are not looked
    /// at: the caller tests the document parser's error state afterwards.
    std::unique_ptr<woxPDFPage> parse(long pageNumber);

    /// Whether the objects of the library's page may matter to a run that draws each page whole from the file:
    /// where the page may be one image of its size, that image stands for the page.
    bool needsObjects(Page& page);
    /// The page as `parse` makes it of the library's page of the number, with its name, size, rotation and
    /// document, but without reading its content: it holds no objects.
    std::unique_ptr<woxPDFPage> frame(long pageNumber, Page& source);

    /// The dots per inch at which the page is drawn: "IPSPageResolution", fitted to "ScaleToSize" when the page's
    /// size meets its condition.
    Resolution renderingResolution(long pageNumber) const;

private:
    /// The page of that number, empty, in the device's hands; nothing without a document or for a number below 1.
    std::unique_ptr<woxPDFPage> startPage(long pageNumber);
    Page* libraryPage(long pageNumber) const;
    void rethrowDeviceFailure(long pageNumber);

    const woxIni& settings_;
    PDFDoc* document_ = nullptr;
    woxIPSOutputDev* device_ = nullptr;
    woxSFMethodsFactory* scriptFactory_ = nullptr;
    woxPDFLibraryPages* libraryPages_ = nullptr;
    /// The room in which `needsObjects` reads a page's content, kept from page to page.
    std::unique_ptr<woxIPSPageContents> contents_;
    /// The objects of the document whose bounds its earlier pages checked.
    woxCheckedObjects checkedObjects_;
};
