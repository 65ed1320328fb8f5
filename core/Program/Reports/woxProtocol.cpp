#include "core/Program/Reports/woxProtocol.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"

namespace {

constexpr char kTime[] = "%H:%M:%S";
constexpr char kTimeAndDate[] = "%H:%M:%S on %d %B %Y";
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

const char* textOf(woxProtocol::DocumentStatus status) {
    switch (status) {
    case woxProtocol::DocumentStatus::Ok: return "Ok";
    case woxProtocol::DocumentStatus::Error: return "Error";
    default: return "";
    }
}

}  // namespace

woxProtocol::~woxProtocol() {
    endAbandonedLine();
}

void woxProtocol::writeHeader() {
    open("protocol", theIni().getOutputFilePath());
    print("Running %s at %s using : %s\r\n", orEmpty(getVersion()),
          formatLocalTime(getStartTime(), kTimeAndDate).c_str(), orEmpty(getParmList()));
}

void woxProtocol::writeFileHeader() {
    endAbandonedLine();
    print("\r\n");
    if (requestId_) print("Process Spool Request Id: %s\r\n", requestId_.get());
    print("Processing Spool File: %s\r\n", orEmpty(getInputFileName()));
}

void woxProtocol::write() {
    beginLine(static_cast<int>(documentId_), getEndTime());
    if (isOpen()) openLineFile_ = outputFile_;
}

void woxProtocol::writeProcessStatus() {
    endLine(outputFile_.get(), status_);
}

void woxProtocol::writeZULSProcessStatus(int id, int64_t time, const char* outputFile, DocumentStatus status) {
    beginLine(id, time);
    endLine(orEmpty(outputFile), status);
}

void woxProtocol::writeFooter() {
    endAbandonedLine();
    print("\r\n%s ended at %s, Elapsed Time %s\r\n", orEmpty(getVersion()),
          formatLocalTime(getEndTime(), kTimeAndDate).c_str(),
          formatElapsedTime(getElapsedTime() % kSecondsPerDay).c_str());
    close();
}

void woxProtocol::beginLine(int id, int64_t time) {
    endAbandonedLine();
    print("[%s] Processing Document Id : %d", formatLocalTime(time, kTime).c_str(), id);
}

void woxProtocol::endLine(const char* outputFile, DocumentStatus status) {
    if (outputFile) print(", %s", outputFile);
    print(" : %s\r\n", textOf(status));
    openLineFile_.reset();
}

void woxProtocol::endAbandonedLine() {
    if (openLineFile_) endLine(openLineFile_->get(), DocumentStatus::Error);
}
