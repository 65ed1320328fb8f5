#pragma once

#include <memory>

#include "core/Program/SDK/skarvel.h"

/// Frees what a document reader hands over, and no more: see `_zul_DocumentReader`.
struct woxReleaseDocument {
    void operator()(_zul_DocumentObject* document) const;
};
using woxCheckedOutDocument = std::unique_ptr<_zul_DocumentObject, woxReleaseDocument>;

/// The installed document reader; null for none.
extern _zul_DocumentReader zulDocumentReaderHandler;

/// The default reader: takes the name as a path and reads that file. On failure it says why and gives null.
SKARVEL_API _zul_DocumentObject* _zul_defaultDocumentReaderMem(char* name);

/// The installed reader's document of that name, or null. Installs the default reader when there is none.
woxCheckedOutDocument invokeDocumentReaderCallback(char* name);
