#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "deplibs/wox/libimage/General/woxImgEnums.h"

/// One parameter: a number, a pointer or a text. Whole numbers may be read at any width; nothing else converts.
class woxImgParamValue {
public:
    static constexpr size_t kMaxTextLength = 1023;

    void setNumber(int64_t value) { bits_ = static_cast<uint64_t>(value); }
    void setFloat(float value) { bits_ = std::bit_cast<uint32_t>(value); }
    void setPointer(void* value) { bits_ = std::bit_cast<uintptr_t>(value); }
    void setText(std::string_view text) { text_ = text.substr(0, kMaxTextLength); }

    uint8_t asByte() const { return static_cast<uint8_t>(bits_); }
    int asInt() const { return static_cast<int>(bits_); }
    long asLong() const { return static_cast<long>(bits_); }
    float asFloat() const { return std::bit_cast<float>(static_cast<uint32_t>(bits_)); }
    void* asPointer() const { return std::bit_cast<void*>(bits_); }
    const char* asText() const { return text_.c_str(); }

private:
    uint64_t bits_ = 0;
    std::string text_;
};

/// A parameter set. A new one is all zero; `defaults()` gives the library's defaults.
/// An id outside the enumeration raises TIL013.
class woxImgParams {
public:
    static constexpr int kCount = static_cast<int>(WOXIMG_PARAM::DecodeUnused) + 1;

    static woxImgParams defaults();

    woxImgParamValue& operator[](WOXIMG_PARAM id) { return slots_[indexOf(id)]; }
    const woxImgParamValue& operator[](WOXIMG_PARAM id) const { return slots_[indexOf(id)]; }

    int getInt(WOXIMG_PARAM id) const { return (*this)[id].asInt(); }
    const char* getText(WOXIMG_PARAM id) const { return (*this)[id].asText(); }
    /// A flag is on when it is exactly 1.
    bool isOn(WOXIMG_PARAM id) const { return getInt(id) == 1; }

    WOXIMG_COLORSPACE colorSpace() const { return WOXIMG_COLORSPACE{getInt(WOXIMG_PARAM::ColorSpace)}; }
    WOXIMG_DITHER ditherMethod() const { return WOXIMG_DITHER{getInt(WOXIMG_PARAM::DitherMethod)}; }
    WOXIMG_FILLORDER fillOrder() const { return WOXIMG_FILLORDER{getInt(WOXIMG_PARAM::FillOrder)}; }
    WOXIMG_IPM resizeFilter() const { return WOXIMG_IPM{getInt(WOXIMG_PARAM::ResizeFilter)}; }

    /// Takes an integer, a bool or an enumerator.
    void set(WOXIMG_PARAM id, auto value) { (*this)[id].setNumber(static_cast<int64_t>(value)); }

private:
    [[noreturn]] static void throwInvalidId(int id);

    static size_t indexOf(WOXIMG_PARAM id) {
        const int index = static_cast<int>(id);
        if (index < 0 || index >= kCount) throwInvalidId(index);
        return static_cast<size_t>(index);
    }

    std::array<woxImgParamValue, kCount> slots_;
};
