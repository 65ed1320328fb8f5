#include "core/DataStructures/Streams/woxBufferStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr size_t kLeastGrowth = 1024;

uint8_t* allocated(void* memory) {
    if (!memory) throw "Memory allocation for buffer stream failed";
    return static_cast<uint8_t*>(memory);
}

}  // namespace

woxBufferStream::woxBufferStream(size_t capacity) {
    if (capacity == 0) return;
    owned_.reset(allocated(std::calloc(capacity, 1)));
    data_ = owned_.get();
    capacity_ = filled_ = capacity;
    nameAfter(data_);
}

void woxBufferStream::initialize() {
    setData({}, false);
    setOffset(0);
    setIfResourceFile(false);
}

void woxBufferStream::setData(woxByteSpan data, bool borrow) {
    if (borrow && data.empty()) return setDataLen(0);

    // The copy is made before the old buffer goes, since `data` may lie in it.
    woxMallocHandle<uint8_t> copy;
    if (!borrow && !data.empty()) {
        copy.reset(allocated(std::malloc(data.size())));
        std::memcpy(copy.get(), data.data(), data.size());
    }
    owned_ = std::move(copy);
    capacity_ = owned_ ? data.size() : 0;
    data_ = borrow ? data.data() : owned_.get();
    filled_ = data.size();
    setDataLen(static_cast<long>(filled_));
    if (data.empty()) return;
    setOffset(0);
    nameAfter(data_);
}

void woxBufferStream::setDataLen(long length) {
    dropWindow();
    woxStream::setDataLen(std::min(length, static_cast<long>(filled_)));
}

void woxBufferStream::reserve(size_t capacity) {
    const bool borrowed = isBorrowed();
    uint8_t* const grown = allocated(std::realloc(owned_.get(), capacity));
    static_cast<void>(owned_.release());  // realloc has taken it over
    owned_.reset(grown);
    if (borrowed) std::memcpy(grown, data_, filled_);
    data_ = grown;
    capacity_ = capacity;
}

void woxBufferStream::write(woxByteSpan bytes) {
    const size_t start = std::max(getOffset(), 0L);
    const size_t end = start + bytes.size();
    if (!owned_ || end > capacity_) reserve(std::max({end, filled_, 2 * capacity_, capacity_ + kLeastGrowth}));

    if (start > filled_) std::fill(owned_.get() + filled_, owned_.get() + start, 0);
    std::ranges::copy(bytes, owned_.get() + start);
    filled_ = std::max(filled_, end);
    setDataLen(static_cast<long>(end));
    setOffset(static_cast<long>(end));
}

woxByteSpan woxBufferStream::nextWindow() {
    const woxByteSpan rest = clampedSpan(getData(), getOffset());
    if (rest.empty()) throwMessage(InfoId::ReadBeyondBounds);
    return rest;
}

void woxBufferStream::setIf5A() {
    if (filled_ == 0) throwMessage(ErrorId::InputStreamOpenFailed);
    if (data_[0] == kFieldCarriageControl) set5A(true);
}

void woxBufferStream::nameAfter(const void* address) {
    namedAddress_ = reinterpret_cast<uintptr_t>(address);
    namedLength_ = getDataLen();
    name_.clear();
}

void woxBufferStream::setName(const char* name) {
    if (!name) printUnlessQuiet("Warning! Null Input Buffer\n");
    nameAfter(name);
}

const char* woxBufferStream::getName() const {
    if (namedAddress_ == 0) return nullptr;
    if (name_.empty()) name_ = formatText("0x%x:%ld", static_cast<uint32_t>(namedAddress_), namedLength_);
    return name_.c_str();
}
