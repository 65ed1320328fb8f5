#include "core/Program/SDK/woxStatisticsHandler.h"
#include "core/Program/SDK/woxSDKTurn.h"

#include <cstdio>
#include <utility>

#include "core/Program/Reports/woxProcessInfo.h"

_zul_StatisticsHandler cbStatistics = nullptr;

int _zul_defaultStatisticsHandler(_zul_Statistics* statistics) {
    if (!statistics) return -1;
    std::fprintf(stderr, "Input Pages count : %d\n", statistics->inputPageCount);
    std::fprintf(stderr, "Pages count : %d\n", statistics->pageCount);
    std::fprintf(stderr, "Document count : %d\n", statistics->documentCount);
    std::fprintf(stderr, "File count : %d\n", statistics->fileCount);
    std::fprintf(stderr, "Elapsed time : %s\n", woxProcessInfo::formatElapsedTime(statistics->elapsedTime).c_str());
    std::fprintf(stderr, "Parameters : %s\n", orEmpty(statistics->parameters));
    std::fprintf(stderr, "Input file name : %s\n", orEmpty(statistics->inputFileName));
    return 0;
}

int invokeStatisticsHandlerCallback(_zul_Statistics* statistics) {
    if (!cbStatistics) cbStatistics = _zul_defaultStatisticsHandler;
    return cbStatistics(statistics);
}

_zul_StatisticsHandler skarvel_setStatisticsHandler(_zul_StatisticsHandler handler) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    return std::exchange(cbStatistics, handler);
}
