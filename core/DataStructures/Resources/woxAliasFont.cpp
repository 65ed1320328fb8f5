#include "core/DataStructures/Resources/woxAliasFont.h"

#include "core/General/woxUtils.h"

woxNullableText woxAliasFont::setMutator(const char* text) {
    return woxUtils::removeDelimiters(text, '"');
}
