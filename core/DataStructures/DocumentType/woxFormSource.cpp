#include "core/DataStructures/DocumentType/woxFormSource.h"

#include <cstdint>

#include "core/Base/woxUtils.h"

void woxFormSource::setOffset(int recordLength) {
    offset_ = static_cast<int>(columnNumber_ + recordLength * (int64_t{lineNumber_} - 1));
}

void woxFormSource::setFormSource(const woxPhraseItems* items) {
    if (!items) return;
    woxPhrase phrase(items->getFirst());
    fieldId_ = phrase.text(ErrorId::FormSourceFieldId);
    if (woxUtils::isConstantString(phrase.peek())) {
        fieldData_ = woxUtils::removeDelimiters(phrase.peek(), '"');
        return;
    }
    lineNumber_ = phrase.integer(ErrorId::FormSourceLine);
    columnNumber_ = phrase.integer(ErrorId::FormSourceColumn);
    length_ = phrase.integer(ErrorId::FormSourceLength);
}
