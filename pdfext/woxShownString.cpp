#include "pdfext/woxShownString.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <goo/GooString.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

/// The big-endian value of a character's bytes; a code of another length counts by its first byte.
uint32_t codePointOf(const unsigned char* bytes, int length) {
    if (length < 1 || length > 4) return bytes[0];
    uint32_t value = 0;
    for (int i = 0; i < length; ++i) value = (value << 8) | bytes[i];
    return value;
}

/// The Latin ligatures that Unicode has a character of their own for, as some fonts' maps give them, and their
/// letters.
struct LigatureLetters {
    uint32_t ligature;
    std::array<uint32_t, 3> letters;
    size_t count;
};
constexpr LigatureLetters kLigatures[] = {
    {0xFB00, {'f', 'f'}, 2},      {0xFB01, {'f', 'i'}, 2}, {0xFB02, {'f', 'l'}, 2}, {0xFB03, {'f', 'f', 'i'}, 3},
    {0xFB04, {'f', 'f', 'l'}, 3}, {0xFB05, {'s', 't'}, 2}, {0xFB06, {'s', 't'}, 2},
};

bool isLigature(Unicode value) {
    return value >= kLigatures[0].ligature && value <= std::end(kLigatures)[-1].ligature;
}

/// What a character that the font maps to `values` stands for: its letters, where it is one of those ligatures.
std::span<const uint32_t> lettersOf(std::span<const Unicode> values) {
    if (values.size() == 1 && isLigature(values[0])) {
        for (const LigatureLetters& known : kLigatures) {
            if (known.ligature == values[0]) return std::span(known.letters).first(known.count);
        }
    }
    return values;
}

/// Character and word spacing (word spacing only for the one-byte space), horizontal scaling and the text matrix,
/// as the state gives them for one string.
struct Spacing {
    double charSpace, wordSpace, horizScaling, fontSize;
    bool vertical;

    Spacing(const GfxState& state, const GfxFont& font)
        : charSpace(state.getCharSpace()),
          wordSpace(state.getWordSpace()),
          horizScaling(state.getHorizScaling()),
          fontSize(state.getFontSize()),
          vertical(font.getWMode() == 1) {}

    /// The advance `dx`, `dy` in text space before spacing, in user space after it.
    void apply(const GfxState& state, double dx, double dy, bool space, double* userX, double* userY) const {
        double width = dx * fontSize;
        double height = dy * fontSize;
        const double spacing = charSpace + (space ? wordSpace : 0);
        if (vertical) {
            height += spacing;
        } else {
            width = (width + spacing) * horizScaling;
        }
        state.textTransformDelta(width, height, userX, userY);
    }
};

/// Out of line, since a record used for string after string seldom grows: the check alone stays in the caller.
template <typename T>
[[gnu::noinline]] void growTo(std::vector<T>& values, size_t count) {
    values.resize(count);
}

/// Room for `count` values at the front of `values`, which keeps what lies beyond: a record used for string after
/// string then sizes an array only for a longer string than any before.
template <typename T>
T* roomFor(std::vector<T>& values, size_t count) {
    if (values.size() < count) [[unlikely]]
        growTo(values, count);
    return values.data();
}

}  // namespace

/// Puts the characters of the string into the arrays: those of one entry per character are written in place, up to
/// the count, which the string's bytes bound.
int woxShownString::decodeCharacters(const GfxState& state, const GfxFont& font) {
    const size_t most = bytes_.size();
    uint32_t* const codePoints = roomFor(codePoints_, most);
    uint32_t* const charIDs = roomFor(charIDs_, most);
    uint32_t* const unicodes = roomFor(unicodes_, most);
    double* const widths = roomFor(widths_, most);
    double* const heights = roomFor(heights_, most);
    sequence_.clear();
    sequence_.reserve(most);
    sequenceStarts_.clear();
    sequenceStarts_.reserve(most);

    const Spacing spacing(state, font);
    const auto* cursor = reinterpret_cast<const unsigned char*>(bytes_.data());
    int remaining = static_cast<int>(most);
    size_t count = 0;
    while (remaining > 0) {
        CharCode code = 0;
        const Unicode* u = nullptr;
        int uLen = 0;
        double dx = 0, dy = 0, originX = 0, originY = 0;
        int n = font.getNextChar(reinterpret_cast<const char*>(cursor), remaining, &code, &u, &uLen, &dx, &dy, &originX,
                                 &originY);
        n = std::clamp(n, 1, remaining);
        codePoints[count] = n == 1 ? cursor[0] : codePointOf(cursor, n);
        charIDs[count] = code;
        const bool mapped = uLen > 0 && u;
        unicodes[count] = mapped ? u[0] : 0;
        sequenceStarts_.push_back(static_cast<uint32_t>(sequence_.size()));
        if (!mapped) {
            sequence_.push_back(0);
        } else if (uLen == 1 && !isLigature(u[0])) {
            sequence_.push_back(u[0]);
        } else {
            const std::span<const uint32_t> letters = lettersOf(std::span(u, static_cast<size_t>(uLen)));
            sequence_.insert(sequence_.end(), letters.begin(), letters.end());
        }
        spacing.apply(state, dx, dy, n == 1 && cursor[0] == 0x20, &widths[count], &heights[count]);
        ++count;
        cursor += n;
        remaining -= n;
    }
    return static_cast<int>(count);
}

