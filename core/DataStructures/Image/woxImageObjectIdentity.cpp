#include <string>
#include <string_view>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Crypter/woxDataCrypter.h"
#include "core/DataStructures/Image/woxImageIdTable.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"

namespace {

/// What makes the same data of a PDF input look different; empty for the plain use.
std::string appearanceOf(const woxImageObject& image) {
    if (image.getObjectId() == woxImageObject::kNoObjectId) return {};
    const int degrees = image.getIAxisRot() % 360;
    const unsigned long stencilColor = image.isMask() ? image.getColor(image.settings()) : kBlackRGB;
    if (image.getFlip() == woxImgFlip::None && degrees == 0 && stencilColor == kBlackRGB) return {};
    return formatText("%d,%d,%06lX", toNumber(image.getFlip()), degrees, stencilColor);
}

/// Coded samples of one bit that are read the other way round, by a PDF's decode or the code's own reading of its
/// bits, show the inverse of what the same bytes show when read plainly.
bool readsCodedBitsInverted(const woxImageObject& image) {
    const _woxImgInfo* coded = image.getCompressedDataInfo();
    return coded && coded->bitsPerPixel == 1 && coded->photometric == WOXIMG_PHOTOMETRIC::BlackIsZero;
}

}  // namespace

void woxImageObject::generateMD5Id() {
    const bool coded = !compressed_.bytes.empty();
    const woxByteSpan content = coded ? compressed_.bytes : input_.bytes;
    if (content.empty()) return;

    woxDataCrypter digest(woxCrypter::MD5);
    digest.initialize();
    digest.update(content);
    if (coded && readsCodedBitsInverted(*this)) digest.update(asBytes(std::string_view("inverted")));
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
