#include "core/Parser/PDFParser/woxPDFContentLoss.h"

#include <GfxFont.h>
#include <goo/GooString.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/woxDocumentParser.h"
#include "pdfext/woxPageMarks.h"
#include "pdfext/woxStateDepth.h"

namespace {

// Pieces of the library's messages that tell of content it skipped. Complaints it recovers from, such as an
// unknown operator or a stray argument, are not among them: sound files of careless producers give those.
constexpr std::string_view kLossMessages[] = {
    "No font in ",                          // the text of a show operator
    "' is unknown",                         // an XObject or font resource that the file lacks
    "' is wrong type",                      //
    " in flate stream",                     // compressed data that breaks off or is damaged
    "End of file inside ",                  // a content stream that ends inside an array or dictionary
    "Unterminated string",                  //
    "Got 'ID' operator",                    // an inline image whose data ends early or late
    "Got 'EI' operator",                    //
    " in CCITTFax stream",                  // damaged image data
    " in JBIG2 ",                           //
    "Bad LZW stream",                       //
    "Could not find start of jpeg data",    //
    "Did no succeed opening JPX Stream.",   // the last try: the earlier ones go on "as JP2" or "as J2K"
    "Missing or bad Type3 CharProc entry",  // a glyph that has no drawing
    "Kid object (page ",                    // a page of the page tree that is not there: the pages after it move up
    "Kids object (page ",                   //
    "Kids item at position ",               //
};

bool tellsOfLoss(std::string_view message) {
    for (const std::string_view piece : kLossMessages) {
        if (message.find(piece) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::string deepStatesLoss() {
    return "graphics states nested deeper than " + std::to_string(woxStateDepth::kMaxDepth) +
           " levels, where drawing stops";
}

std::string deepFormsLoss() {
    return "forms nested deeper than " + std::to_string(woxFormDepth::kMaxDepth) + " levels, which are not drawn";
}

std::string manyMarksLoss() {
    return "more marks than a page may draw (" + std::to_string(woxPageMarks::kMostWeight) +
           ", each path counting its points), where drawing stops";
}

void woxPDFContentLoss::note(const char* message) {
    if (message && tellsOfLoss(message)) record(std::string(" after a library error: ") + message);
}

void woxPDFContentLoss::noteLoss(std::string what) {
    record(": " + std::move(what));
}

void woxPDFContentLoss::record(std::string reason) {
    ++losses_;
    lastLoss_ = std::move(reason);
}

namespace {

void warnOfLoss(long pageNumber, const std::string& reason) {
    warnLineAndLog(LogFlag::InputWarnings, "Warning! Page %ld of the PDF lost some of its content%s", pageNumber,
                   reason.c_str());
}

}  // namespace

void woxPDFContentLoss::noteMissingGlyphs(GfxFont* font, const GooString& shown, const std::unordered_set<int>* blank) {
    if (!font || font->getType() != fontType3) return;
    auto& type3 = static_cast<Gfx8BitFont&>(*font);
    for (int i = 0; i < shown.getLength(); ++i) {
        const int code = static_cast<unsigned char>(shown.getChar(i));
        const char* lost = !type3.getCharProc(code).isStream() ? " has no glyph procedure"
                           : blank && blank->contains(code)    ? " draws nothing, its glyph procedure is damaged"
                                                               : nullptr;
        if (!lost) continue;
        noteLoss("code " + std::to_string(code) + " of the Type 3 font " + font->getTag() + lost);
        return;
    }
}

bool woxPDFContentLoss::report(woxDocumentParser& parser, long pageNumber) const {
    if (losses_ == before_) return false;
    parser.incUnsupportedObjectCount();
    warnOfLoss(pageNumber, lastLoss_);
    pageTold_ = true;
    return true;
}

void woxPDFContentLoss::reportDrawn(unsigned since, long pageNumber) {
    if (losses_ == since || pageTold_) return;
    theResources().countUndrawnObject();
    warnOfLoss(pageNumber, lastLoss_);
    pageTold_ = true;
}
