#include "core/Program/Reports/woxStatistic.h"

#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Index/woxIndexFile.h"
#include "core/Program/SDK/woxStatisticsHandler.h"
#include "deplibs/wox/common/woxText.h"

void woxStatistic::incrementOutputFileCount() {
    ++iOutputFileCount;
    ++iTotalOutputFileCount;
}

void woxStatistic::resetAll() {
    iProcessedPageCount = iIgnoredPageCount = iSkippedPageCount = iTotalPageCount = 0;
    iDocumentCounter = iInputPageCount = iOutputFileCount = 0;
}

void woxStatistic::reInitialize() {
    resetAll();
    iTotalInputPageCount = iTotalOutputFileCount = 0;
}

void woxStatistic::write() {
    if (useCallback_) return callHandler();
    open("stat", theIni().getOutputFilePath());
    if (!isOpen()) return;

    woxProcessInfo::write();
    if (const char* additional = getAdditionalProcessInfo()) print("%s\r\n", additional);
    // The times have whole seconds: a run that took less than one has no rate to show.
    const int64_t seconds = getElapsedTime();
    const auto rate = [seconds](int count, const char* unit) {
        if (seconds <= 0) return std::string("in less than a second");
        return formatText("%.0f %s/min", static_cast<float>(count) * 60.0F / static_cast<float>(seconds), unit);
    };
    print("Document processed:          %i (%s)\r\n\r\n", iDocumentCounter,
          rate(iDocumentCounter, "Documents").c_str());
    print("Total Input Pages processed: %i (%s)\r\n\r\n", iTotalPageCount, rate(iTotalPageCount, "Pages").c_str());
    writeIndexFiles();
    close();
}

void woxStatistic::writeIndexFiles() {
    const woxIndexFile* indexFile = woxGlobalDSPool::getSingleton()->getIndexFile();
    if (!indexFile->isActive() || indexFile->getIndexFileHdlList().empty()) return;
    print("List of Document Types and the Index Files:\r\n\r\n");
    print("DocType                      IndexFile\r\n");
    print("-------                      ---------\r\n");
    for (const FILEHANDLE& file : indexFile->getIndexFileHdlList()) {
        print("[%s]              %s\r\n", file.documentType.orElse(""), file.documentIndexFile.c_str());
    }
}

void woxStatistic::callHandler() const {
    // The C record cannot say that its texts are read-only.
    _zul_Statistics statistics{
        .inputPageCount = iTotalInputPageCount,
        .pageCount = iTotalPageCount,
        .documentCount = iDocumentCounter,
        .fileCount = iTotalOutputFileCount,
        .elapsedTime = getElapsedTime(),
        .parameters = const_cast<char*>(getParmList()),
        .inputFileName = const_cast<char*>(getInputFileName()),
        .outputFileName = const_cast<char*>(getOutputFilename()),
    };
    invokeStatisticsHandlerCallback(&statistics);
}

namespace {

class StatisticCounts final : public woxOutputCounts {
public:
    void setDocumentCounter(int count) override { woxStatistic::setDocumentCounter(count); }
    void setTotalPageCount(int count) override { woxStatistic::setTotalPageCount(count); }
    void incrementOutputFileCount() override { woxStatistic::incrementOutputFileCount(); }
    int getTotalOutputFileCount() const override { return woxStatistic::getTotalOutputFileCount(); }
};

}  // namespace

woxOutputCounts& woxStatistic::outputCounts() {
    static StatisticCounts counts;
    return counts;
}
