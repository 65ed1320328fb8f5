#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxNullableText.h"

/// An owned, zero-terminated character buffer, and a library of static functions on plain C strings.
///
/// The *length* is that of the buffer; the *text* is what stands before its first zero byte. The two differ for
/// `woxString(5)` and for raw bytes written with `appendHex`, which is how EBCDIC values are carried. Space gained by
/// growing reads as zero bytes. A string made from a null text has no buffer at all until it is resized.
///
/// Every pointer argument may be null, and a source may lie in the string's own buffer. A member form applies the
/// static function of the same name to the string's text. Failures are thrown as `const char*`.
class woxString {
public:
    woxString();
    explicit woxString(int length);
    explicit woxString(const char* text);
    /// The first `count` characters, filled up with zero bytes.
    woxString(const char* text, int count);
    /// The other's text, without any raw bytes behind it, in a buffer of the other's length.
    explicit woxString(const woxString* other);
    /// Both texts joined, in a buffer as long as both buffers.
    woxString(const woxString* first, const woxString* second);

    woxString(const woxString&) = delete;
    woxString& operator=(const woxString&) = delete;

    // Storage. None of these changes the offset.

    int getLength() const { return length_; }
    /// Where `appendHex` writes next. Construction from a text and every `append` put it at the end of the text.
    int getOffset() const { return offset_; }
    bool isEmpty() const { return isNullOrEmpty(value_.get()); }

    /// Lends the buffer, which may be null, until the length next changes.
    char* getValue() { return edit(); }
    const char* getValue() const { return value_.get(); }
    /// The whole buffer, zero bytes included.
    std::string_view getBuffer() const { return value_ ? std::string_view(value_.get(), length_) : ""; }

    /// 0 outside the buffer.
    char getChar(int index) const { return holds(index) ? value_[index] : '\0'; }
    void setChar(int index, char character);
    /// A null text changes nothing.
    void setValue(const char* text);
    /// Forgets the buffer: whoever took it with `getValue()` now releases it with `delete[]`.
    void setNULLValue();
    void resize(int length);
    void clear() { resize(0); }

    int toInt() const { return toInt(getValue()); }
    static int toInt(const char* text);
    static int strLength(const char* text);

    // Appending joins at the end of the text and grows the buffer by the size of the addition, surplus or not.
    // A count of zero or less changes nothing.

    woxString& append(char character);
    woxString& append(const char* text);
    woxString& append(const char* text, int count);
    woxString& append(const woxString* other);
    woxString& append(int number, const char* format);
    /// Writes raw bytes at the offset and advances it.
    woxString& appendHex(const char* bytes, int count);

    // These write to the caller's buffer, which must have room, and return it.

    /// A count of zero or less appends the whole text.
    static char* append(char* destination, const char* source, int count);
    /// At least two digits; hexadecimal ones are lower case.
    static char* append(char* destination, int number, bool hexadecimal);
    static char* appendHex(char* buffer, int position, const char* bytes, int count);
    /// A positive count writes count + 1 bytes, zero-filled; any other copies the whole text.
    static char* copyString(char* destination, const char* source, int count);

    // Editing leaves the offset alone. A position outside the buffer changes nothing.

    woxString& insert(int position, const char* text) { return insert(position, text, strLength(text)); }
    woxString& insert(int position, const char* bytes, int count);
    woxString& insert(int position, char character) { return insert(position, &character, 1); }
    woxString& insert(int position, const woxString* other) { return insert(position, textOf(other)); }
    /// Deletes at most to the end. A count above the buffer length throws.
    woxString& del(int position, int count);
    /// As `setValue`, but a positive count becomes the length, and a string without buffer stays without.
    woxString& copyString(const char* text, int count);
    woxString& copyString(const woxString* other, int count) { return copyString(textOf(other), count); }

    // Comparison and case. Only the ASCII letters have a case.

    /// True when *equal*; false when either is null. A positive count compares only that many characters.
    static bool compare(const char* a, const char* b, bool ignoreCase, int count);
    bool compare(const char* text, bool ignoreCase, int count) const {
        return compare(getValue(), text, ignoreCase, count);
    }
    bool compare(const woxString* other, bool ignoreCase, int count) const {
        return compare(textOf(other), ignoreCase, count);
    }

    woxString& upperCase();
    woxString& lowerCase();
    static char* upperCase(char* text);
    static char* lowerCase(char* text);
    static char upperCase(char& character);
    static char lowerCase(char& character);

    // Searching. Results point into the text; "not found" is null or -1. The zero character finds the terminator.

    /// Mind the flag, which is the opposite of `compare`'s. Nothing is found in an empty text.
    static const char* subString(const char* text, const char* pattern, bool caseSensitive);
    const char* subString(const char* pattern, bool caseSensitive) const {
        return subString(getValue(), pattern, caseSensitive);
    }
    const char* subString(const woxString* pattern, bool caseSensitive) const {
        return subString(textOf(pattern), caseSensitive);
    }

