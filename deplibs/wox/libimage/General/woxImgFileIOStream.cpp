#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "deplibs/wox/libimage/General/woxImgException.h"

int woxImgFileIOStream::open() {
    if (file_) return 1;
    if (isNullOrEmpty(getName())) throwImgError(woxImgMsg::FileNameEmpty);
    file_ = woxPendingFile::create(getName(), "wb+");
    if (!file_) {
        const int error = errno;
        failure_ = error;
        throwImgError(woxImgMsg::OpenFailed, getName(), error, std::strerror(error));
    }
    offset_ = 0;
    dataLength_ = 0;
    return 1;
}

int woxImgFileIOStream::close() {
    if (!file_) return 1;
    const bool written = file_->commit();
    if (!written && failure_ == 0) failure_ = errno;
    file_.reset();
    if (!written) throwImgError(woxImgMsg::WriteFailed, getName());
    return 1;
}

void woxImgFileIOStream::setOffset(unsigned long offset) {
    if (!file()) return;
    offset_ = offset;
    std::fseek(file(), static_cast<long>(offset), SEEK_SET);
}

long woxImgFileIOStream::getOffset() {
    const long position = file() ? std::ftell(file()) : -1;
    if (position >= 0) offset_ = static_cast<unsigned long>(position);
    return position;
}

int woxImgFileIOStream::skipBytes(unsigned long count) {
    setOffset(offset_ + count);
    return 1;
}

int woxImgFileIOStream::readByte() {
    uint8_t byte = 0;
    return readBytes({&byte, 1}) == 1 ? byte : -1;
}

long woxImgFileIOStream::readBytes(std::span<uint8_t> buffer) {
    if (!file()) return -1;
    return buffer.empty() ? 0 : advance(std::fread(buffer.data(), 1, buffer.size(), file()), buffer.size());
}

int woxImgFileIOStream::writeByte(uint8_t byte) {
    return writeBytes({&byte, 1}) == 1 ? 1 : -1;
}

long woxImgFileIOStream::writeBytes(woxByteSpan bytes) {
    if (!file()) return -1;
    if (bytes.empty()) return 0;
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file());
    if (written < bytes.size() && failure_ == 0) failure_ = errno;
    return advance(written, bytes.size());
}

long woxImgFileIOStream::advance(size_t transferred, size_t wanted) {
    offset_ += transferred;
    if (transferred == wanted) dataLength_ = std::max(dataLength_, offset_);
    return static_cast<long>(transferred);
}
