#include "core/Base/woxString.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr const char* kNegativeLength = "Negative value passed to resize string memory";
constexpr const char* kCannotAllocate = "Unable to allocate string at resize";
constexpr const char* kCannotExtend = "Unable to extend string at resize";
constexpr const char* kCannotShrink = "Unable to shrink string at resize";

/// A buffer up to this size is kept however short its text becomes.
constexpr int kSmallCapacity = 256;

std::string_view leading(const char* text, int count) {
    return {text, strnlen(text, count)};
}

int sumOfLengths(int a, int b) {
    const auto sum = checkedSum<int>(a, b);
    if (!sum) throw kCannotExtend;
    return *sum;
}

}  // namespace

woxString::woxString() : woxString(0) {}

woxString::woxString(int length) {
    resize(length);
}

woxString::woxString(const char* text) {
    append(text);
}

woxString::woxString(const char* text, int count) {
    if (!text) return;
    if (count < 0) throw kNegativeLength;
    appendText(leading(text, count), count);
}

woxString::woxString(const woxString* other) {
    append(other);
}

woxString::woxString(const woxString* first, const woxString* second) {
    if (first && second) append(first).append(second);
}

void woxString::resize(int length) {
    if (length < 0) throw kNegativeLength;

    if (!value_) {
        reallocate(length, kCannotAllocate);
    } else if (length > capacity_) {
        reallocate(std::max(length, checkedProduct<int>(capacity_, 2).value_or(INT_MAX)), kCannotExtend);
    } else if (length < length_ && capacity_ > kSmallCapacity && length < capacity_ / 4) {
        reallocate(length, kCannotShrink);
    } else if (length < length_) {
        std::memset(&value_[length], 0, length_ - length);
    }
    length_ = length;
    textEnd_ = kUnknown;
}

void woxString::grow(int growth) {
    resize(sumOfLengths(length_, growth));
}

void woxString::reallocate(int capacity, const char* failure) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(capacity) + 1]());
    if (!buffer) throw failure;
    getBuffer().copy(buffer.get(), capacity);
    value_ = std::move(buffer);
    capacity_ = capacity;
}

bool woxString::contains(const char* pointer) const {
    return value_ && std::less_equal<>()(value_.get(), pointer) && std::less<>()(pointer, value_.get() + length_);
}

void woxString::assign(std::string_view text, int length) {
    if (contains(text.data())) return assign(std::string(text), length);

    resize(length);
    const size_t copied = text.copy(edit(), length);
    std::memset(&value_[copied], 0, length - copied);
}

void woxString::setChar(int index, char character) {
    if (holds(index)) edit()[index] = character;
}

void woxString::setValue(const char* text) {
    if (text) assign(text, strLength(text));
}

void woxString::setNULLValue() {
    static_cast<void>(value_.release());
    textEnd_ = kUnknown;
}