    /// The first occurrence, or else the last.
    static const char* searchChar(const char* text, char character, bool first);
    const char* searchChar(char character, bool first) const { return searchChar(getValue(), character, first); }
    static int indexOf(const char* text, char character);
    int indexOf(char character) const { return indexOf(getValue(), character); }
    static int lastIndexOf(const char* text, char character);
    int lastIndexOf(char character) const { return lastIndexOf(getValue(), character); }
    static const char* findAnyChar(const char* text, const char* characters);
    static int getCharCount(const char* text, char character);

    /// Respects case.
    static bool startsWith(const char* text, const char* prefix);
    /// Ignores case.
    static bool endsWith(const char* text, const char* suffix);
    bool endsWith(const char* suffix) const { return endsWith(getValue(), suffix); }
    bool endsWith(const woxString* suffix) const { return endsWith(textOf(suffix)); }

    /// Whether the whole text matches a pattern with wildcards. The empty text matches only the empty pattern.
    static bool isLike(const char* text, const char* pattern, char anyRun, char anyOne, bool ignoreCase);
    bool isLike(const char* pattern, char anyRun, char anyOne, bool ignoreCase) const {
        return isLike(getValue(), pattern, anyRun, anyOne, ignoreCase);
    }

    /// True for the empty text.
    static bool isHexString(const char* text);
    bool isHexString() const { return isHexString(getValue()); }
    static bool isEnclosed(const char* text, char mark);
    bool isEnclosed(char mark) const { return isEnclosed(getValue(), mark); }

    // Trimming works in place and leaves the buffer length alone.

    static constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

    static char* stripSpaces(char* text);
    static char* stripLeadingSpaces(char* text);
    /// The first character always remains: three blanks become one.
    static char* stripTrailingSpaces(char* text);
    char* stripSpaces() { return stripSpaces(edit()); }
    char* stripLeadingSpaces() { return stripLeadingSpaces(edit()); }
    char* stripTrailingSpaces() { return stripTrailingSpaces(edit()); }

    /// These two count blanks only.
    static int getLeadingSpaceCount(const char* text);
    static int getTrailingSpaceCount(const char* text);

    /// Replaces BS, TAB, LF, FF and CR, but not VT. Gives the number replaced, or -1 for a null buffer.
    static int replaceWhiteSpaceChars(unsigned char* bytes, int count, unsigned char replacement);

    // New texts. A null argument gives no text.

    /// Both indexes are included, and `last` may lie beyond the text. No text when `first` does, or follows `last`.
    static woxNullableText extractString(const char* text, int first, int last);
    static woxNullableText extractString(const char* text, int first) {
        return extractString(text, first, strLength(text));
    }
    woxNullableText extractString(int first, int last) const { return extractString(getValue(), first, last); }
    woxNullableText extractString(int first) const { return extractString(first, length_); }

    /// Replaces the first occurrence.
    static woxNullableText replace(const char* text, const char* pattern, const char* replacement);
    const char* replace(const char* pattern, const char* replacement);
    /// Null for an empty text. A null pattern occurs nowhere, and a null replacement is the empty text.
    static std::unique_ptr<woxString> replaceAll(const char* text, const char* pattern, const char* replacement);

    /// No text for the zero character.
    static woxNullableText enclose(const char* text, char mark);
    const char* enclose(char mark);
    /// No text for a negative length.
    static woxNullableText fillString(int length, int character);

    /// The non-empty stretches between any of the delimiter characters.
    static std::vector<std::string> tokenizeToArray(const char* text, const char* delimiters);
    /// Splits at a separator text, which becomes a token too: "a,,b" gives "a", ",," and "b".
    static std::vector<std::string> splTokenizeArray(const char* text, const char* separator);

private:
    static constexpr int kUnknown = -1;

    static const char* textOf(const woxString* string) { return string ? string->getValue() : nullptr; }
    bool holds(int index) const { return value_ && index >= 0 && index < length_; }
    bool contains(const char* pointer) const;
    char* edit() {
        textEnd_ = kUnknown;
        return value_.get();
    }

    void grow(int growth);
    void reallocate(int capacity, const char* failure);
    void assign(std::string_view text, int length);
    woxString& appendText(std::string_view text, int growth);
    const char* takeResult(const woxNullableText& result);

    std::unique_ptr<char[]> value_;  // capacity_ + 1 bytes, all zero from length_ on
    int length_ = 0;
    int capacity_ = 0;
    int offset_ = 0;
    int textEnd_ = kUnknown;  // remembered from one append to the next, which keeps building a long text linear
};

/// Upper-cases a text in place.
char* strupr(char* text);
char* _strupr(char* text);

/// Always writes decimal digits, whatever the radix. The buffer holds at least 12 bytes.
void _itoa(int value, char* buffer, int radix);
