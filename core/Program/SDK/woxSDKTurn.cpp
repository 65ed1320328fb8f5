#include "core/Program/SDK/woxSDKTurn.h"

#include <mutex>

namespace {

std::recursive_mutex library;
/// Whether this thread holds the library for its conversion, beyond its calls.
thread_local bool converting = false;

}  // namespace

woxSDKTurn::woxSDKTurn(Kind kind) : kind_(kind), converting_(converting) {
    library.lock();
    if (kind == Kind::Begins && !converting) {
        library.lock();
        converting = true;
    }
}

woxSDKTurn::~woxSDKTurn() {
    if (kind_ == Kind::Ends || (kind_ == Kind::Conversion && !converting_)) endConversion();
    library.unlock();
}

void woxSDKTurn::endConversion() {
    if (!converting) return;
    converting = false;
    library.unlock();
}
