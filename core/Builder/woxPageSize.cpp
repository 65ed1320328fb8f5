#include "core/Builder/woxPageSize.h"

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"

void refusePageWithoutSize(woxPage& page) {
    if (page.getType() != woxPage::Type::Ptoca && page.getType() != woxPage::Type::IPS) return;
    const woxMedia& media = page.getMedia();
    const auto width = static_cast<long long>(media.getWidth());
    const auto height = static_cast<long long>(media.getHeight());
    if (width > 0 && height > 0) return;
    throwMessage(ErrorId::MemoryAllocation, formatText("Unable to create page of %lld x %lld units", width, height));
}

void refuseUnboundedPageImage(long width, long height) {
    // As many pixels as a bitmap may take bytes: a palette page image takes one byte for each.
    if (width <= 0 || height <= 0 || boundedBitmapBytes(width, height)) return;
    throwMessage(ErrorId::MemoryAllocation,
                 formatText("Unable to create page image of %ld x %ld pixels, more than the %llu pixels that a page "
                            "image may have",
                            width, height, static_cast<unsigned long long>(kMaxBitmapBytes)));
}
