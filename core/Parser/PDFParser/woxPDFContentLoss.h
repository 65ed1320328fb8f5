#pragma once

#include <string>
#include <unordered_set>

class GfxFont;
class GooString;
class woxDocumentParser;

/// Watches the library's messages while one page is drawn. The library only warns when it skips some of a page's
/// content (text shown without a usable font, an XObject that is not in the file, a content stream or image whose
/// data breaks off) and draws the rest, so without this such a page would pass for a converted one.
/// What a page loses where it nests its graphics states too deep.
std::string deepStatesLoss();
/// What a page loses where it nests its forms too deep.
std::string deepFormsLoss();
/// What a page loses beyond the marks that a page may draw.
std::string manyMarksLoss();

class woxPDFContentLoss {
public:
    /// Starts watching the first pass over a page from the messages seen so far.
    woxPDFContentLoss() : before_(losses_) { pageTold_ = false; }

    /// Hears every warning of the library.
    static void note(const char* message);
    /// Tells of content that the system itself found lost, such as image data that breaks off.
    static void noteLoss(std::string what);
    /// Tells of the codes of a string shown in a Type 3 font that have no glyph procedure, or one among the `blank`
    /// codes whose procedure is garbage: nothing draws them.
    static void noteMissingGlyphs(GfxFont* font, const GooString& shown, const std::unordered_set<int>* blank);

    /// Counts one object left out on the parser, and says why, when the library told of a loss since construction.
    /// Returns whether it did.
    bool report(woxDocumentParser& parser, long pageNumber) const;

    /// The losses heard so far, from which a later drawing of the page is watched.
    static unsigned heard() { return losses_; }
    /// After the library drew the page that the first pass last read: counts one object left out of the input, and
    /// says why, when it told of a loss since `since` and nothing told of one on that page yet. A page drawn in
    /// slices is told of once.
    static void reportDrawn(unsigned since, long pageNumber);

private:
    /// Counts one loss, told with `reason`: how the warning goes on after "lost some of its content".
    static void record(std::string reason);

    unsigned before_;
    static inline unsigned losses_ = 0;
    static inline std::string lastLoss_;
    static inline bool pageTold_ = false;
};
