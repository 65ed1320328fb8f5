#include "deplibs/wox/libafp/General/Object.h"

namespace wox {

void Object::release(Object* object) {
    if (object->decrementReferenceCount(1) <= 0) std::default_delete<Object>()(object);
}

}  // namespace wox
