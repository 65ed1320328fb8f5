#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxPendingFile.h"

class woxIni;
class woxTarnFontMetric;

/// Writes a font-metric record to its file in the font-metric directory of the settings, in the layout that
/// `woxQFMParser` reads. One visitor serves one write; the settings must outlive it.
class woxQFMVisitor {
public:
    enum OpenResult : int { Opened = 0, NoName = -1, UnusableName = -2, NotCreated = -3 };
    enum WriteResult : int {
        Written = 0,
        NoRecord = -1,
        NoHeader = -2,
        NoCodePages = -3,
        NoWidths = -4,
        NotOpened = -5,
        NoNameTable = -6,
    };

    explicit woxQFMVisitor(woxIni& settings);
    ~woxQFMVisitor();
    woxQFMVisitor(const woxQFMVisitor&) = delete;
    woxQFMVisitor& operator=(const woxQFMVisitor&) = delete;

    /// A name of up to 8 characters with '?' as its second one is written with '0' there. A name that holds '/' is
    /// refused.
    int open(const char* name);
    /// Throws E075 when a write or the close fails; the file is then not made, or removed when written in place.
    int write(const woxTarnFontMetric* metric);
    /// -1 when nothing is open.
    int close();

private:
    [[noreturn]] void fail(const char* reason);
    void writeBytes(const void* bytes, size_t size);

    woxIni& ini_;
    std::optional<woxPendingFile> file_;  ///< Gets its name when it is closed whole.
    std::string path_;
    bool inPlace_ = false;  ///< Written straight into a device or pipe at the name.
};
