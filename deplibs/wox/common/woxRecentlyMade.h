#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// What was made of the byte strings that came last, such as the font programs that the inputs of a run embed again
/// and again, the latest used first, within a bound on the bytes kept: a value made of equal bytes is not made again.
/// Bytes beyond the bound are not kept, nor is what is made of them; where what is made takes far more memory than its
/// bytes, the values kept are bounded in number as well. One thread uses it at a time.
///
/// The bytes are kept once, shared: a value that must hold them as long as it lives, such as a face that a font
/// library reads from them, is made of the shared bytes where `make` takes them (`Bytes`), and holds no copy.
template <typename Value>
class woxRecentlyMade {
public:
    using Bytes = std::shared_ptr<const std::string>;

    explicit woxRecentlyMade(size_t mostBytes, size_t mostValues = SIZE_MAX)
        : mostBytes_(mostBytes), mostValues_(mostValues) {}

    /// What `make(bytes)` made of equal bytes before, or makes now. The value lasts until the next call.
    template <typename Make>
    const Value& of(std::string_view bytes, Make make) {
        return ofBytes(bytes, nullptr, make);
    }
    /// As `of`, keeping the bytes given, not a copy of them, when it keeps them.
    template <typename Make>
    const Value& of(const Bytes& bytes, Make make) {
        return ofBytes(*bytes, &bytes, make);
    }

private:
    struct Kept {
        size_t digest;
        Bytes bytes;
        Value value;
    };

    template <typename Make>
    const Value& ofBytes(std::string_view bytes, const Bytes* given, Make& make) {
        const size_t digest = std::hash<std::string_view>{}(bytes);
        const auto kept = std::ranges::find_if(
            kept_, [&](const Kept& entry) { return entry.digest == digest && *entry.bytes == bytes; });
        if (kept != kept_.end()) {
            kept_.splice(kept_.begin(), kept_, kept);
            return kept_.front().value;
        }
        Bytes shared = given ? *given : nullptr;
        if (bytes.size() > mostBytes_) {
            if constexpr (kTakesBytes<Make>) {
                return unkept_.emplace(make(shared ? shared : std::make_shared<const std::string>(bytes)));
            } else {
                return unkept_.emplace(make(bytes));
            }
        }
        if (!shared) shared = std::make_shared<const std::string>(bytes);
        Value value = madeOf(make, shared);
        kept_.push_front({digest, std::move(shared), std::move(value)});
        keptBytes_ += bytes.size();
        while (keptBytes_ > mostBytes_ || kept_.size() > mostValues_) {
            keptBytes_ -= kept_.back().bytes->size();
            kept_.pop_back();
        }
        return kept_.front().value;
    }

    template <typename Make>
    static constexpr bool kTakesBytes = std::invocable<Make&, const Bytes&>;

    template <typename Make>
    static Value madeOf(Make& make, const Bytes& bytes) {
        if constexpr (kTakesBytes<Make>) {
            return make(bytes);
        } else {
            return make(std::string_view(*bytes));
        }
    }

    size_t mostBytes_;
    size_t mostValues_;
    std::list<Kept> kept_;
    size_t keptBytes_ = 0;
    std::optional<Value> unkept_;
};
