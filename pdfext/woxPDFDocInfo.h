#pragma once

// The information entries and the XMP metadata of an opened PDF document, collected once for the document's
// properties. Texts are converted to the library's text encoding ("Latin1" unless the configuration says otherwise);
// characters that it cannot represent are dropped. Each text is kept in UTF-8 too, whole, for the outputs that can
// carry every character.

#include <array>
#include <optional>
#include <string>

class GooString;
class PDFDoc;

class woxPDFDocInfo {
public:
    enum InfoProperty : int {
        Title = 0,
        Author = 1,
        Subject = 2,
        Keywords = 3,
        Creator = 4,
        Producer = 5,
        CreationDate = 6,
        ModDate = 7,
        Trapped = 8,
    };
    static constexpr int kPropertyCount = 9;

    woxPDFDocInfo() = default;
    woxPDFDocInfo(const woxPDFDocInfo&) = delete;
    woxPDFDocInfo& operator=(const woxPDFDocInfo&) = delete;

    /// Fills the entries from the document's information dictionary.
    void processInfo(PDFDoc& doc);
    /// Reads the catalog's metadata stream; null when the document has none.
    /// Reads the catalog's XMP metadata, of at most kMaxMetadataBytes: larger metadata are left out.
    const char* processMetaDataStream(PDFDoc& doc);
    /// Whether the metadata were larger, and so left out.
    bool isMetaDataLeftOut() const { return metadataLeftOut_; }
    static constexpr size_t kMaxMetadataBytes = size_t{16} << 20;

    /// Null for an empty slot, a value outside the list, or when no entry was found at all.
    const char* getInfoProperty(int property) const;
    /// The nine slots in the order of `InfoProperty`, null when no entry was found at all.
    const std::array<const char*, kPropertyCount>* getInfoProperties() const;
    const char* getMetaDataStream() const { return metadata_ ? metadata_->c_str() : nullptr; }
    /// The slot's text in UTF-8, with every character that the text encoding lacks; null as `getInfoProperty`, and
    /// for a trapped name.
    const char* getUnicodeInfoProperty(int property) const;

    /// A PDF text string (PDFDocEncoding, or UTF-16BE after its byte order mark) in the library's text encoding;
    /// nothing for a missing or empty string, or when no character could be represented.
    static std::optional<std::string> fetchStringCValue(const GooString* string);
    /// The same string in UTF-8; nothing for a missing or empty string.
    static std::optional<std::string> fetchStringUTF8(const GooString* string);

private:
    std::array<std::optional<std::string>, kPropertyCount> texts_;
    std::array<std::optional<std::string>, kPropertyCount> unicodeTexts_;
    bool found_ = false;
    std::array<const char*, kPropertyCount> pointers_{};
    std::optional<std::string> metadata_;
    bool metadataLeftOut_ = false;
};
