#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"

#include <array>
#include <span>
#include <utility>

#include "core/DataStructures/Streams/woxStream.h"

namespace {

constexpr std::array<bool, 256> membershipOf(woxByteSpan codes) {
    std::array<bool, 256> isMember{};
    for (const uint8_t code : codes) isMember[code] = true;
    return isMember;
}

constexpr auto kIsTypeCode = membershipOf(woxStructuredField::abySFTypeCodes);
constexpr auto kIsCategoryCode = membershipOf(woxStructuredField::abySFCategoryCodes);

}  // namespace

void woxStructuredField::clear() {
    length_ = 0;
    typeId_ = 0;
    flag_ = 0;
    sequenceNumber_ = 0;
    afp_ = false;
}

woxStructuredField* woxStructuredField::storeSFIBlock(const woxStructuredField* source) {
    if (source == this) return this;
    length_ = source->length_;
    typeId_ = source->typeId_;
    flag_ = source->flag_;
    sequenceNumber_ = source->sequenceNumber_;
    offsetInFile_ = source->offsetInFile_;
    extension_ = source->extension_;
    storage_.assign(source->bytes().begin(), source->bytes().end());
    useStorage(storage_.size());
    setPosition(source->position());
    return this;
}

bool woxStructuredField::isValidSFType() const {
    return kIsTypeCode[typeCode()] && kIsCategoryCode[categoryCode()];
}

void woxStructuredField::setExtData(woxBytes extension) {
    extension_ = std::move(extension);
}

void woxStructuredField::setExtLength(uint8_t length) {
    if (length < extension_.size()) extension_.resize(length);
}

void woxStructuredField::setSFData(woxBytes data) {
    storage_ = std::move(data);
    useStorage(storage_.size());
}

void woxStructuredField::readSFData(woxStream& input, size_t count) {
    if (storage_.size() < count) storage_.resize(count);
    useStorage(0);  // An input that ends inside the data leaves none, not a mix of two fields.
    input.getBytes(std::span(storage_).first(count));
    useStorage(count);
}

void woxStructuredField::useStorage(size_t length) {
    triplet_.clear();
    setBytes({storage_.data(), length});
}

woxTriplet* woxStructuredField::getTriplet() {
    if (unreadBytes().size() < kTripletHeaderSize) return nullptr;
    triplet_.clear();

    const uint8_t length = getByte();
    if (length == 0) return nullptr;
    const uint8_t id = getByte();
    const int dataLength = length - kTripletHeaderSize;
    if (dataLength <= 0 || dataLength > getAvailableBytes()) return nullptr;

    triplet_.lend(length, id, getBytes(dataLength));
    return &triplet_;
}
