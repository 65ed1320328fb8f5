#include "core/DataStructures/DocumentType/woxPhrase.h"

#include <cstdlib>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"

const char* woxPhrase::optionalText() {
    if (!next_) return nullptr;
    taken_ = std::exchange(next_, next_->getNextNodePtr());
    return taken_->getInfo();
}

const char* woxPhrase::text(ErrorId error) {
    const char* item = optionalText();
    if (!item) throwMessage(error);
    return item;
}

const char* woxPhrase::number(ErrorId error) {
    const char* item = text(error);
    if (!woxUtils::isInt(item)) throwMessage(error);
    return item;
}

int woxPhrase::integer(ErrorId error) {
    return static_cast<int>(std::strtol(number(error), nullptr, 10));
}

float woxPhrase::real(ErrorId error) {
    return std::strtof(number(error), nullptr);
}
