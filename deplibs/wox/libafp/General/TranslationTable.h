#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/libafp/General/Object.h"

namespace wox {

/// Translates between ISO 8859-1 and EBCDIC, code page 500 at first. The byte 255 has no entry and stays as it is.
class TranslationTable : public Object {
public:
    static constexpr int kEntries = 255;
    using Table = std::array<uint8_t, kEntries>;

    TranslationTable() { initialize(); }

    /// Loads the built-in tables.
    void initialize();
    void finalize() {}

    /// Names the code page; the tables do not change.
    void setActiveCPGID(int id) { codePage_ = id; }
    int getActiveCPGID() const { return codePage_; }

    // Entries beyond the length become blanks.
    void fillASCIITable(const uint8_t* table, int length);
    void fillEBCDICTable(const uint8_t* table, int length);

    // In place. They answer the data, or null when there is none.
    char* asciiToEBCDIC(char* data, int length) const;
    char* ebcdicToASCII(char* data, int length) const;

private:
    Table toAscii_{};
    Table toEbcdic_{};
    int codePage_ = 500;
};

}  // namespace wox
