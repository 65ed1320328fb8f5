#include "core/DataStructures/Resources/woxAliasFont.h"

#include "core/Base/woxUtils.h"

woxNullableText woxAliasFont::setMutator(const char* text) {
    return woxUtils::removeDelimiters(text, '"');
}
