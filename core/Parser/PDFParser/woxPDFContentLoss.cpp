#include "core/Parser/PDFParser/woxPDFContentLoss.h"

#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLogStream.h"
#include "core/Parser/woxDocumentParser.h"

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
    " in CCITTFax stream",                  // damaged image data
    " in JBIG2 ",                           //
    "Bad LZW stream",                       //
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

void woxPDFContentLoss::note(const char* message) {
    if (!message || !tellsOfLoss(message)) return;
    ++losses_;
    lastLoss_ = message;
}

bool woxPDFContentLoss::report(woxDocumentParser& parser, long pageNumber) const {
    if (losses_ == before_) return false;
    parser.incUnsupportedObjectCount();
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! Page %ld of the PDF lost some of its content after a library error: %s", pageNumber,
                   lastLoss_.c_str());
    return true;
}
