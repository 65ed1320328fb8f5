#pragma once

/// The counts of documents, pages and output files that the outputs keep up for the run's statistics.
class woxOutputCounts {
public:
    /// The argument with which `setTotalPageCount` and `setDocumentCounter` count one more.
    static constexpr int kAddOne = -1;

    virtual ~woxOutputCounts() = default;

    virtual void setDocumentCounter(int count) = 0;
    virtual void setTotalPageCount(int count) = 0;
    /// Counts in the total too.
    virtual void incrementOutputFileCount() = 0;
    virtual int getTotalOutputFileCount() const = 0;
};
