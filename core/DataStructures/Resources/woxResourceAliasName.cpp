#include "core/DataStructures/Resources/woxResourceAliasName.h"

void woxCharSetAliasName::addAliasFont(const char* fontName, const char* pfbName) {
    if (!fontName) return;
    woxAliasFont* font = addToOwningList(aliasFonts_, std::make_unique<woxAliasFont>());
    font->setName(fontName);
    font->setPFBName(pfbName);
}
