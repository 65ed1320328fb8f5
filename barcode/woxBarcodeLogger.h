#pragma once

class woxLogStream;

/// The log of the barcode library, which stays the host's.
class woxBarcodeLogger {
public:
    static woxLogStream* getLoggerReference() { return prefLogger; }
    static void setLoggerReference(woxLogStream* log) { prefLogger = log; }

    /// A line at the level "DEBUG".
    [[gnu::format(printf, 1, 2)]] static void trace(const char* format, ...);

private:
    static inline woxLogStream* prefLogger = nullptr;
};
