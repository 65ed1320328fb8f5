#include "core/DataStructures/DocumentType/woxDocumentRules.h"

#include "core/Base/woxUtils.h"

void woxDocumentRules::setRuleId(const char* text) {
    ruleId_ = woxUtils::removeDelimiters(text, '"');
}

void woxDocumentRules::setNewDocIdentifier(const char* text) {
    newDocIdentifier_ = woxUtils::removeDelimiters(text, '"');
}

void woxDocumentRules::setDocumentRules(const woxPhraseItems* items) {
    if (!items) return;
    woxPhrase phrase(items->getFirst());
    lineNumber_ = phrase.integer(ErrorId::DocTypeRuleLine);
    columnNumber_ = phrase.integer(ErrorId::DocTypeRuleColumn);
    setNewDocIdentifier(phrase.text(ErrorId::DocTypeRuleIdentifier));
    length_ = static_cast<int>(newDocIdentifier_.view().size());
}
