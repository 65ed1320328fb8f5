#include "pdfext/woxPDFDocInfo.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <PDFDocEncoding.h>
#include <UnicodeMap.h>

#include "deplibs/wox/common/woxText.h"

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

}  // namespace

std::optional<std::string> woxPDFDocInfo::fetchStringCValue(const GooString* string) {
    if (!string || string->getLength() == 0 || !globalParams) return std::nullopt;
    const UnicodeMap* encoding = globalParams->getTextEncoding();
    if (!encoding) return std::nullopt;
    std::string out;
    char bytes[kMaxEncodedBytes];
    // A zero is no character; kept, it would end the text for every reader of it.
    const auto put = [&](Unicode u) {
        if (u != 0) out.append(bytes, static_cast<size_t>(encoding->mapUnicode(u, bytes, sizeof bytes)));
    };
    const auto* data = reinterpret_cast<const uint8_t*>(string->c_str());
    const auto length = static_cast<size_t>(string->getLength());
    if (isUTF16(*string)) {
        for (size_t i = 2; i + 1 < length; i += 2) put(static_cast<Unicode>(data[i] << 8 | data[i + 1]));
    } else {
        for (size_t i = 0; i < length; ++i) put(pdfDocEncoding[data[i]]);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void woxPDFDocInfo::processInfo(PDFDoc& doc) {
    Object info = doc.getDocInfo();
    if (!info.isDict()) return;
    Dict* dict = info.getDict();
    for (int i = 0; i < dict->getLength(); ++i) {
        const char* key = dict->getKey(i);
        Object value = dict->getVal(i);
        if (value.isString()) {
            std::optional<std::string> text = fetchStringCValue(value.getString());
            if (!text) continue;
            for (int slot = 0; slot < static_cast<int>(std::size(kTextKeys)); ++slot) {
                if (equalsIgnoringCase(key, kTextKeys[slot])) {
                    texts_[slot] = std::move(text);
                    found_ = true;
                    break;
                }
            }
        } else if (value.isName() && equalsIgnoringCase(key, kTrappedKey)) {
            texts_[Trapped] = value.getName();
            found_ = true;
        }
    }
    for (int slot = 0; slot < kPropertyCount; ++slot) pointers_[slot] = texts_[slot] ? texts_[slot]->c_str() : nullptr;
}

const char* woxPDFDocInfo::processMetaDataStream(PDFDoc& doc) {
    const std::unique_ptr<GooString> metadata = doc.readMetadata();
    if (metadata) metadata_ = metadata->toStr();
    return getMetaDataStream();
}

const char* woxPDFDocInfo::getInfoProperty(int property) const {
    if (!found_ || property < 0 || property >= kPropertyCount) return nullptr;
    return pointers_[property];
}

const std::array<const char*, woxPDFDocInfo::kPropertyCount>* woxPDFDocInfo::getInfoProperties() const {
    return found_ ? &pointers_ : nullptr;
}
