#include "core/Parser/PDFParser/woxPDFImageFacts.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxMessageCatalogue.h"
#include "deplibs/wox/common/woxText.h"

namespace pdfimage {

std::string imageLabel(int objectId) {
    return objectId >= 0 ? formatText("Image object %d", objectId) : std::string("Inline image");
}

bool admitsBitmap(const std::string& what, int width, int height, uint64_t rowBytes, const char* leftOutOf) {
    if (boundedBitmapBytes(rowBytes, static_cast<uint64_t>(std::max(height, 0)))) return true;
    // The size comes from the image dictionary, and a few bytes of data can claim any size: such an image is not
    // worth gigabytes of memory and minutes of decoding.
    constexpr auto kMiB = static_cast<double>(kBytesPerMiB);
    const double needed = static_cast<double>(rowBytes) * std::max(height, 0) / kMiB;
    reportMessage(
        woxMessage(ErrorId::MemoryAllocation).recoverable(),
        formatText("%s of %d x %d pixels needs %.0f MiB, more than the %.0f MiB that one image may take, and "
                   "is left out of %s",
                   what.c_str(), width, height, needed, static_cast<double>(kMaxBitmapBytes) / kMiB, leftOutOf));
    return false;
}

}  // namespace pdfimage
