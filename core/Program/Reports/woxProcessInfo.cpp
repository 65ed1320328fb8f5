#include "core/Program/Reports/woxProcessInfo.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

woxProcessInfo::~woxProcessInfo() {
    close();
}

void woxProcessInfo::setTimeStamp(int64_t start, int64_t end) {
    startTime_ = start;
    endTime_ = end;
    elapsed_ = end - start;
}

std::string woxProcessInfo::formatLocalTime(int64_t time, const char* format) {
    const std::time_t seconds = time;
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    char text[64];
    return {text, std::strftime(text, sizeof text, format, &local)};
}

std::string woxProcessInfo::formatElapsedTime(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);  // The clock may have been set back.
    return formatText("%02" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void woxProcessInfo::open(const char* name, const char* directory) {
    if (!name || !directory) return;
    std::string path = directory;
    woxUtils::checkAndAddSlash(path);
    if (prefix_) path.append(prefix_.view()).append("_");
    path.append(name).append(formatLocalTime(startTime_, "_%Y%m%d_%H%M%S"));
    if (suffix_) path.append("_").append(suffix_.view());

    close();
    // Runs that start in the same second write reports of their own: the name gets the process id.
    std::string created;
    file_ = woxUtils::openUniqueFile(path, ".txt", created);
    fileName_ = created;
    if (file_) return;
    if (type_ == ProcessInfoType::Statistics) throwMessage(ErrorId::StatisticsFileOpenFailed, fileName_);
    if (type_ == ProcessInfoType::Error) moveToWorkingDirectory(directory, path);
}

void woxProcessInfo::moveToWorkingDirectory(const char* directory, const std::string& stem) {
    warnAndLog(LogFlag::Detail, "Warning! Unable to open the ERROR File in Path %s\n", directory);
    std::string created;
    file_ = woxUtils::openUniqueFile(woxUtils::getFileNameOnly(stem.c_str(), true).orElse(""), ".txt", created);
    fileName_ = created;
    warnAndLog(LogFlag::Detail, "Writing the error file (%s) in the current directory\n", fileName_.get());
}

void woxProcessInfo::write() {
    if (type_ != ProcessInfoType::Statistics && type_ != ProcessInfoType::Error) return;
    static constexpr char kTimeFormat[] = "%d.%m.%Y %H:%M:%S";
    if (version_) print("Version:                     %s\r\n\r\n", version_.get());
    if (copyright_) print("Copyright:                   %s\r\n", copyright_.get());
    if (support_) print("                             %s\r\n", support_.get());
    print("Started at:                  %s\r\n\r\n", formatLocalTime(startTime_, kTimeFormat).c_str());
    print("Ended at:                    %s\r\n\r\n", formatLocalTime(endTime_, kTimeFormat).c_str());
    print("Elapsed time:                %s\r\n\r\n", formatElapsedTime(elapsed_).c_str());
    print("List of Parameters:          %s\r\n\r\n", parameters_.orElse(""));
}

void woxProcessInfo::print(const char* format, ...) {
    if (!file_) return;
    va_list values;
    va_start(values, format);
    std::vfprintf(file_.get(), format, values);
    va_end(values);
}

void woxProcessInfo::close() {
    if (!file_) return;
    const bool failed = std::ferror(file_.get()) != 0;
    const int error = errno;
    if (std::fclose(file_.release()) == 0 && !failed) return;
    // A report cut short, or an empty one, would read as if the run had nothing to say.
    if (fileName_) std::remove(fileName_.get());
    printConsole("Warning! The report %s could not be written (%s) and is removed\n", fileName_.orElse(""),
                 std::strerror(failed ? error : errno));
}
