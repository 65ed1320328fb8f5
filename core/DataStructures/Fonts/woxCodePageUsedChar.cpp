#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"

#include <utility>

#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

tagCODEPAGE_USEDCHAR::tagCODEPAGE_USEDCHAR() {
    codeStates.fill(CodeState::Unseen);
}

tagCODEPAGE_USEDCHAR::~tagCODEPAGE_USEDCHAR() = default;

void tagCODEPAGE_USEDCHAR::adoptOutputFont(std::unique_ptr<woxFontRepresentation> font) {
    ownedOutputFont_ = std::move(font);
    outputFont_ = ownedOutputFont_.get();
}
