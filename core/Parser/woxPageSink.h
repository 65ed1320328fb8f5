#pragma once

class woxDocument;
class woxPage;

/// Takes a page of a document that is not finished yet and writes it at once, after the pages of that document that
/// lie before it. The PDF, raster and line-data parsers hand their pages over in this way when a script ends the
/// documents.
class woxPageSink {
public:
    /// 1, or -1 for a null argument.
    virtual int writePage(woxDocument* document, woxPage* page) = 0;

protected:
    ~woxPageSink() = default;
};
