#include "core/DataStructures/Streams/woxFTPStream.h"

#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxModcaIds.h"

namespace {

constexpr long kBlockSize = 32768;
constexpr uint8_t kEmptyFileMark = 0xFF;

}  // namespace

woxFTPStream::woxFTPStream(const char* host, const char* user, const char* password, uint16_t port,
                           const char* fileName)
    : facade_(host, user, password, port) {
    facade_.setFileName(fileName);
    initialize();
}

woxFTPStream::~woxFTPStream() {
    try {
        if (isOpen()) close();
        facade_.finalize();
    } catch (woxException* caught) {
        const std::unique_ptr<woxException> reported(caught);
    }
}

void woxFTPStream::initialize() {
    facade_.initialize();
    setIfResourceFile(false);
}

void woxFTPStream::open() {
    dropWindow();
    facade_.open();
    const unsigned long size = facade_.getFileSize();
    openEnded_ = size == woxInet::kUnknownSize;
    setDataLen(openEnded_ ? kBlockSize : static_cast<long>(size));
    setOpen(true);
}

void woxFTPStream::close() {
    facade_.close();
    setOpen(false);
    dropWindow();
}

woxByteSpan woxFTPStream::nextWindow() {
    block_.resize(kBlockSize);
    unsigned long received = 0;
    if (facade_.read(block_.data(), block_.size(), &received) < 0) {
        throwMessage(ErrorId::FtpReadFailed, facade_.getFileName(), "");
    }
    if (received == 0) throwMessage(InfoId::EndOfSpool, getName());
    // A stream of unknown size keeps its length a block ahead, so that it never reports itself empty.
    if (openEnded_) setDataLen(getOffset() + static_cast<long>(received) + kBlockSize);
    return clampedSpan(block_, 0, received);
}

void woxFTPStream::setIf5A() {
    const uint8_t first = peek().front();
    if (first == kEmptyFileMark) throwMessage(ErrorId::FileEmpty, getName());
    if (first == kFieldCarriageControl) set5A(true);
}

void woxFTPStream::setProperty(woxPropertyName name, const char* value) {
    if (name == PROP_FILE_PATH) setCurrentDirectory(value);
    if (name == PROP_FILE_NAME) facade_.setFileName(value);
    if (name == PROP_COMMAND) sendCommand(value);
}

const char* woxFTPStream::getProperty(woxPropertyName name) const {
    switch (name) {
    case PROP_FILE_PATH: return getCurrentDirectory();
    case PROP_FILE_NAME: return facade_.getFileName();
    case PROP_HOST_NAME: return facade_.getHostName();
    default: return nullptr;
    }
}
