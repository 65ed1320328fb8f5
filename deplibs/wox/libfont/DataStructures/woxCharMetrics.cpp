#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"

#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"

void woxCharMetrics::setId(const char* id) {
    if (font_) font_->dropIndex();
    id_ = id;
}

void woxCharMetrics::setGlyphIndex(int index) {
    if (font_) font_->dropIndex();
    glyphIndex_ = index;
}
