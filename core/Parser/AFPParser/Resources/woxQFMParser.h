#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/Parser/woxParser.h"

class woxIni;
class woxTarnFontMetric;

/// Reads a font-metric file (".qfm" in the font-metric directory) into a record. One parser serves every file.
///
/// The file holds a 16-byte version text, a 312-byte header with the count n of code pages, n names of 9 bytes
/// ("WOX V1.0") or 64 bytes ("WOX V1.1"), then n blocks of 4 × 1024 16-bit widths. A name with '?' as its second
/// character is stored with '0' there, and a name of up to 8 characters falls back on its neighbour in that place.
///
/// The directory is that of the settings, which must outlive the parser; asking for it the first time may change it
/// there.
class woxQFMParser : public woxParser {
public:
    enum OpenResult : int { Opened = 0, NoName = -1, NoFile = -3, NotOpened = -4 };

    explicit woxQFMParser(woxIni& settings);
    ~woxQFMParser() override;

    int open() override { return 0; }
    Type getType() const override { return Type::FontMetrics; }

    /// Null for null, "DEFAULT", a missing file or one that ends before its last width block begins. A failed read
    /// throws E073.
    std::unique_ptr<woxTarnFontMetric> parse(const char* name);
    int open(const char* name);
    /// -1 when nothing is open.
    int close();

private:
    /// False when the file is too short for what its header announces.
    bool read(woxTarnFontMetric& metric);
    /// Throws E073 on a read error; a short read at the end of the file gives what there is.
    size_t readBytes(void* buffer, size_t size);

    woxIni& settings_;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file_;
    std::string path_;
};
