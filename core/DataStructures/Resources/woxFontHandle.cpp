#include "core/DataStructures/Resources/woxFontHandle.h"

#include "core/Base/woxString.h"

bool woxFontHandle::isMatching(bool underline, int height, int width, uint16_t rotation, uint16_t charRotation,
                               const char* typeface, const char* codePage) const {
    return underline == underline_ && height == height_ && width == width_ && rotation == rotation_ &&
           charRotation == charRotation_ && woxString::compare(typeface, typeface_.get(), true, 0) &&
           woxString::compare(codePage, codePage_.get(), true, 0);
}
