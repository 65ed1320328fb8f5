#pragma once

#include <string>

#include "core/Program/SDK/skarvel.h"

/// The installed document writer; null for none.
extern _zul_DocumentWriter zulDocumentWriterHandler;
/// The name of the document that a check-in is writing.
extern std::string sCheckInOutputFilename;

/// The default writer: stores the document as `sCheckInOutputFilename`, and its lists in files of the same stem. From
/// the second document of a name on, the stem ends in "_2", "_3" and so on. On failure it says why and gives -1 for a
/// null record, -2 for the document, -3 for the indexes or the properties, and -4 for user data.
int _defaultDocumentWriterMem(_zul_DocumentObject* document);
/// Makes the default writer count the documents of each name afresh.
void forgetWrittenDocuments();

/// The result of the installed writer. Installs the default one when there is none, and raises E098 when that fails;
/// a negative result of another writer raises E075.
int invokeDocumentWriterCallback(_zul_DocumentObject* document);
