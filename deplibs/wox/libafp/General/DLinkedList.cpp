#include "deplibs/wox/libafp/General/DLinkedList.h"

#include <string>

#include "deplibs/wox/common/woxText.h"

namespace wox {

void throwInvalidPosition(int position, const char* operation) {
    static std::string text;  // read by the catcher, after this frame is gone
    text = formatText("Warning! Invalid element position (%d) to %s", position, operation);
    throw text.c_str();
}

}  // namespace wox
