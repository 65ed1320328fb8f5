#include "core/Parser/PDFParser/woxPDFParser.h"

#include "core/DataStructures/woxGlobalDSPool.h"

woxPDFParser::woxPDFParser() {
    setLogStream(woxGlobalDSPool::getSingleton()->getLogStream());
}
