#pragma once

#include "core/Builder/woxOutputCounts.h"
#include "core/Program/Reports/woxProcessInfo.h"

/// The process-wide counts of pages, documents and files, and their report "stat_<date>_<time>.txt".
class woxStatistic : public woxProcessInfo {
public:
    woxStatistic() : woxProcessInfo(ProcessInfoType::Statistics) {}

    /// Makes `write` call the statistics handler of the SDK in place of writing a file.
    void invokeCallback(bool on) { useCallback_ = on; }
    /// Opens, writes and closes the report in the output directory.
    void write();

    /// The argument with which `setTotalPageCount` and `setDocumentCounter` count one more.
    static constexpr int kAddOne = woxOutputCounts::kAddOne;

    /// These counts, as the outputs keep them up.
    static woxOutputCounts& outputCounts();

    // These three count one more.
    static void setProcessedPageCount() { ++iProcessedPageCount; }
    static void setIgnoredPageCount() { ++iIgnoredPageCount; }
    static void setSkippedPageCount() { ++iSkippedPageCount; }

    static void setTotalPageCount(int count) { iTotalPageCount = count < 0 ? iTotalPageCount + 1 : count; }
    static void setDocumentCounter(int count) { iDocumentCounter = count < 0 ? iDocumentCounter + 1 : count; }
    static void setInputPageCount(int count) { iInputPageCount = count; }
    static void setTotalInputPageCount(int count) { iTotalInputPageCount = count; }
    static void setOutputFileCount(int count) { iOutputFileCount = count; }
    static void setTotalOutputFileCount(int count) { iTotalOutputFileCount = count; }
    /// Counts in the total too.
    static void incrementOutputFileCount();

    static int getProcessedPageCount() { return iProcessedPageCount; }
    static int getIgnoredPageCount() { return iIgnoredPageCount; }
    static int getSkippedPageCount() { return iSkippedPageCount; }
    static int getTotalPageCount() { return iTotalPageCount; }
    static int getDocumentCounter() { return iDocumentCounter; }
    static int getInputPageCount() { return iInputPageCount; }
    static int getTotalInputPageCount() { return iTotalInputPageCount; }
    static int getOutputFileCount() { return iOutputFileCount; }
    static int getTotalOutputFileCount() { return iTotalOutputFileCount; }

    /// Zeroes all counts but the totals of input pages and of output files.
    static void resetAll();
    /// Zeroes all counts.
    static void reInitialize();

private:
    void callHandler() const;
    void writeIndexFiles();

    static inline int iProcessedPageCount = 0;
    static inline int iIgnoredPageCount = 0;
    static inline int iSkippedPageCount = 0;
    static inline int iTotalPageCount = 0;
    static inline int iDocumentCounter = 0;
    static inline int iInputPageCount = 0;
    static inline int iTotalInputPageCount = 0;
    static inline int iOutputFileCount = 0;
    static inline int iTotalOutputFileCount = 0;

    bool useCallback_ = false;
};
