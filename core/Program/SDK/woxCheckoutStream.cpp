#include "core/Program/SDK/woxCheckoutStream.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"

void woxCheckoutStream::initialize() {
    releaseDocument();
    nextElement_ = nullptr;
    consoleLog_ = fileLog_ = false;
}

void woxCheckoutStream::open() {
    if (isDocumentUsedUp()) fetchData();
}

void woxCheckoutStream::releaseDocument() {
    dropWindow();
    content_.setData({}, false);
    if (getState()) getState()->setIndexList({});
    document_.reset();
}

void woxCheckoutStream::fetchData() {
    releaseDocument();
    while (nextElement_) {
        char* const name = std::exchange(nextElement_, nextElement_->next)->name;
        woxCheckedOutDocument document = invokeDocumentReaderCallback(name);
        if (document && document->data && document->length > 0) return beginDocument(std::move(document));
        warnOfMissingDocument(name);
    }
}

void woxCheckoutStream::beginDocument(woxCheckedOutDocument document) {
    document_ = std::move(document);
    content_.setData({document_->data, document_->length}, true);
    setOffset(0);
    setIf5A();
    if (!getState()) setState(std::make_unique<woxStreamState>());
    std::vector<woxStreamIndex> indexes;
    for (const _zul_AttributeKeyValue* record = document_->indexList; record; record = record->next) {
        indexes.push_back({record->key, record->value});
    }
    getState()->setIndexList(std::move(indexes));
}

void woxCheckoutStream::warnOfMissingDocument(const char* name) const {
    static constexpr char kWarning[] = "Warning! Unable to retrieve document data for ID: %s\n";
    if (consoleLog_) printConsole(kWarning, name);
    if (fileLog_) logText(LogFlag::Any, kWarning, name);
}

woxByteSpan woxCheckoutStream::nextWindow() {
    if (isDocumentUsedUp()) fetchData();
    content_.setOffset(getOffset());
    return content_.peek();
}

void woxCheckoutStream::setIf5A() {
    if (document_ && document_->data[0] == kFieldCarriageControl) set5A(true);
}

void woxCheckoutStream::setName(const char* name) {
    if (name && document_) content_.setName(name);
}

void woxCheckoutStream::setProperty(woxPropertyName name, const char* value) {
    const bool on = equalsIgnoringCase(orEmpty(value), "on");
    if (name == PROP_CONSOLE_LOG) setConsoleLog(on);
    if (name == PROP_FILE_LOG) setFileLog(on);
}
