#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"

tagCODEPAGE_USEDCHAR::tagCODEPAGE_USEDCHAR() {
    codeStates.fill(CodeState::Unseen);
}

tagCODEPAGE_USEDCHAR::~tagCODEPAGE_USEDCHAR() = default;
