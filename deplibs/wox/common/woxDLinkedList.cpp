#include "deplibs/wox/common/woxDLinkedList.h"

#include <string>

#include "deplibs/wox/common/woxText.h"

void throwInvalidListPosition(int position, const char* verb) {
    static std::string text;  // read by the catcher, after this frame is gone
    text = formatText("Warning! Invalid element position (%d) to %s", position, verb);
    throw text.c_str();
}
