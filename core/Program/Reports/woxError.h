#pragma once

#include "core/Program/Reports/woxProcessInfo.h"

/// The report "error_<date>_<time>.txt" of a run that failed.
class woxError : public woxProcessInfo {
public:
    woxError() : woxProcessInfo(ProcessInfoType::Error) {}

    /// Opens, writes and closes the report. One that cannot be created raises nothing.
    void write();

    const char* getErrorString() const { return errorText_.get(); }
    void setErrorString(const char* text) { errorText_ = text; }
    /// The directory of the report.
    const char* getErrorFilePath() const { return directory_.get(); }
    void setErrorFilePath(const char* directory) { directory_ = directory; }

private:
    woxNullableText errorText_;
    woxNullableText directory_;
};