namespace {

constexpr std::array<uint32_t, 6> kWhitespaceCodes = {32, 8, 12, 10, 13, 9};

bool isWhitespace(uint32_t code, int nBytes, bool customEncoding, bool namedCharacter) {
    return nBytes == 1 && !customEncoding && (code == ' ' || !namedCharacter) &&
           std::find(kWhitespaceCodes.begin(), kWhitespaceCodes.end(), code) != kWhitespaceCodes.end();
}

}  // namespace

woxShownString& woxShownString::operator=(const woxShownString& other) {
    if (this != &other) {
        bytes_ = other.bytes_;
        count_ = 0;
        codePoints_.clear();
        charIDs_.clear();
        unicodes_.clear();
        sequence_.clear();
        sequenceStarts_.clear();
        widths_.clear();
        heights_.clear();
    }
    return *this;
}

bool woxShownString::isUnicode() const {
    return bytes_.size() > 1 && static_cast<unsigned char>(bytes_[0]) == 0xFE &&
           static_cast<unsigned char>(bytes_[1]) == 0xFF;
}

void woxShownString::setCodePoints(const uint32_t* source, int count) {
    copyInto(codePoints_, source, count);
    if (source && count > 0) count_ = count;
}

void woxShownString::clear() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    setCodePoints(nullptr, 0);
    setCharIDs(nullptr, 0);
    setUnicodes(nullptr, 0);
    setWidths(nullptr, 0);
    setHeights(nullptr, 0);
    sequence_.clear();
    sequence_.shrink_to_fit();
    sequenceStarts_.clear();
    sequenceStarts_.shrink_to_fit();
}

std::span<const uint32_t> woxShownString::getLetters(int index) const {
    const auto i = static_cast<size_t>(index);
    if (index < 0 || i >= sequenceStarts_.size()) return {};
    const size_t begin = sequenceStarts_[i];
    const size_t end = i + 1 < sequenceStarts_.size() ? sequenceStarts_[i + 1] : sequence_.size();
    if (end - begin < 2) return {};
    return std::span<const uint32_t>(sequence_).subspan(begin, end - begin);
}

void woxShownString::record(GfxState* state, const GooString* string) {
    // Assigned and cleared rather than built anew, so that a record used for string after string keeps its room.
    if (string) {
        bytes_ = string->toStr();
    } else {
        bytes_.clear();
    }
    const GfxFont* font = state ? state->getFont().get() : nullptr;
    count_ = font ? decodeCharacters(*state, *font) : 0;
    if (count_ == 0) {
        for (std::vector<uint32_t>* values : {&codePoints_, &charIDs_, &unicodes_, &sequence_, &sequenceStarts_}) {
            values->clear();
        }
        widths_.clear();
        heights_.clear();
    }
}

bool namesCharacter(const Unicode* u, int uLen) {
    constexpr Unicode kDelete = 0x7F;
    return u && uLen > 0 && u[0] >= ' ' && u[0] != kDelete;
}

woxAdvanceCorrection whitespaceAdvanceCorrection(GfxState* state, double dx, double dy, uint32_t code, int nBytes,
                                                 bool customEncoding, const Unicode* u, int uLen) {
    const GfxFont* font = state ? state->getFont().get() : nullptr;
    if (!font || nBytes != 1) return {};
    // Any other character keeps the library's advance, which gives word spacing to the one byte 0x20 whatever the
    // encoding, as every reader of the file spaces its words.
    if (!isWhitespace(code, nBytes, customEncoding, namesCharacter(u, uLen))) return {};
    const bool vertical = font->getWMode() == 1;
    const double wordSpace = state->getWordSpace();
    CharCode spaceCode = 0;
    const Unicode* spaceUnicode = nullptr;
    int spaceUnicodeLength = 0;
    double spaceX = 0, spaceY = 0, originX = 0, originY = 0;
    font->getNextChar(" ", 1, &spaceCode, &spaceUnicode, &spaceUnicodeLength, &spaceX, &spaceY, &originX, &originY);
    const double fontSize = state->getFontSize();
    double wantedX = 0, wantedY = 0;
    if (vertical) {
        wantedX = spaceX * fontSize;
        wantedY = spaceY * fontSize + state->getCharSpace() + wordSpace;
    } else {
        wantedX = (spaceX * fontSize + state->getCharSpace() + wordSpace) * state->getHorizScaling();
        wantedY = spaceY * fontSize;
    }
    double userX = 0, userY = 0;
    state->textTransformDelta(wantedX, wantedY, &userX, &userY);
    return {userX - dx, userY - dy};
}
