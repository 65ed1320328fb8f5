#include "core/DataStructures/DocumentType/woxField.h"

void woxField::setField(const woxPhraseItems* items) {
    if (!items) return;
    woxPhrase phrase(items->getFirst());
    fieldId_ = phrase.text(ErrorId::FormDefFieldId);
    xCoordinate_ = phrase.integer(ErrorId::FormDefXStart);
    yCoordinate_ = phrase.integer(ErrorId::FormDefYStart);
    fontId_ = phrase.text(ErrorId::FormDefFontId);
}
