#include "core/Builder/PDF/woxPDFCFFProgram.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <variant>
#include <vector>

namespace woxPDFCFFProgram {
namespace {

/// The operators whose operands are offsets from the start of the program, of the top dictionary, and of the
/// private dictionary's subroutines, from its own start.
enum Operator : int {
    kCharset = 15,
    kEncoding = 16,
    kCharStrings = 17,
    kPrivate = 18,
    kSubrs = 19,
    kEscape = 12,
    kROS = kEscape << 8 | 30,
    kFDArray = kEscape << 8 | 36,
    kFDSelect = kEscape << 8 | 37,
    kReserved = -1,
};

struct Real {
    double value = 0;
    bool readable = true;  ///< As a strict reader reads it.
};
using Operand = std::variant<int32_t, Real>;

struct Entry {
    int op = 0;
    std::vector<Operand> operands;
};
using Dictionary = std::vector<Entry>;

struct Index {
    std::vector<woxByteSpan> items;
    size_t end = 0;
};

std::optional<Index> readIndex(woxByteSpan program, size_t at) {
    woxByteReader reader(program);
    if (!reader.seek(at)) return std::nullopt;
    const uint16_t count = reader.u16();
    Index index;
    if (count == 0) {
        index.end = at + 2;
        return reader.overran() ? std::nullopt : std::optional(index);
    }
    const uint8_t offsetSize = reader.u8();
    if (offsetSize < 1 || offsetSize > 4) return std::nullopt;
    std::vector<uint64_t> offsets(count + size_t{1});
    for (uint64_t& offset : offsets) {
        const woxByteSpan bytes = reader.take(offsetSize);
        if (bytes.empty()) return std::nullopt;
        for (const uint8_t byte : bytes) offset = offset << 8 | byte;
    }
    const uint64_t base = reader.offset() - 1;
    for (size_t i = 0; i < count; ++i) {
        if (offsets[i] < 1 || offsets[i] > offsets[i + 1] || !hasBytes(program, base + offsets[i], 0) ||
            !hasBytes(program, base + offsets[i], offsets[i + 1] - offsets[i])) {
            return std::nullopt;
        }
        index.items.push_back(program.subspan(base + offsets[i], offsets[i + 1] - offsets[i]));
    }
    index.end = base + offsets.back();
    return index;
}

/// A real as its nibbles give it, leniently as FreeType reads it: a missing mantissa or exponent counts as none.
Real readReal(woxByteReader& reader) {
    static const std::regex kStrict(R"(-?(\d+\.?\d*|\.\d+)(E-?\d+)?)");
    std::string text, mantissa, exponent;
    bool inExponent = false, reserved = false;
    for (bool end = false; !end && !reader.atEnd();) {
        const uint8_t byte = reader.u8();
        for (const int nibble : {byte >> 4, byte & 0xF}) {
            if (end) break;
            std::string& part = inExponent ? exponent : mantissa;
            switch (nibble) {
            case 0xA:
                text += '.';
                part += '.';
                break;
            case 0xB:
                text += 'E';
                inExponent = true;
                break;
            case 0xC:
                text += "E-";
                inExponent = true;
                exponent += '-';
                break;
            case 0xD: reserved = true; break;
            case 0xE:
                text += '-';
                part += '-';
                break;
            case 0xF: end = true; break;
            default: text += static_cast<char>('0' + nibble); part += static_cast<char>('0' + nibble);
            }
        }
    }
    Real real;
    real.readable = !reserved && std::regex_match(text, kStrict);
    const double significand = std::strtod(mantissa.c_str(), nullptr);
    const double power = exponent.empty() || exponent == "-" ? 0 : std::strtod(exponent.c_str(), nullptr);
    real.value = significand * std::pow(10.0, power);
    if (!std::isfinite(real.value)) real.value = 0;
    return real;
}

std::optional<Dictionary> readDictionary(woxByteSpan bytes) {
    woxByteReader reader(bytes);
    Dictionary dictionary;
    Entry entry;
    while (!reader.atEnd()) {
        const uint8_t b0 = reader.u8();
        if (b0 <= 21) {
            entry.op = b0 == kEscape ? kEscape << 8 | reader.u8() : b0;
            dictionary.push_back(std::move(entry));
            entry = {};
        } else if (b0 == 28) {
            entry.operands.emplace_back(static_cast<int32_t>(static_cast<int16_t>(reader.u16())));
        } else if (b0 == 29) {
            entry.operands.emplace_back(static_cast<int32_t>(reader.u32()));
        } else if (b0 == 30) {
            entry.operands.emplace_back(readReal(reader));
        } else if (b0 >= 32 && b0 <= 246) {
            entry.operands.emplace_back(int32_t{b0} - 139);
        } else if (b0 >= 247 && b0 <= 250) {
            entry.operands.emplace_back((int32_t{b0} - 247) * 256 + reader.u8() + 108);
        } else if (b0 >= 251 && b0 <= 254) {
            entry.operands.emplace_back(-(int32_t{b0} - 251) * 256 - reader.u8() - 108);
        } else if (b0 == 255) {
            // Reserved too; FreeType reads it as the bytes of a negative number, and so it is written.
            entry.operands.emplace_back(Real{-(255.0 - 251) * 256 - reader.u8() - 108, false});
        } else if (b0 < 32) {
            // A reserved operator, which FreeType passes over with its operands and strict readers refuse.
            entry = {kReserved, {}};
            dictionary.push_back(std::move(entry));
            entry = {};
        }
    }
    if (reader.overran() || !entry.operands.empty()) return std::nullopt;
    return dictionary;
}

bool isReadable(const Dictionary& dictionary) {
    for (const Entry& entry : dictionary) {
        if (entry.op == kReserved) return false;
        for (const Operand& operand : entry.operands) {
            if (const Real* real = std::get_if<Real>(&operand); real && !real->readable) return false;
        }
    }
    return true;
}

const Entry* find(const Dictionary& dictionary, int op) {
    for (const Entry& entry : dictionary) {
        if (entry.op == op) return &entry;
    }
    return nullptr;
}

std::optional<int32_t> integerOf(const Entry* entry, size_t operand) {
    if (!entry || entry->operands.size() <= operand) return std::nullopt;
    const int32_t* value = std::get_if<int32_t>(&entry->operands[operand]);
    return value ? std::optional(*value) : std::nullopt;
}

void appendReal(woxBytes& out, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", value);
    std::vector<uint8_t> nibbles;
    for (const char* c = text; *c; ++c) {
        if (*c >= '0' && *c <= '9') nibbles.push_back(static_cast<uint8_t>(*c - '0'));
        if (*c == '.') nibbles.push_back(0xA);
        if (*c == '-') nibbles.push_back(0xE);
        if (*c == 'e') {
            nibbles.push_back(c[1] == '-' ? 0xC : 0xB);
            if (c[1] == '-' || c[1] == '+') ++c;
        }
    }
    nibbles.push_back(0xF);
    if (nibbles.size() % 2 != 0) nibbles.push_back(0xF);
    out.push_back(30);
    for (size_t i = 0; i < nibbles.size(); i += 2)
        out.push_back(static_cast<uint8_t>(nibbles[i] << 4 | nibbles[i + 1]));
}

void appendInteger(woxBytes& out, int32_t value) {
    if (value >= -107 && value <= 107) {
        out.push_back(static_cast<uint8_t>(value + 139));
    } else if (value >= 108 && value <= 1131) {
        out.push_back(static_cast<uint8_t>((value - 108) / 256 + 247));
        out.push_back(static_cast<uint8_t>((value - 108) % 256));
    } else if (value >= -1131 && value <= -108) {
        out.push_back(static_cast<uint8_t>((-value - 108) / 256 + 251));
        out.push_back(static_cast<uint8_t>((-value - 108) % 256));
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        out.push_back(28);
        appendBigEndian<2>(out, static_cast<uint16_t>(value));
    } else {
        out.push_back(29);
        appendBigEndian<4>(out, static_cast<uint32_t>(value));
    }
}

bool isOffset(int op) {
    return op == kCharset || op == kEncoding || op == kCharStrings || op == kPrivate || op == kSubrs;
}

/// Offsets in five bytes each, so that they can be set once the layout is known.
void appendDictionary(woxBytes& out, const Dictionary& dictionary) {
    for (const Entry& entry : dictionary) {
        if (entry.op == kReserved) continue;
        for (const Operand& operand : entry.operands) {
            if (const int32_t* integer = std::get_if<int32_t>(&operand); integer && !isOffset(entry.op)) {
                appendInteger(out, *integer);
            } else if (integer) {
                out.push_back(29);
                appendBigEndian<4>(out, static_cast<uint32_t>(*integer));
            } else {
                appendReal(out, std::get<Real>(operand).value);
            }
        }
        if (entry.op > 0xFF) out.push_back(kEscape);
        out.push_back(static_cast<uint8_t>(entry.op & 0xFF));
    }
}

void setOperand(Dictionary& dictionary, int op, size_t operand, int64_t value) {
    for (Entry& entry : dictionary) {
        if (entry.op == op) entry.operands[operand] = static_cast<int32_t>(value);
    }
}

}  // namespace

std::optional<std::string> whatStrictReadersRefuse(woxByteSpan program) {
    constexpr size_t kSmallestHeader = 4;
    if (program.size() < kSmallestHeader || program[2] < kSmallestHeader) return std::nullopt;
    // They look for the name index right after the header's four bytes, where a longer header has others.
    if (program[2] > kSmallestHeader) return "its header is longer than its four bytes";
    const std::optional<Index> names = readIndex(program, program[2]);
    if (names && names->items.empty()) return "its name index is empty";
    const std::optional<Index> tops = names ? readIndex(program, names->end) : std::nullopt;
    const std::optional<Dictionary> top =
        tops && !tops->items.empty() ? readDictionary(tops->items.front()) : std::nullopt;
    const std::optional<int32_t> fontsAt = top ? integerOf(find(*top, kFDArray), 0) : std::nullopt;
    if (!fontsAt) return std::nullopt;
    const std::optional<Index> fonts = *fontsAt >= 0 ? readIndex(program, *fontsAt) : std::nullopt;
    if (!fonts) return "its font dictionaries lie outside it";
    for (const woxByteSpan font : fonts->items) {
        const std::optional<Dictionary> dictionary = readDictionary(font);
        if (!dictionary || !find(*dictionary, kPrivate)) return "a font dictionary of it has no private dictionary";
    }
    return std::nullopt;
}

std::optional<woxBytes> withReadableNumbers(woxByteSpan program) {
    constexpr size_t kSmallestHeader = 4;
    if (program.size() < kSmallestHeader || program[2] < kSmallestHeader) return std::nullopt;
    const std::optional<Index> names = readIndex(program, program[2]);
    const std::optional<Index> tops = names ? readIndex(program, names->end) : std::nullopt;
    const std::optional<Index> strings = tops ? readIndex(program, tops->end) : std::nullopt;
    const std::optional<Index> globalSubrs = strings ? readIndex(program, strings->end) : std::nullopt;
    if (!globalSubrs || tops->items.size() != 1) return std::nullopt;
    std::optional<Dictionary> top = readDictionary(tops->items.front());
    if (!top || find(*top, kROS) || find(*top, kFDArray) || find(*top, kFDSelect)) return std::nullopt;

    const Entry* privateEntry = find(*top, kPrivate);
    const std::optional<int32_t> privateSize = integerOf(privateEntry, 0), privateAt = integerOf(privateEntry, 1);
    std::optional<Dictionary> privateDictionary;
    woxByteSpan subrs;  ///< Their index, whole.
    if (privateEntry) {
        if (!privateSize || !privateAt || *privateSize < 0 || *privateAt < 0 ||
            !hasBytes(program, static_cast<uint64_t>(*privateAt), static_cast<uint64_t>(*privateSize))) {
            return std::nullopt;
        }
        privateDictionary = readDictionary(program.subspan(*privateAt, *privateSize));
        if (!privateDictionary) return std::nullopt;
        if (const Entry* subrsEntry = find(*privateDictionary, kSubrs)) {
            const std::optional<int32_t> subrsAt = integerOf(subrsEntry, 0);
            if (!subrsAt || *subrsAt < 0) return std::nullopt;
            const uint64_t subrsStart = uint64_t{static_cast<uint32_t>(*privateAt)} + static_cast<uint32_t>(*subrsAt);
            const std::optional<Index> index = readIndex(program, subrsStart);
            if (!index) return std::nullopt;
            subrs = program.subspan(subrsStart, index->end - subrsStart);
        }
    }
    if (isReadable(*top) && (!privateDictionary || isReadable(*privateDictionary))) return std::nullopt;

    // What follows the global subroutines moves by as much as the top dictionary grows; the private dictionary and
    // its subroutines are written again at the end. Offsets into what lies before cannot be moved so.
    const size_t rest = globalSubrs->end;
    for (const int op : {kCharset, kEncoding, kCharStrings}) {
        const std::optional<int32_t> offset = integerOf(find(*top, op), 0);
        // The charsets and encodings that the format predefines are numbers below 3, not offsets.
        if (offset && *offset > 2 && static_cast<size_t>(*offset) < rest) return std::nullopt;
    }
    woxBytes topBytes;
    appendDictionary(topBytes, *top);
    const uint64_t topIndexSize = 2 + 1 + 4 * 2 + topBytes.size();
    const int64_t shift = static_cast<int64_t>(names->end + topIndexSize) - static_cast<int64_t>(tops->end);
    for (const int op : {kCharset, kEncoding, kCharStrings}) {
        const std::optional<int32_t> offset = integerOf(find(*top, op), 0);
        if (offset && *offset > 2) setOperand(*top, op, 0, *offset + shift);
    }
    const uint64_t movedEnd = program.size() + shift;
    woxBytes privateBytes;
    if (privateDictionary) {
        if (!subrs.empty()) {
            appendDictionary(privateBytes, *privateDictionary);  // for its size, which no offset changes
            setOperand(*privateDictionary, kSubrs, 0, static_cast<int64_t>(privateBytes.size()));
            privateBytes.clear();
        }
        appendDictionary(privateBytes, *privateDictionary);
        setOperand(*top, kPrivate, 0, static_cast<int64_t>(privateBytes.size()));
        setOperand(*top, kPrivate, 1, static_cast<int64_t>(movedEnd));
    }
    topBytes.clear();
    appendDictionary(topBytes, *top);

    woxBytes repaired(program.begin(), program.begin() + static_cast<ptrdiff_t>(names->end));
    appendBigEndian<2>(repaired, 1);
    repaired.push_back(4);
    appendBigEndian<4>(repaired, 1);
    appendBigEndian<4>(repaired, 1 + topBytes.size());
    appendBytes(repaired, topBytes);
    appendBytes(repaired, program.subspan(tops->end));
    appendBytes(repaired, privateBytes);
    appendBytes(repaired, subrs);
    return repaired;
}

}  // namespace woxPDFCFFProgram
