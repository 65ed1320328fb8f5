#include "pdfext/woxPDFDocInfo.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <PDFDocEncoding.h>
#include <Stream.h>
#include <UnicodeMap.h>

#include <vector>

#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxPDFStream.h"

namespace {

/// The information keys of the text slots, in slot order.
constexpr const char* kTextKeys[] = {
    "title", "author", "subject", "keywords", "creator", "producer", "creationdate", "moddate",
};
constexpr const char* kTrappedKey = "trapped";
/// The most bytes that the text encoding makes of one character.
constexpr int kMaxEncodedBytes = 8;

bool isUTF16(const GooString& string) {
    return string.getLength() >= 2 && static_cast<uint8_t>(string.getChar(0)) == 0xFE &&
           static_cast<uint8_t>(string.getChar(1)) == 0xFF;
}

/// The characters of a PDF text string: UTF-16BE after its byte order mark, where a high surrogate and the low one
/// after it make one character beyond 16 bits, else PDFDocEncoding. A zero is no character; kept, it would end the
/// text for every reader of it. A surrogate without its other half is none either.
std::vector<Unicode> charactersOf(const GooString& string) {
    const auto* data = reinterpret_cast<const uint8_t*>(string.c_str());
    const auto length = static_cast<size_t>(string.getLength());
    std::vector<Unicode> characters;
    if (!isUTF16(string)) {
        for (size_t i = 0; i < length; ++i) characters.push_back(pdfDocEncoding[data[i]]);
    } else {
        constexpr Unicode kHigh = 0xD800, kLow = 0xDC00, kEnd = 0xE000, kBeyond = 0x10000;
        std::optional<Unicode> high;
        for (size_t i = 2; i + 1 < length; i += 2) {
            const auto unit = static_cast<Unicode>(data[i] << 8 | data[i + 1]);
            const bool isHigh = unit >= kHigh && unit < kLow, isLow = unit >= kLow && unit < kEnd;
            if (isLow && high) characters.push_back(kBeyond + ((*high - kHigh) << 10) + (unit - kLow));
            high.reset();
            if (isHigh) {
                high = unit;
            } else if (!isLow) {
                characters.push_back(unit);
            }
        }
    }
    std::erase(characters, Unicode{0});
    return characters;
}

/// The characters in `encoding`, which drops those it cannot represent; nothing when none is left.
std::optional<std::string> encoded(const GooString* string, const UnicodeMap* encoding) {
    if (!string || string->getLength() == 0 || !encoding) return std::nullopt;
    std::string out;
    char bytes[kMaxEncodedBytes];
    for (const Unicode u : charactersOf(*string)) {
        out.append(bytes, static_cast<size_t>(encoding->mapUnicode(u, bytes, sizeof bytes)));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> woxPDFDocInfo::fetchStringCValue(const GooString* string) {
    return globalParams ? encoded(string, globalParams->getTextEncoding()) : std::nullopt;
}

std::optional<std::string> woxPDFDocInfo::fetchStringUTF8(const GooString* string) {
    return globalParams ? encoded(string, globalParams->getUnicodeMap("UTF-8")) : std::nullopt;
}

void woxPDFDocInfo::processInfo(PDFDoc& doc) {
    Object info = doc.getDocInfo();
    if (!info.isDict()) return;
    Dict* dict = info.getDict();
    for (int i = 0; i < dict->getLength(); ++i) {
        const char* key = dict->getKey(i);
        Object value = dict->getVal(i);
        if (value.isString()) {
            for (int slot = 0; slot < static_cast<int>(std::size(kTextKeys)); ++slot) {
                if (!equalsIgnoringCase(key, kTextKeys[slot])) continue;
                if (std::optional<std::string> text = fetchStringCValue(value.getString())) {
                    texts_[slot] = std::move(text);
                    found_ = true;
                }
                unicodeTexts_[slot] = fetchStringUTF8(value.getString());
                break;
            }
        } else if (value.isName() && equalsIgnoringCase(key, kTrappedKey)) {
            texts_[Trapped] = value.getName();
            found_ = true;
        }
    }
    for (int slot = 0; slot < kPropertyCount; ++slot) pointers_[slot] = texts_[slot] ? texts_[slot]->c_str() : nullptr;
}

const char* woxPDFDocInfo::processMetaDataStream(PDFDoc& doc) {
    metadata_.reset();
    metadataLeftOut_ = false;
    const Object catalog = doc.getXRef()->getCatalog();
    Object stream = catalog.isDict() ? catalog.dictLookup("Metadata") : Object();
    if (!stream.isStream()) return nullptr;
    metadata_ = decodedWithin(*stream.getStream(), kMaxMetadataBytes);
    metadataLeftOut_ = !metadata_;
    return getMetaDataStream();
}

const char* woxPDFDocInfo::getInfoProperty(int property) const {
    if (!found_ || property < 0 || property >= kPropertyCount) return nullptr;
    return pointers_[property];
}

const char* woxPDFDocInfo::getUnicodeInfoProperty(int property) const {
    if (property < 0 || property >= kPropertyCount || !unicodeTexts_[property]) return nullptr;
    return unicodeTexts_[property]->c_str();
}

const std::array<const char*, woxPDFDocInfo::kPropertyCount>* woxPDFDocInfo::getInfoProperties() const {
    return found_ ? &pointers_ : nullptr;
}
