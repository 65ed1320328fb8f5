#include <memory>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFormats.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "deplibs/wox/common/woxText.h"

namespace {

woxGlobalAFPIndex& theIndexes() {
    return *woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
}

/// Takes an entry out of the index list; null when neither the offset nor the name finds one.
std::unique_ptr<woxPagePageGroupIndex> takeIndex(long offset, const char* name, ObjectType type) {
    woxGlobalAFPIndex& indexes = theIndexes();
    return indexes.getAFPIndex(offset) || indexes.getAFPIndex(name, type) ? indexes.remove() : nullptr;
}

bool isSameName(const char* a, const char* b) {
    return a && b ? equalsIgnoringCase(a, b) : a == b;
}

}  // namespace

void woxModcaParser::processTagLogicalElement() {
    std::unique_ptr<woxAttributeElement> attribute = readTagLogicalElement();
    if (!attribute) return;

    currentIndex_ = findIndexFor(*attribute);
    if (!currentIndex_) {
        const char* object = attribute->getIndexedObjectName();
        currentIndex_ = theIndexes().addDocIndex(
            object ? std::make_unique<woxPagePageGroupIndex>(object, attribute->getIndexedObjectType())
                   : std::make_unique<woxPagePageGroupIndex>(getCurrentPageGroupName(), ObjectType::PageGroup));
    }
    currentIndex_->addAttribute(std::move(attribute), true);
}

void woxModcaParser::processStrayTagLogicalElement() {
    processTagLogicalElement();
    warnLineAndLog(LogFlag::Detail, "Warning! Unexpected SFType ID : 0x%x==>TLE - Tag Logical Element",
                   typeIdOf(FieldId::TagLogicalElement));
}

woxPagePageGroupIndex* woxModcaParser::findIndexFor(const woxAttributeElement& attribute) const {
    const char* group = getCurrentPageGroupName();
    const char* object = attribute.getIndexedObjectName();
    if (object) {
        if (isSameName(object, group)) return currentIndex_;
        if (auto* listed = theIndexes().getAFPIndex(object, attribute.getIndexedObjectType())) return listed;
    }
    const bool fits = currentIndex_ && isSameName(currentIndex_->getIndexedObjectName(), object ? object : group);
    return fits ? currentIndex_ : nullptr;
}

bool woxModcaParser::checkPageIndexed(woxPtocaPage& page) {
    std::unique_ptr<woxPagePageGroupIndex> entry = takeIndex(page.getPageOffset(), page.getName(), ObjectType::Page);
    if (!entry) return false;
    giveIndex(page, std::move(entry));
    return true;
}

bool woxModcaParser::checkPageGroupIndexed() {
    if (!adoptPageGroupIndex()) return false;
    if (const woxIndexElement* element = currentIndex_->getIndexElement()) changeMediumMap(element->getMediumMapName());
    return true;
}

bool woxModcaParser::adoptPageGroupIndex() {
    auto entry = takeIndex(pageGroupOffset_, getCurrentPageGroupName(), ObjectType::PageGroup);
    if (!entry) return false;
    clearDocIndexes();
    currentIndex_ = theIndexes().addDocIndex(std::move(entry));
    return true;
}

void woxModcaParser::moveDocumentNameIndexTo(woxPtocaPage& page) {
    if (theIndexes().getAFPIndex(document_->getDocName(), ObjectType::PageGroup))
        giveIndex(page, theIndexes().remove());
}

void woxModcaParser::moveDocIndexesTo(woxPtocaPage& page) {
    const std::unique_ptr<woxIndexEntryList> entries = theIndexes().setDocIndexListToNull();
    if (!entries) return;
    entries->setDeleteInfoMode(false);
    for (woxPagePageGroupIndex* entry : *entries) giveIndex(page, std::unique_ptr<woxPagePageGroupIndex>(entry));
}

void woxModcaParser::giveIndex(woxPtocaPage& page, std::unique_ptr<woxPagePageGroupIndex> entry) {
    if (entry.get() == currentIndex_) currentIndex_ = nullptr;
    page.addIndex(std::move(entry));
}

void woxModcaParser::clearDocIndexes() {
    currentIndex_ = nullptr;
    theIndexes().setDocIndexList(nullptr);
}

bool woxModcaParser::onlyBookmarksReadEndedGroupIndexes() const {
    const woxIni& ini = settings();
    return isPDFOutput(ini.getOutputFormat()) && ini.isPDFBookMarkOn() && !getSFMethodsFactory();
}

void woxModcaParser::forgetBookmarkedDocIndexes() {
    // The bookmarks read the entries at the next page: after a group without pages they have not yet.
    const woxIndexEntryList* list = theIndexes().getDocIndexList();
    if (!list || list->getCount() < 2 || !pageSinceEntriesForgotten_) return;
    pageSinceEntriesForgotten_ = false;
    if (currentIndex_ && currentIndex_ != list->getLast()->getInfo() && list->doesExist(currentIndex_)) {
        currentIndex_ = nullptr;
    }
    theIndexes().forgetDocIndexesBeforeLast();
}

bool woxModcaParser::readsEndedGroupIndexes() const {
    // The bookmarks of a PDF take the attributes at the next page, and a script may walk the list at any time. The
    // other outputs read a group's attributes while its pages are written. The index writers, the SDK and the
    // archival metadata read the list only where the input is cut into documents by page group or by script.
    const woxIni& ini = settings();
    const OutputFormat format = ini.getOutputFormat();
    return (isPDFOutput(format) && ini.isPDFBookMarkOn()) || format == OutputFormat::HTML || getSFMethodsFactory();
}
