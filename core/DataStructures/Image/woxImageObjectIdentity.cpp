#include <string>
#include <string_view>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Crypter/woxDataCrypter.h"
#include "core/DataStructures/Image/woxImageIdTable.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// What makes the same data of a PDF input look different; empty for the plain use.
std::string appearanceOf(const woxImageObject& image) {
    if (image.getObjectId() == woxImageObject::kNoObjectId) return {};
    const int degrees = image.getIAxisRot() % 360;
    const unsigned long stencilColor = image.isMask() ? image.getColor(image.settings()) : kBlackRGB;
    if (image.getFlip() == woxImgFlip::None && degrees == 0 && stencilColor == kBlackRGB) return {};
    return formatText("%d,%d,%06lX", toNumber(image.getFlip()), degrees, stencilColor);
}

}  // namespace

void woxImageObject::generateMD5Id() {
    const woxByteSpan content = compressed_.bytes.empty() ? input_.bytes : compressed_.bytes;
    if (content.empty()) return;

    woxDataCrypter digest(woxCrypter::MD5);
    digest.initialize();
    digest.update(content);
    if (const std::string appearance = appearanceOf(*this); !appearance.empty()) digest.update(asBytes(appearance));
    digest.finalize();
    md5Id_ = digest.getKey();
}

const char* woxImageObject::generateUniqueId() {
    if (md5Id_) {
        uniqueId_ = woxGlobalDSPool::getSingleton()->getImageIdTable()->idFor(md5Id_.view());
    } else if (objectId_ >= 0) {
        uniqueId_ = formatText("%06d", objectId_);
    } else {
        constexpr size_t kPrefixLength = std::string_view("Img").size();
        uniqueId_ =
            formatText("I%5s", uniqueName_.view().size() > kPrefixLength ? uniqueName_.get() + kPrefixLength : "");
    }
    return getUniqueId();
}
