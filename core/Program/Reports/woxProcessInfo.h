#pragma once

#include <cstdint>
#include <string>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The base of the reports of a run: it names and opens the file, and writes the header that they share.
/// A report is filled by its setters, written once and destroyed. Times are seconds since the epoch.
class woxProcessInfo {
public:
    enum class ProcessInfoType { Statistics = 1, Protocol = 2, Error = 3 };

    explicit woxProcessInfo(ProcessInfoType type) : type_(type) {}
    virtual ~woxProcessInfo();

    /// Creates "<prefix>_<name>_<date>_<time>_<suffix>_<process id>.txt" from the start time, never replacing a
    /// file: a name that is taken gets "_1", "_2" and so on before ".txt". When that fails, statistics raise
    /// `ErrorId::StatisticsFileOpenFailed`, an error report moves to the working directory, and a protocol stays
    /// closed.
    void open(const char* name, const char* directory);
    /// The header. A protocol has none.
    void write();

    ProcessInfoType getProcessInfoType() const { return type_; }
    void setProcessInfoType(ProcessInfoType type) { type_ = type; }

    int64_t getStartTime() const { return startTime_; }
    void setStartTime(int64_t time) { startTime_ = time; }
    int64_t getEndTime() const { return endTime_; }
    void setEndTime(int64_t time) { endTime_ = time; }
    /// Sets both times, and is the only one to set the elapsed time.
    void setTimeStamp(int64_t start, int64_t end);
    int64_t getElapsedTime() const { return elapsed_; }

    const char* getVersion() const { return version_.get(); }
    void setVersion(const char* text) { version_ = text; }
    const char* getParmList() const { return parameters_.get(); }
    void setParmList(const char* text) { parameters_ = text; }
    const char* getInputFileName() const { return inputFileName_.get(); }
    void setInputFileName(const char* text) { inputFileName_ = text; }
    const char* getCopyRight() const { return copyright_.get(); }
    void setCopyRight(const char* text) { copyright_ = text; }
    const char* getSupport() const { return support_.get(); }
    void setSupport(const char* text) { support_ = text; }
    const char* getAdditionalProcessInfo() const { return additionalInfo_.get(); }
    void setAdditionalProcessInfo(const char* text) { additionalInfo_ = text; }
    const char* getFileNamePrefix() const { return prefix_.get(); }
    void setFileNamePrefix(const char* text) { prefix_ = text; }
    const char* getFileNameSuffix() const { return suffix_.get(); }
    void setFileNameSuffix(const char* text) { suffix_ = text; }
    /// The path of the report, once opened.
    const char* getFileName() const { return fileName_.get(); }
    void setFileName(const char* text) { fileName_ = text; }
    const char* getOutputFilename() const { return outputFileName_.get(); }
    void setOutputFilename(const char* text) { outputFileName_ = text; }

    /// A time in local time, by a format of strftime.
    [[gnu::format(strftime, 2, 0)]] static std::string formatLocalTime(int64_t time, const char* format);
    /// "25:00:00" for 25 hours.
    static std::string formatElapsedTime(int64_t seconds);

protected:
    bool isOpen() const { return file_ != nullptr; }
    /// Writes nothing while the file is closed.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    void close();

private:
    void moveToWorkingDirectory(const char* directory, const std::string& stem);

    ProcessInfoType type_;
    int64_t startTime_ = 0;
    int64_t endTime_ = 0;
    int64_t elapsed_ = 0;
    woxFileHandle file_;
    woxNullableText version_;
    woxNullableText parameters_;
    woxNullableText inputFileName_;
    woxNullableText copyright_;
    woxNullableText support_;
    woxNullableText additionalInfo_;
    woxNullableText prefix_;
    woxNullableText suffix_;
    woxNullableText fileName_;
    woxNullableText outputFileName_;
};
