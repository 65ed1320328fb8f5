#include "core/DataStructures/DocumentType/woxDocumentType.h"

#include <utility>

void woxDocumentType::setPageTypeList(std::unique_ptr<woxLinkedList<woxPageType>> list) {
    if (list) pageTypes_ = std::move(list);
}

void woxDocumentType::addToPageTypeList(std::unique_ptr<woxPageType> pageType) {
    if (pageType) addToOwningList(pageTypes_, std::move(pageType));
}

void woxDocumentType::setDocumentRulesList(std::unique_ptr<woxLinkedList<woxDocumentRules>> list) {
    if (list) rules_ = std::move(list);
}

void woxDocumentType::addToDocumentRulesList(std::unique_ptr<woxDocumentRules> rules) {
    if (!rules_) rules_ = std::make_unique<woxLinkedList<woxDocumentRules>>(true);
    rules_->add(std::move(rules));
}
