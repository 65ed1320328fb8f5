#pragma once

#include <string>

class woxDocumentParser;

/// Watches the library's messages while one page is drawn. The library only warns when it skips some of a page's
/// content (text shown without a usable font, an XObject that is not in the file, a content stream or image whose
/// data breaks off) and draws the rest, so without this such a page would pass for a converted one.
class woxPDFContentLoss {
public:
    /// Starts watching from the messages seen so far.
    woxPDFContentLoss() : before_(losses_) {}

    /// Hears every warning of the library.
    static void note(const char* message);
    /// Tells of content that the system itself found lost, such as image data that breaks off.
    static void noteLoss(std::string what);

    /// Counts one object left out on the parser, and says why, when the library told of a loss since construction.
    /// Returns whether it did.
    bool report(woxDocumentParser& parser, long pageNumber) const;

private:
    unsigned before_;
    static inline unsigned losses_ = 0;
    static inline std::string lastLoss_;
};
