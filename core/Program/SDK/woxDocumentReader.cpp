#include "core/Program/SDK/woxDocumentReader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/Program/SDK/woxSDKTurn.h"
#include "deplibs/wox/common/woxHandles.h"

_zul_DocumentReader zulDocumentReaderHandler = nullptr;

namespace {

template <typename Node>
void freeNodes(Node* node) {
    while (node) std::free(std::exchange(node, node->next));
}

/// `format` takes the name and the system's reason.
_zul_DocumentObject* failedToRead(const char* format, const char* name) {
    const int error = errno;
    printConsole(format, name, error != 0 ? std::strerror(error) : "it is empty");
    return nullptr;
}

}  // namespace

void woxReleaseDocument::operator()(_zul_DocumentObject* document) const {
    std::free(document->data);
    freeNodes(document->indexList);
    freeNodes(document->userDataList);
    std::free(document);
}

_zul_DocumentObject* _zul_defaultDocumentReaderMem(char* name) {
    if (!name) return nullptr;
    errno = 0;
    const size_t size = woxUtils::getFileSize(name);
    if (size == 0) return failedToRead("Error! The document %s cannot be read, and is left out: %s\n", name);
    const woxFileHandle file(std::fopen(name, "rb"));
    if (!file) return failedToRead("Error! The document %s cannot be opened, and is left out: %s\n", name);

    woxCheckedOutDocument document(static_cast<_zul_DocumentObject*>(std::calloc(1, sizeof(_zul_DocumentObject))));
    if (!document) {
        return failedToRead("Error! No memory for the document %s, which is left out: %s\n", name);
    }
    document->data = static_cast<unsigned char*>(std::malloc(size));
    if (!document->data) {
        return failedToRead("Error! No memory for the data of the document %s, which is left out: %s\n", name);
    }
    document->length = size;
    if (std::fread(document->data, 1, size, file.get()) != size) {
        return failedToRead("Error! The data of the document %s cannot be read, and it is left out: %s\n", name);
    }
    return document.release();
}

woxCheckedOutDocument invokeDocumentReaderCallback(char* name) {
    if (!zulDocumentReaderHandler) zulDocumentReaderHandler = _zul_defaultDocumentReaderMem;
    return woxCheckedOutDocument(zulDocumentReaderHandler(name));
}

_zul_DocumentReader skarvel_setDocumentReader(_zul_DocumentReader reader) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    return std::exchange(zulDocumentReaderHandler, reader);
}
