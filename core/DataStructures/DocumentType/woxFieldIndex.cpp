#include "core/DataStructures/DocumentType/woxFieldIndex.h"

#include "core/Base/woxUtils.h"

bool woxFieldIndex::isConstantString(const char* text) {
    return woxUtils::isConstantString(text);
}

void woxFieldIndex::setFieldIndex(std::unique_ptr<woxPhraseItems>&& items) {
    if (!items) return;
    woxPhrase phrase(items->getFirst());
    const char* first = phrase.optionalText();
    const bool alone = items->getCount() == 1;

    if (alone && isConstantString(first)) {
        indexData_ = constantString_ = woxUtils::removeDelimiters(first, '"');
    } else if (first) {
        fieldId_ = first;
        if (!alone) {
            startPosition_ = phrase.integer(ErrorId::IndexFieldStart);
            length_ = phrase.integer(ErrorId::IndexFieldLength);
        }
    }
    items.reset();
}
