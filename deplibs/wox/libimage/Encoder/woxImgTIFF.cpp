#include "deplibs/wox/libimage/Encoder/woxImgTIFF.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

const char* spoolDirectory() {
    const char* directory = woxImgProcessor::getTempPath();
    return isNullOrEmpty(directory) ? woxTempFile::defaultDirectory() : directory;
}

/// The fixed part of a description's record, which the colour maps and the JPEG tables follow. The record is read
/// back by the process that wrote it, so it holds the description's own bytes.
struct DescriptionHead {
    _woxImgInfo info;
    int32_t colorTableSize = 0;
    int32_t predictor = 0;
    uint64_t mapEntries[3] = {};
    uint64_t tablesLength = 0;
};
static_assert(std::is_trivially_copyable_v<DescriptionHead>);

template <typename T>
requires std::is_trivially_copyable_v<T>
void appendObjects(woxBytes& record, std::span<const T> objects) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(objects.data());
    record.insert(record.end(), bytes, bytes + objects.size_bytes());
}

/// Takes `count` objects from the front of `record`; false when it holds fewer.
template <typename T>
requires std::is_trivially_copyable_v<T>
bool takeObjects(woxByteSpan& record, uint64_t count, std::vector<T>& objects) {
    if (count > record.size() / sizeof(T)) return false;
    objects.resize(count);
    // An empty vector's data may be null, which memcpy may not be handed even for no bytes.
    if (count > 0) std::memcpy(objects.data(), record.data(), count * sizeof(T));
    record = record.subspan(count * sizeof(T));
    return true;
}

}  // namespace

woxImgTIFF::ColorMap woxImgTIFF::copyMap(std::span<const uint16_t> values) const {
    const auto taken = values.first(std::min<size_t>(std::max(getColorTableSize(), 0), values.size()));
    return {taken.begin(), taken.end()};
}

uint64_t woxImgTIFF::footprint() const {
    return sizeof *this + (red_.size() + green_.size() + blue_.size()) * sizeof(uint16_t) + jpegTables_.size();
}

woxBytes woxImgTIFF::toRecord() const {
    DescriptionHead head;
    std::memset(static_cast<void*>(&head), 0, sizeof head);  // so that no byte of the record is left undefined
    if (getInfo()) head.info = *getInfo();
    head.colorTableSize = getColorTableSize();
    head.predictor = predictor_;
    head.mapEntries[0] = red_.size();
    head.mapEntries[1] = green_.size();
    head.mapEntries[2] = blue_.size();
    head.tablesLength = jpegTables_.size();

    woxBytes record;
    record.reserve(footprint());
    appendObjects(record, std::span<const DescriptionHead>(&head, 1));
    for (const ColorMap* map : {&red_, &green_, &blue_}) appendObjects(record, std::span<const uint16_t>(*map));
    appendBytes(record, jpegTables_);
    return record;
}

std::unique_ptr<woxImgTIFF> woxImgTIFF::fromRecord(woxByteSpan record) {
    if (record.size() < sizeof(DescriptionHead)) return nullptr;
    DescriptionHead head;
    std::memcpy(static_cast<void*>(&head), record.data(), sizeof head);
    record = record.subspan(sizeof head);

    auto page = std::make_unique<woxImgTIFF>();
    page->setInfo(head.info);
    page->setColorTableSize(head.colorTableSize);
    page->predictor_ = head.predictor;
    ColorMap* const maps[] = {&page->red_, &page->green_, &page->blue_};
    for (size_t i = 0; i < std::size(maps); ++i) {
        if (!takeObjects(record, head.mapEntries[i], *maps[i])) return nullptr;
    }
    if (!takeObjects(record, head.tablesLength, page->jpegTables_)) return nullptr;
    return page;
}

void woxImgTIFFSpool::keep(std::unique_ptr<woxImgTIFF> page, woxBytes data) {
    const bool inMemory = filedPages_ == 0 && woxImgProcessor::getMemUsage() != WOXIMG_MEM_USAGE::TempFiles &&
                          takeMemory(page->footprint() + data.size());
    if (inMemory) {
        pages_.push_back({std::move(page), std::move(data)});
        return;
    }
    const woxBytes description = page->toRecord();
    const RecordHead head = {description.size(), data.size()};
    append({reinterpret_cast<const uint8_t*>(&head), sizeof head});
    append(description);
    append(data);
    ++filedPages_;
}

void woxImgTIFFSpool::forEach(const std::function<void(const woxImgTIFF&, woxByteSpan)>& use) {
    for (const KeptPage& page : pages_) use(*page.description, page.data);

    uint64_t offset = 0;
    woxBytes description;
    woxBytes data;
    for (uint64_t page = 0; page < filedPages_; ++page) {
        RecordHead head;
        read(offset, {reinterpret_cast<uint8_t*>(&head), sizeof head});
        description.resize(head.descriptionLength);
        read(offset + sizeof head, description);
        data.resize(head.dataLength);
        read(offset + sizeof head + description.size(), data);
        offset += sizeof head + description.size() + data.size();

        const std::unique_ptr<woxImgTIFF> kept = woxImgTIFF::fromRecord(description);
        if (!kept) throwImgError(woxImgMsg::ReadFailed, spoolDirectory(), EIO, std::strerror(EIO));
        use(*kept, data);
    }
}

bool woxImgTIFFSpool::takeMemory(uint64_t size) {
    if (size > memoryLeft_) return false;
    memoryLeft_ -= size;
    return true;
}

void woxImgTIFFSpool::append(woxByteSpan data) {
    if (!file_) file_ = woxTempFile::createUnnamed(spoolDirectory());
    if (!file_) throwImgError(woxImgMsg::OpenFailed, spoolDirectory(), errno, std::strerror(errno));
    if (pwrite(fileno(file_.get()), data.data(), data.size(), static_cast<off_t>(length_)) != std::ssize(data)) {
        throwImgError(woxImgMsg::WriteFailed, spoolDirectory());
    }
    length_ += data.size();
}

void woxImgTIFFSpool::read(uint64_t offset, std::span<uint8_t> data) {
    if (pread(fileno(file_.get()), data.data(), data.size(), static_cast<off_t>(offset)) != std::ssize(data)) {
        throwImgError(woxImgMsg::ReadFailed, spoolDirectory(), errno, std::strerror(errno));
    }
}
