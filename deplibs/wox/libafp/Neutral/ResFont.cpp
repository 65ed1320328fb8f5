#include "deplibs/wox/libafp/Neutral/ResFont.h"

namespace wox {

ResFont::ResFont(const char* name, float size, Weight weight, bool italic, int16_t characterRotation)
    : size_(size), weight_(weight), italic_(italic), characterRotation_(characterRotation) {
    setName(name);
}

ResFont::ResFont(const char* name, const char* codedFontName, const char* characterSetName, const char* codePageName,
                 float size, Weight weight, bool italic, int16_t characterRotation)
    : ResFont(name, size, weight, italic, characterRotation) {
    setCodedFontName(codedFontName);
    setCharacterSetName(characterSetName);
    setCodePageName(codePageName);
    type_ = Type::CodedFont;
}

int ResFont::finalize() {
    setInitialize(false);
    return kDone;
}

void ResFont::store(woxNullableText& member, const char* name) {
    if (!name) _ao_logDebugInfo("\tName=(null)");
    member = name;
}

}  // namespace wox
