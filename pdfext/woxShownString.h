#pragma once

// A string as a text operator showed it: a copy of its bytes and, once recorded, one entry per character with the
// character code, the code the font assigns (the CID of a composite font), the first Unicode value and the
// character's advance in user space. A character that stands for several letters, a ligature, keeps them all in
// `getUnicodeSequence` and `getLetters`: those the font maps it to, or those of Unicode's ligature character.
//
// The library hands the device a constant string, so the device records its own copy (`record`) at the top of its
// whole-string drawing call and may change that copy afterwards. Each array is absent (null) or holds
// `getCodePointsCount()` elements. Only `record`, `setCodePointsCount` and the copying `setCodePoints` change the
// count; `clear` drops the bytes and the arrays and keeps the count, so a reader tests an array before indexing it.
// A copy takes the bytes only, never the arrays.

#include <CharTypes.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GfxFont;
class GfxState;
class GooString;

class woxShownString {
public:
    woxShownString() = default;
    explicit woxShownString(std::string_view bytes) : bytes_(bytes) {}
    woxShownString(const woxShownString& other) : bytes_(other.bytes_) {}
    woxShownString& operator=(const woxShownString& other);
    woxShownString(woxShownString&&) noexcept = default;
    woxShownString& operator=(woxShownString&&) noexcept = default;
    ~woxShownString() = default;

    /// Takes `string`'s bytes and one entry per character as the current font of `state` decodes them, with the
    /// state's font size, character and word spacing, horizontal scaling and text matrix. A font that maps a
    /// character to no Unicode value leaves 0 there. An empty string records nothing and leaves every array absent.
    /// Whatever an earlier `record` took is replaced, and the room of the arrays kept for the next string.
    void record(GfxState* state, const GooString* string);

    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }
    int getLength() const { return static_cast<int>(bytes_.size()); }
    const char* c_str() const { return bytes_.c_str(); }
    /// Begins with the UTF-16 big-endian byte order mark (and is longer than it).
    bool isUnicode() const;

    int getCodePointsCount() const { return count_; }
    void setCodePointsCount(int count) { count_ = count; }

    /// The big-endian value of the one to four bytes of each character.
    const uint32_t* getCodePoints() const { return orNull(codePoints_); }
    /// What the font's decoding returns for each character: the CID, or the byte of an 8-bit font.
    const uint32_t* getCharIDs() const { return orNull(charIDs_); }
    const uint32_t* getUnicodes() const { return orNull(unicodes_); }
    /// Every Unicode value of every character, in order, with the letters of a ligature: "fi" for the one character
    /// of that ligature, also where the font maps it to U+FB01. A character without a value gives 0. Only `record`
    /// fills it; the copying setters and `clear` leave it empty.
    const std::vector<uint32_t>& getUnicodeSequence() const { return sequence_; }
    /// The letters of character `index` where it is a ligature; empty for any other character, and for an index
    /// that `record` gave no character.
    std::span<const uint32_t> getLetters(int index) const;
    /// Whether some character has letters.
    bool hasLetters() const { return sequence_.size() > sequenceStarts_.size(); }
    /// The x and y components of each character's advance in user space.
    const double* getWidths() const { return orNull(widths_); }
    const double* getHeights() const { return orNull(heights_); }

    /// Copying setters: the first `count` elements of `source`, or absent for a null source or a count below 1.
    /// Only `setCodePoints` also sets the count, and only when it copied.
    void setCodePoints(const uint32_t* source, int count);
    void setCharIDs(const uint32_t* source, int count) { copyInto(charIDs_, source, count); }
    void setUnicodes(const uint32_t* source, int count) { copyInto(unicodes_, source, count); }
    void setWidths(const double* source, int count) { copyInto(widths_, source, count); }
    void setHeights(const double* source, int count) { copyInto(heights_, source, count); }

    /// Empties the bytes and drops the five arrays; the count stays.
    void clear();

private:
    template <typename T>
    static const T* orNull(const std::vector<T>& values) {
        return values.empty() ? nullptr : values.data();
    }
    template <typename T>
    static void copyInto(std::vector<T>& target, const T* source, int count) {
        if (source && count > 0) {
            target.assign(source, source + count);
        } else {
            target.clear();
            target.shrink_to_fit();
        }
    }

    /// Decodes `bytes_` into the arrays and gives the count of characters. The arrays that hold one value for each
    /// character keep their size from string to string, so they may hold more than the count.
    int decodeCharacters(const GfxState& state, const GfxFont& font);

    std::string bytes_;
    int count_ = 0;
    std::vector<uint32_t> codePoints_;
    std::vector<uint32_t> charIDs_;
    std::vector<uint32_t> unicodes_;
    std::vector<uint32_t> sequence_;
    std::vector<uint32_t> sequenceStarts_;  ///< Where each character's values begin in `sequence_`.
    std::vector<double> widths_;
    std::vector<double> heights_;
};

/// Whether the Unicode values that a font gives a code name a character, a space included, rather than a control
/// character or nothing: fonts that number their glyphs from 1 (as LibreOffice subsets them) put letters and spaces
/// on the codes of control characters and say so in /ToUnicode.
bool namesCharacter(const Unicode* u, int uLen);

/// For a device that draws character by character: what to add to the advance the library gave a character so that
/// whitespace moves like the font's space. A character of one byte whose code is 32, 8, 12, 10, 13 or 9 in a font
/// without a custom encoding advances by the space glyph's advance plus character and word spacing, unless it is a
/// control code that the font maps to a character (`namesCharacter`); any other character keeps the library's advance,
/// which has word spacing on the one byte 0x20 only. `dx`, `dy` are the library's advance in user space, as the device
/// received it; the answer is in user space too, for `GfxState::shift`.
struct woxAdvanceCorrection {
    double dx = 0;
    double dy = 0;
};
woxAdvanceCorrection whitespaceAdvanceCorrection(GfxState* state, double dx, double dy, uint32_t code, int nBytes,
                                                 bool customEncoding, const Unicode* u = nullptr, int uLen = 0);