int woxString::toInt(const char* text) {
    return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

int woxString::strLength(const char* text) {
    return text ? static_cast<int>(strnlen(text, INT_MAX)) : 0;
}

woxString& woxString::appendText(std::string_view text, int growth) {
    if (contains(text.data())) return appendText(std::string(text), growth);

    const int start = textEnd_ == kUnknown ? strLength(value_.get()) : textEnd_;
    grow(growth);
    offset_ = start + static_cast<int>(text.copy(&value_[start], text.size()));
    value_[offset_] = '\0';
    // While the length stands, somebody may still be writing through a lent buffer.
    if (growth > 0) textEnd_ = offset_;
    return *this;
}

woxString& woxString::append(char character) {
    return append(&character, 1);
}

woxString& woxString::append(const char* text) {
    return text ? appendText(text, strLength(text)) : *this;
}

woxString& woxString::append(const char* text, int count) {
    return text && count > 0 ? appendText(leading(text, count), count) : *this;
}

woxString& woxString::append(const woxString* other) {
    return other ? appendText(orEmpty(other->getValue()), other->length_) : *this;
}

woxString& woxString::append(int number, const char* format) {
    return append(format ? formatText(format, number).c_str() : "");
}

woxString& woxString::appendHex(const char* bytes, int count) {
    if (!bytes || count <= 0) return *this;
    if (contains(bytes)) return appendHex(std::string(bytes, count).data(), count);

    const int end = sumOfLengths(offset_, count);
    resize(std::max(end, length_));
    appendHex(edit(), offset_, bytes, count);
    offset_ = end;
    return *this;
}

char* woxString::append(char* destination, const char* source, int count) {
    if (!destination || !source) return nullptr;
    return count > 0 ? std::strncat(destination, source, count) : std::strcat(destination, source);
}

char* woxString::append(char* destination, int number, bool hexadecimal) {
    return append(destination, formatText(hexadecimal ? "%02x" : "%02d", number).c_str(), 0);
}

char* woxString::appendHex(char* buffer, int position, const char* bytes, int count) {
    if (!buffer || !bytes) return nullptr;
    if (position >= 0 && count > 0) std::memmove(buffer + position, bytes, count);
    return buffer;
}

char* woxString::copyString(char* destination, const char* source, int count) {
    if (!destination || !source) return nullptr;
    if (count <= 0) count = strLength(source);

    const size_t copied = leading(source, count).size();
    std::memmove(destination, source, copied);
    std::memset(destination + copied, 0, count - copied + 1);
    return destination;
}

woxString& woxString::copyString(const char* text, int count) {
    if (!text || !value_) return *this;
    if (count <= 0) count = strLength(text);
    assign(leading(text, count), count);
    return *this;
}

woxString& woxString::insert(int position, const char* bytes, int count) {
    if (!bytes || count <= 0 || position < 0 || position > length_) return *this;
    if (contains(bytes)) return insert(position, std::string(bytes, count).data(), count);

    const int tail = length_ - position;
    grow(count);
    char* gap = edit() + position;
    std::memmove(gap + count, gap, tail);
    std::memcpy(gap, bytes, count);
    return *this;
}

woxString& woxString::del(int position, int count) {
    if (count <= 0 || position < 0) return *this;
    if (count > length_) throw kNegativeLength;
    if (!holds(position)) return *this;

    count = std::min(count, length_ - position);
    char* gap = edit() + position;
    std::memmove(gap, gap + count, length_ - position - count);
    resize(length_ - count);
    return *this;
}

bool woxString::compare(const char* a, const char* b, bool ignoreCase, int count) {
    if (!a || !b) return false;
    if (!ignoreCase) return (count <= 0 ? std::strcmp(a, b) : std::strncmp(a, b, count)) == 0;
    // Not strncasecmp, which folds by the locale that a script's interpreter sets from the environment.
    for (int i = 0; count <= 0 || i < count; ++i) {
        if (::lowerCase(a[i]) != ::lowerCase(b[i])) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

woxString& woxString::upperCase() {
    for (int i = 0; holds(i); ++i) upperCase(value_[i]);
    return *this;
}

woxString& woxString::lowerCase() {
    for (int i = 0; holds(i); ++i) lowerCase(value_[i]);
    return *this;
}

char* woxString::upperCase(char* text) {
    for (char* c = text; !isNullOrEmpty(c); ++c) upperCase(*c);
    return text;
}

char* woxString::lowerCase(char* text) {
    for (char* c = text; !isNullOrEmpty(c); ++c) lowerCase(*c);
    return text;
}

char woxString::upperCase(char& character) {
    return character = ::upperCase(character);
}

char woxString::lowerCase(char& character) {
    return character = ::lowerCase(character);
}

char* strupr(char* text) {
    return woxString::upperCase(text);
}

char* _strupr(char* text) {
    return woxString::upperCase(text);
}

void _itoa(int value, char* buffer, int /*radix*/) {
    std::snprintf(buffer, sizeof "-2147483648", "%d", value);
}
