#include "core/Parser/woxDocumentParser.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Streams/woxIOStream.h"

woxDocumentParser::woxDocumentParser() : woxDocumentParser(theIni()) {}

woxDocumentParser::woxDocumentParser(const woxIni& settings)
    : settings_(settings), reader_(std::make_unique<woxIOStream>()) {
    pmIOStream = reader_.get();
    setLogStream(&theLog());
}

woxDocumentParser::~woxDocumentParser() {
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    pool->deleteInstance(woxGlobalDSPool::DS_COORDINATE_SYSTEM);
    pool->deleteInstance(woxGlobalDSPool::DS_ARRAY_FONT_MAPPER);
    pool->deleteInstance(woxGlobalDSPool::DS_FILE_FONT_MAPPER);
    if (pmIOStream == reader_.get()) pmIOStream = nullptr;
}

std::unique_ptr<woxDocument> woxDocumentParser::parseFirst(woxPageSink*) {
    return nullptr;
}

std::unique_ptr<woxDocument> woxDocumentParser::parseNext(woxPageSink*) {
    return nullptr;
}

void woxDocumentParser::setFileName(const char* name) {
    fileName_ = name;
    if (!name) printUnlessQuiet("Warning! Null Input File Name");
}

void woxDocumentParser::setParseBuffer(const unsigned char* buffer, long length) {
    parseBuffer_ = buffer;
    parseBufferLength_ = buffer ? length : 0;
}

void woxDocumentParser::setParseBuffer(woxBytes input) {
    keptInput_ = std::move(input);
    setParseBuffer(keptInput_.data(), static_cast<long>(keptInput_.size()));
}

void woxDocumentParser::checkUserReqPages() const {
    const int parseCount = getSettings().getPageParseCount();
    const int endPage = getSettings().getEndPageId();
    if ((parseCount >= 0 && pageCount_ > parseCount) || (endPage >= 1 && pageCount_ > endPage)) {
        throwMessage(InfoId::RequestedPagesParsed);
    }
}

void woxDocumentParser::retrieveCurrentDocIndex(const woxDocument* document) {
    if (!document || !document->getDocName()) return;
    woxGlobalAFPIndex* indexes = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
    if (indexes->getAFPIndex(document->getDocName(), ObjectType::PageGroup)) indexes->addDocIndex(indexes->remove());
}

void woxDocumentParser::openLogFile() {
    if (!fileName_) return;
    const std::string_view path = fileName_.view();
    const std::string logName = std::string(path.substr(path.rfind('/') + 1)) + ".log";
    getLogStream()->open(logName.c_str());
}

void woxDocumentParser::initializeLog() {
    const woxIni& ini = getSettings();
    woxLogStream& log = *getLogStream();
    log.setLogDirectory(ini.getLogPath());
    log.setLogLevel(ini.getLogLevel());
    openLogFile();
    if (!log.wants(LogFlag::Header)) return;

    if (!ini.isDevTest()) log.log("Running      : %s\r\n", orEmpty(ini.getSkarvelVersion()));
    log.log("List of Parameters : %s\r\n", parameters_.orElse(""));
    if (ini.isStdin()) {
        log.log("Log for Stdin \r\n");
    } else {
        log.log("Log for file : %s\r\n", fileName_.orElse(""));
    }
}
