#pragma once

#include <memory>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFTables.h"
#include "deplibs/wox/libfont/Parser/woxTTFCMapParser.h"
#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

class woxLogStream;

/// How far each character of a TrueType or OpenType file advances the pen, by its Unicode value: for those who place
/// text of such a font and have nothing else to measure it by. It keeps its own copy of the file. A file that lacks
/// `head`, `hhea`, `maxp` or `hmtx`, or ends before them, raises E120 when it is read.
class woxTTFAdvances {
public:
    /// The log, which may be null, hears of damaged character maps.
    woxTTFAdvances(woxBytes file, const char* name, woxLogStream* log);
    // It reads the copy of the file that it holds.
    woxTTFAdvances(const woxTTFAdvances&) = delete;
    woxTTFAdvances& operator=(const woxTTFAdvances&) = delete;

    /// In ems. A character that the font has no glyph for advances as its missing glyph does.
    double advanceOf(char32_t character) const;

private:
    woxBytes file_;
    woxTTFReader font_;
    sfnt_table_directory directory_;
    uint16_t unitsPerEm_ = 0;
    std::vector<tt_longMetrics> metrics_;
    std::unique_ptr<tt_cmap> cmap_;
    woxLogStream* log_;
};
