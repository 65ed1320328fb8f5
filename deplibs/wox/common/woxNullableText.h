#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// An owned text for which "no text" differs from the empty text. It may be assigned its own `get()`.
class woxNullableText {
public:
    woxNullableText() = default;
    woxNullableText(const char* text) {
        if (text) text_ = text;
    }
    woxNullableText(std::string text) : text_(std::move(text)) {}

    /// The text, or null.
    const char* get() const { return text_ ? text_->c_str() : nullptr; }
    const char* orElse(const char* fallback) const { return text_ ? text_->c_str() : fallback; }
    /// The text; empty for no text.
    std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(""); }

    explicit operator bool() const { return text_.has_value(); }
    bool isNullOrEmpty() const { return view().empty(); }
    void reset() { text_.reset(); }

    bool operator==(const woxNullableText&) const = default;

private:
    std::optional<std::string> text_;
};

constexpr const char* orEmpty(const char* text) {
    return text ? text : "";
}

constexpr bool isNullOrEmpty(const char* text) {
    return !text || !*text;
}
