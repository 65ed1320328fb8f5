#include "deplibs/wox/libimage/Encoder/woxImgTIFF.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

const char* spoolDirectory() {
    const char* directory = woxImgProcessor::getTempPath();
    return isNullOrEmpty(directory) ? woxTempFile::defaultDirectory() : directory;
}

}  // namespace

bool woxImgTIFFSpool::takeMemory(uint64_t size) {
    if (size > memoryLeft_) return false;
    memoryLeft_ -= size;
    return true;
}

uint64_t woxImgTIFFSpool::append(woxByteSpan data) {
    if (!file_) file_ = woxTempFile::createUnnamed(spoolDirectory());
    if (!file_) throwImgError(woxImgMsg::OpenFailed, spoolDirectory(), errno, std::strerror(errno));
    if (pwrite(fileno(file_.get()), data.data(), data.size(), static_cast<off_t>(length_)) != std::ssize(data)) {
        throwImgError(woxImgMsg::WriteFailed, spoolDirectory());
    }
    return std::exchange(length_, length_ + data.size());
}

void woxImgTIFFSpool::read(uint64_t offset, std::span<uint8_t> data) {
    if (pread(fileno(file_.get()), data.data(), data.size(), static_cast<off_t>(offset)) != std::ssize(data)) {
        throwImgError(woxImgMsg::ReadFailed, spoolDirectory(), errno, std::strerror(errno));
    }
}

woxImgTIFF::ColorMap woxImgTIFF::copyMap(std::span<const uint16_t> values) const {
    const auto taken = values.first(std::min<size_t>(std::max(getColorTableSize(), 0), values.size()));
    return {taken.begin(), taken.end()};
}

bool woxImgTIFF::addStripData(woxByteSpan data, const std::shared_ptr<woxImgTIFFSpool>& spool) {
    if (data.empty()) return false;
    _woxImgTIFFStrip strip;
    strip.length = data.size();
    if (woxImgProcessor::getMemUsage() != WOXIMG_MEM_USAGE::TempFiles && spool->takeMemory(data.size())) {
        strip.data.assign(data.begin(), data.end());
    } else {
        strip.spool = spool;
        strip.offset = spool->append(data);
    }
    strips_.push_back(std::move(strip));
    return true;
}

uint64_t woxImgTIFF::getEncodedDataLength() const {
    uint64_t length = 0;
    for (const _woxImgTIFFStrip& strip : strips_) length += strip.length;
    return length;
}

woxBytes woxImgTIFF::getEncodedData() const {
    woxBytes data(getEncodedDataLength());
    std::span<uint8_t> rest = data;
    for (const _woxImgTIFFStrip& strip : strips_) {
        if (strip.spool) {
            strip.spool->read(strip.offset, rest.first(strip.length));
        } else {
            std::copy(strip.data.begin(), strip.data.end(), rest.begin());
        }
        rest = rest.subspan(strip.length);
    }
    return data;
}
