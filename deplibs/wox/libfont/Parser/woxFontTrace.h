#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "core/Base/woxLogStream.h"
#include "deplibs/wox/common/woxBytes.h"

/// The detailed log of a character set. It writes nothing unless the level asks for font resources.
class woxFontTrace {
public:
    explicit woxFontTrace(woxLogStream* log = nullptr)
        : log_(log && log->wants(LogFlag::FontResources) ? log : nullptr) {}

    explicit operator bool() const { return log_ != nullptr; }

    [[gnu::format(printf, 2, 3)]] void line(const char* format, ...) const;
    void lines(std::initializer_list<const char*> texts) const;
    /// A line of one repeated character.
    void rule(char character, size_t length) const;

    /// Whether the bit is set. If so, its meaning is logged.
    bool flag(unsigned flags, unsigned bit, const char* meaning) const {
        if (flags & bit) line("%s", meaning);
        return flags & bit;
    }

    /// The big-endian value at `offset`, if it is there. It is logged with a format that takes one number.
    template <std::integral T, size_t Size = sizeof(T)>
    std::optional<T> value(woxByteSpan bytes, size_t offset, const char* format) const {
        const auto found = readBigEndian<T, Size>(bytes, offset);
        if (found) line(format, *found);
        return found;
    }

    /// Logs a value that should be 0 and is not.
    template <std::integral T>
    void reserved(woxByteSpan bytes, size_t offset, const char* format) const {
        if (const T found = readBigEndian<T>(bytes, offset).value_or(0)) line(format, found);
    }

private:
    woxLogStream* log_;
};
