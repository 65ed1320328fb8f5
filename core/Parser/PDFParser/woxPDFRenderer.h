#pragma once

#include <cstdint>
#include <memory>
#include <string>

class PDFDoc;
class XPDFErrorHandlerScope;
class woxDeviceFailure;
class woxIni;

/// Renders single pages of a PDF, from a file or from memory, to PNG files. An operation that fails gives a negative
/// number and leaves its reason in `getErrorCode` and `getErrorMessage`.
///
/// The first `open` prepares the PDF library: its message callback becomes the renderer's until the renderer is
/// destroyed, when the one it found is put back, and its settings are made when none exist (those of the PDF input are
/// used as they are). `close` forgets the document; the renderer stays prepared for another `open`. Renderers end in
/// the reverse order of their first `open`. The settings must outlive the renderer.
class woxPDFRenderer {
public:
    explicit woxPDFRenderer(const woxIni& settings);
    woxPDFRenderer(const woxPDFRenderer&) = delete;
    woxPDFRenderer& operator=(const woxPDFRenderer&) = delete;
    ~woxPDFRenderer();

    void setTransparentBackground(bool transparent) { transparentBackground_ = transparent; }
    bool isTransparentBackground() const { return transparentBackground_; }
    /// 1 or 8 (grey); any other value gives RGB.
    void setBitsPerPixel(int bitsPerPixel) { bitsPerPixel_ = bitsPerPixel; }
    int getBitsPerPixel() const { return bitsPerPixel_; }

    /// 0, or -1 (library not prepared), -2 (no name), -3 (an error was pending), -4 (the library failed to open
    /// it), -5 (anything else thrown).
    int open(const char* fileName);
    /// The buffer must outlive the document. 0, or -1, -2 (no data), -3 (the library failed), -4 (thrown).
    int open(const unsigned char* buffer, unsigned long length);
    /// -1 before the library is prepared, -2 without a document.
    long getPageCount() const;
    /// Pages count from 1; `resolution` is in dots per inch. A file at `pngFileName` is overwritten.
    int renderPageAsPNG(long page, const char* pngFileName, uint16_t resolution);
    int close();

    int getErrorCode() const { return errorCode_; }
    const char* getErrorMessage() const { return errorMessage_.c_str(); }

private:
    void initialize();
    int finalize();
    /// Takes the first library error, or else the last message, as the renderer's failure.
    void takeLibraryError();
    void takeDeviceFailure(woxDeviceFailure& failure);
    int writePNG(void* bitmap, const char* pngFileName, uint16_t resolution, long page);

    const woxIni& settings_;
    bool initialized_ = false;
    /// Whether the library was prepared by this renderer, which then finishes it.
    bool preparedLibrary_ = false;
    std::unique_ptr<XPDFErrorHandlerScope> errorHandler_;
    int errorCode_ = -1;
    std::string errorMessage_;
    std::unique_ptr<PDFDoc> pdfDoc_;
    long pageCount_ = -1;
    bool transparentBackground_ = false;
    int bitsPerPixel_ = 24;
};
