#include "core/Parser/PDFParser/woxPDFParser.h"

#include "core/Base/woxGlobalDSPool.h"

woxPDFParser::woxPDFParser() {
    setLogStream(woxGlobalDSPool::getSingleton()->getLogStream());
}
