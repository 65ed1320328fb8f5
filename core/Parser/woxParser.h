#pragma once

class woxIOStream;
class woxLogStream;

/// The root of all parsers: of options, ini files, documents, resources and objects.
class woxParser {
public:
    enum class Type {
        None = 0,
        Ini = 1,
        Options = 2,
        FontMetrics = 3,
        AFP = 5,
        ResourceGroup = 6,
        DocumentIndex = 7,
        ActiveEnvironmentGroup = 8,
        PresentationText = 9,
        ImImage = 11,
        Ioca = 12,
        Page = 13,
        Barcode = 23,
        Modca = 25,
        LineData = 28,
        PDF = 29,
        PDFPage = 30,
        PDFDocument = 31,
        RasterPage = 32,
        RasterDocument = 33,
        Font = 36,
        AFPFont = 37,
        TrueTypeFont = 38,
        Type1PFM = 39,
        Type1PFB = 40,
        MixedMode = 41,
    };

    woxParser() = default;
    woxParser(const woxParser&) = delete;
    woxParser& operator=(const woxParser&) = delete;
    virtual ~woxParser() = default;

    /// 0 on success.
    virtual int open() = 0;
    virtual Type getType() const = 0;

    /// The log of the service pool, or null for a parser that has none attached.
    woxLogStream* getLogStream() const { return logStream_; }
    void setLogStream(woxLogStream* logStream) { logStream_ = logStream; }

    /// The reader from which all AFP parsers take their structured fields. Whoever puts one here owns it.
    static inline woxIOStream* pmIOStream = nullptr;

private:
    woxLogStream* logStream_ = nullptr;
};
