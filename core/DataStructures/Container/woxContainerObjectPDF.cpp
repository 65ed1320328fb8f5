// A PDF container reaches the outputs as the picture of one of its pages.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/Parser/PDFParser/woxPDFRenderer.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"

namespace {

using ObjectOffset = _zul_object_offset_triplet_data;

}  // namespace

bool woxContainerObject::isMultiPagePDF() const {
    return objectType_ == IOBObjIdentifier::PDFMultiPage ||
           objectType_ == IOBObjIdentifier::PDFMultiPageWithTransparency;
}

bool woxContainerObject::isTransparentPDF() const {
    return objectType_ == IOBObjIdentifier::PDFWithTransparency ||
           objectType_ == IOBObjIdentifier::PDFMultiPageWithTransparency;
}

/// Counted from 1.
uint64_t woxContainerObject::selectedPDFPage() const {
    const uint64_t pagesBefore = objectOffset_.type == ObjectOffset::kPage ? objectOffset_.offset : currentPage_;
    return std::min<uint64_t>(pagesBefore, LONG_MAX - 1) + 1;
}

void woxContainerObject::switchPage() {
    if (!baseUniqueName_) baseUniqueName_ = uniqueName_;

    const bool selectsOtherPage = objectOffset_.type == ObjectOffset::kPage && objectOffset_.offset != currentPage_;
    const bool selectsNoPage = objectOffset_.type == ObjectOffset::kNoObject && objectOffset_.offset == 0;
    if (!selectsOtherPage && !selectsNoPage) return;

    currentPage_ = objectOffset_.offset;
    const uint64_t page = selectedPDFPage();
    logLine(LogFlag::Debug, "Switching to page %lu of multi page PDF %s", page, dataFile_.orElse(""));
    uniqueName_ = formatText("%s%04lu", baseUniqueName_.orElse(""), page);

    const auto stored = pages_.find(currentPage_);
    woxContainerImage* image = stored == pages_.end() ? nullptr : &stored->second;
    if (image != output_) setOutput(image);
    if (image) logLine(LogFlag::Debug, "Page %lu already has output buffer, using it", page);
}

void woxContainerObject::requireRasterizedPage(int bitsPerPixel) {
    // Going on after a failure would show the page that was rasterised before.
    if (!tryRasterizedPage(bitsPerPixel)) throwMessage(ErrorId::ImageLibraryMessage, rasterFailure_);
}

bool woxContainerObject::tryRasterizedPage(int bitsPerPixel) {
    if (rasterizedPage_ == selectedPDFPage() && rasterBitsPerPixel_ == bitsPerPixel) return true;
    return rasterizePDF(bitsPerPixel) == 0;
}

int woxContainerObject::failRasterizing(RasterizeFailure failure, const char* reason) {
    rasterFailure_ = orEmpty(reason);
    return failure;
}

int woxContainerObject::rasterizePDF(int bitsPerPixel) {
    if (dataFile_.isNullOrEmpty()) {
        if (data_.empty()) return failRasterizing(kNoPDF, "The PDF container has no data");
        dataFile_ = requireTempFile("pdf", data_);
        deleteDataFile_ = true;
    }
    const char* pdf = dataFile_.get();
    const auto page = static_cast<long>(selectedPDFPage());
    const std::string named = name_ ? formatText(" (%s)", name_.get()) : "";
    logLine(LogFlag::General, "Rasterizing PDF container (%s) page (%ld) ...", pdf, page);

    woxPDFRenderer renderer(settings_);
    renderer.setTransparentBackground(isTransparentPDF());
    renderer.setBitsPerPixel(bitsPerPixel);
    if (renderer.open(pdf) < 0) {
        logLine(LogFlag::General, "Error! Unable to open PDF container%s for rendering in output, Reason: %s",
                named.c_str(), renderer.getErrorMessage());
        return failRasterizing(kPDFNotOpened, renderer.getErrorMessage());
    }

    std::optional<woxTempFile> png = createTempFile(formatText("%ld.png", page).c_str());
    const auto resolution = saturatingCast<uint16_t>(settings_.getPageResolution());
    if (!png || renderer.renderPageAsPNG(page, png->path().c_str(), resolution) < 0) {
        const char* reason = png ? orEmpty(renderer.getErrorMessage()) : std::strerror(errno);
        logLine(LogFlag::General, "Error! Unable to rasterize PDF container%s page (%ld), Reason: %s", named.c_str(),
                page, reason);
        return failRasterizing(kPageNotRendered, reason);
    }
    renderer.close();
    logLine(LogFlag::General, "Rasterized PDF container (%s) page (%ld).", pdf, page);

    if (!loadData(png->path().c_str())) {
        const std::string reason = "Unable to load PDF container's rasterized image " + png->path();
        logLine(LogFlag::General, "Error! %s", reason.c_str());
        return failRasterizing(kPageNotLoaded, reason.c_str());
    }
    if (settings_.isDevTest()) static_cast<void>(png->keep());

    rasterizedPage_ = page;
    rasterBitsPerPixel_ = bitsPerPixel;
    inputInfo_.reset();
    // An area that the include gave stays; one that the last page's picture gave is taken from this one.
    if (sizeIsFromImage_) setSize({});
    return 0;
}
