#pragma once

#include <chrono>
#include <memory>

#include "core/Builder/Raster/woxPageImageFile.h"
#include "core/Builder/woxPassiveVisitor.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

/// The output of page images inside the non-coded composite: it draws nothing, and encodes the one image that
/// stands for each page, passing compressed data through where the output can take it unchanged.
class woxSimpleRasterVisitor : public woxPassiveVisitor {
public:
    woxSimpleRasterVisitor(woxIni& settings, woxOutputCounts& counts);
    ~woxSimpleRasterVisitor() override;

    bool isInitialized() override { return initialized_; }
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    void finalizePage() override;
    void finalizeDoc() override;
    void cleanup() override;
    int writeImageObject(woxImageObject* image) override;

    void createImgProcInstance(const char* fileName);
    void saveImage();
    /// The bits per pixel that the log reports for an encode type.
    static int getOutputBPP(WOXIMG_ENCODETYPE type, bool colour);

private:
    bool passThrough(woxImageObject& image);
    /// Resizes the page image to the "OutputSize" setting.
    void fitToOutputSize(woxImgDIBPtr& bitmap) const;
    void scaleByOutputScale(woxImgDIBPtr& bitmap) const;
    /// Whether the page's threshold made the image black and white.
    bool applyPageThreshold(woxImgDIBPtr& bitmap) const;
    void turnByPageRotation(woxImgDIBPtr& bitmap);
    void encode(const woxImageObject& image, _woxImgDIB& bitmap, bool blackAndWhite);
    /// A length in pixels of the page resolution.
    float millimetres(long pixels) const;
    void logImageLine(int width, int height) const;
    void logResize(bool scaled, const _woxImgDIB& before, const _woxImgDIB& after, WOXIMG_IPM filter,
                   std::chrono::steady_clock::time_point began) const;

    int rotation_ = -1;
    bool initialized_ = false;
    woxPageImageFile imageFile_;
};
