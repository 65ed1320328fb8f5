#pragma once

#include <string>
#include <unordered_map>

#include "deplibs/wox/common/woxHandles.h"

class woxIni;

/// The Unicode values of AFP glyph names (GCGIDs), for the code pages that give none. It is a service of the pool,
/// read once from the `GCGID=hexadecimal` lines of a file in the code page directory.
class woxGCGID2UnicodeDef {
public:
    /// Warns when the file cannot be opened.
    bool open(const woxIni& settings);
    /// Without the file, the table stays empty and not loaded. A read error is thrown.
    void load(const woxIni& settings);
    bool isLoaded() const { return loaded_; }

    /// The first value of a name stays.
    void add(const char* gcgid, int unicode);
    /// Ignores case; -1 for none.
    int getUnicodeValue(const char* gcgid) const;

private:
    woxFileHandle file_;
    bool loaded_ = false;
    std::unordered_map<std::string, int> byLowerCaseName_;
};
